// FallFloorTrap: a stretch of floor that gives way. Fired, its platforms
// stop being kinematic and fall under physics, taking whoever stands on them
// along (an enemy that drops below the floor dies of the fall). It never
// re-arms.
// Does not: react to touches, or bring the platforms back.
#pragma once

#include <vector>

#include "environment/trap.h"

namespace platform {
class Rigidbody;
}

class FallFloorTrap : public Trap {
 public:
  // Tuning values.
  std::vector<platform::Ref<platform::Rigidbody>> platforms;

  std::string_view TypeName() const override { return "FallFloorTrap"; }
  void Reflect(platform::FieldVisitor& v) override;

  void ActivateTrap() override;
  void TriggerEffect(platform::SceneObject&) override {}
};
