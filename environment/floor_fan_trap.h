// FloorFanTrap: a fan set in the floor, idling until fired, that throws
// enemies straight up. Its blades turn slowly from the start (a turn per
// 1.5 × `timeRotate360`, real time). Fired, they spin at full speed, it plays
// "fan_start", slows the game and the trigger rises to local Y 6 over
// `timeTriggerCollMove`, then drops out of use back at Y 0. After `duration`
// (real time) the blades idle again and the fan is ready, one-use or not.
// An enemy it catches is knocked down and thrown up along `directionForce`'s
// up with a random extra lift; `delayIsFly` later it is marked flying, so it
// dies when it lands. On the moon it also takes 10 damage
// `delayKillSpaceMode` later, as it may never come down. No fan catches the
// same enemy twice.
// Does not: stop its particle effect, or hurt anything but enemies.
#pragma once

#include "environment/trap.h"

namespace platform {
class ParticleSystem;
class Transform;
}  // namespace platform

class FloorFanTrap : public Trap {
 public:
  // Tuning values.
  platform::Ref<platform::Transform> propeller;
  platform::Ref<platform::Transform> triggerTrap;
  platform::Ref<platform::Transform> directionForce;
  platform::Ref<platform::ParticleSystem> FX;
  float duration = 1.5f;
  float timeRotate360 = 0.5f;
  float forceToTarget = 80.0f;
  float forceUpMin = 10.0f;
  float forceUpMax = 20.0f;
  float delayIsFly = 0.5f;
  float delayKillSpaceMode = 2.0f;
  float timeTriggerCollMove = 3.0f;

  static constexpr float kMoonDamage = 10.0f;
  /// Local height the trigger rises to.
  static constexpr float kTriggerTop = 6.0f;

  std::string_view TypeName() const override { return "FloorFanTrap"; }
  void Reflect(platform::FieldVisitor& v) override;

  void ActivateTrap() override;
  void TriggerEffect(platform::SceneObject& target) override;

 protected:
  void OnStart() override;

 private:
  void Idle();
};
