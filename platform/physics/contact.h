// Contact: what a solid contact handler is told about the touch.
//
// Models: one touching pair of colliders as seen from one side: the other
// collider and its body, the contact points, the relative velocity and the
// impulse the solver applied in the step.
// Use: override Component::OnContactEnter/Stay/Exit(const Contact&). The
// handler runs on components of the collider's object and, when different, of
// its body's object, after the physics step. Trigger colliders call
// OnTriggerEnter/Stay/Exit(Collider& other) instead.
// Does not: outlive the call: `points` points into a buffer reused by the
// next delivery; copy what you need. In an exit the points are empty, and an
// exit caused by destroying the other side may carry empty refs.
#pragma once

#include <span>

#include "platform/math/types.h"
#include "platform/scene/ref.h"

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
  Vec3 point{0.0f};      ///< world position (metres), between the two surfaces
  Vec3 normal{0.0f};     ///< unit, points from the other collider towards this one
  float separation = 0;  ///< metres; negative while the shapes overlap
};

struct Contact {
  Ref<Collider> thisCollider;  ///< the receiver's collider
  Ref<Collider> collider;      ///< the other collider
  Ref<Rigidbody> rigidbody;    ///< the other collider's body (empty: static)
  std::span<const ContactPoint> points;
  /// Velocity of the other side relative to this side at the first contact
  /// point, before the step's collision response (metres per second).
  Vec3 relativeVelocity{0.0f};
  /// Impulse the step applied to this side (newton seconds, world axes).
  Vec3 impulse{0.0f};

  int contactCount() const { return static_cast<int>(points.size()); }
  /// The other collider's object, or nullptr once it is gone.
  SceneObject* otherObject() const;
};

}  // namespace platform
