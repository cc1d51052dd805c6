// The two builds of a benchmark scene: raw Bullet and our components.
#pragma once

#include <memory>

#include "bench/physics/ragdoll.h"

namespace bench {

/// A scene that can be stepped; Step() advances one fixed step.
class Scene {
 public:
  virtual ~Scene() = default;
  virtual void Step() = 0;
  /// Sum of all part heights (a cheap check that both builds simulate).
  virtual float HeightSum() const = 0;
};

/// Bullet objects built directly: the same shapes, joints and solver settings,
/// with the placements read back after every step as a game would.
std::unique_ptr<Scene> BuildRaw(const SceneSetup& setup);
/// Scene objects with Rigidbody, CapsuleCollider, BoxCollider and joints,
/// stepped by the frame loop (transform sync and contact delivery included).
std::unique_ptr<Scene> BuildLayer(const SceneSetup& setup);

}  // namespace bench
