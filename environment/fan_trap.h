// FanTrap: a big wall fan that blasts enemies off their feet. Fired, it plays
// "fan_start", slows the game for a moment and starts its wind: the blades
// spin (a turn per `timeRotate360`), the body sways `angleRotateOffset`
// degrees to and fro, and the trigger sweeps out to local X 0 over
// `timeTriggerCollMove`. After `duration` (real time) the wind stops and the
// fan is ready again, one-use or not.
// An enemy the wind catches is knocked down and flung along `directionForce`
// and up; `delayDeadEnemy` later it takes 8 damage. No fan catches the same
// enemy twice (Catch, shared with the floor fan).
// Does not: bring the trigger back in, or hurt anything but enemies.
#pragma once

#include "environment/trap.h"

namespace platform {
class ParticleSystem;
class Transform;
}  // namespace platform

class FanTrap : public Trap {
 public:
  // Tuning values.
  platform::Ref<platform::Transform> bodyPropeller;
  platform::Ref<platform::Transform> propeller;
  platform::Ref<platform::Transform> triggerTrap;
  platform::Ref<platform::Transform> directionForce;
  platform::Ref<platform::ParticleSystem> FX;
  float duration = 1.5f;
  float timeRotate360 = 0.5f;
  float angleRotateOffset = 25.0f;
  float angleRotateSpeed = 0.5f;
  float forceToTarget = 80.0f;
  float forceUp = 20.0f;
  float delayDeadEnemy = 1.0f;
  float timeTriggerCollMove = 3.0f;

  static constexpr float kDamage = 8.0f;

  std::string_view TypeName() const override { return "FanTrap"; }
  void Reflect(platform::FieldVisitor& v) override;

  void ActivateTrap() override;
  void TriggerEffect(platform::SceneObject& target) override;

  /// Marks the enemy as caught by a fan; false when one has caught it already.
  static bool Catch(Enemy& enemy);
  /// Spins `t` endlessly about its local `axis` (1 Y, 2 Z), a turn per `seconds`.
  static void Spin(platform::Transform& t, int axis, float seconds, bool unscaled);
};
