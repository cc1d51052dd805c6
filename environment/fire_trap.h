// FireTrap: burners that throw up a wall of flame. Fired, it starts its
// looping "fire_start" roar (once per press), lights every flame effect and
// sweeps its trigger up to local Y 0 over `timeMoveTrigger`, then parks it
// far below. After `duration` (real time) the trigger goes out of use, the
// roar fades, the flames die down and the trap is ready, one-use or not.
// An enemy the flames reach is killed outright; the first one in the stage
// also bends the master pitch down and slows the game.
// Does not: hurt anything but enemies, or set anything alight.
#pragma once

#include <vector>

#include "environment/trap.h"

namespace platform {
class ParticleSystem;
class Transform;
}  // namespace platform

class FireTrap : public Trap {
 public:
  // Tuning values.
  platform::Ref<platform::Transform> trapTrigger;
  std::vector<platform::Ref<platform::ParticleSystem>> FX;
  float timeMoveTrigger = 1.5f;
  float duration = 2.0f;

  // State.
  /// An enemy has burnt already (the slow motion and pitch dip come once).
  bool isActive = false;

  /// Where the trigger waits after its sweep (local).
  static constexpr platform::Vec3 kParked{0.0f, -65.0f, 0.0f};

  std::string_view TypeName() const override { return "FireTrap"; }
  void Reflect(platform::FieldVisitor& v) override;

  void ActivateTrap() override;
  void TriggerEffect(platform::SceneObject& target) override;
};
