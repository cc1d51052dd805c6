// PressTrap: a ram that shoots out of a wall and back. Fired, its collider
// (off until then) comes on and the press slides to local X `offset` in
// `timeMoveForward` (ease `ease`, in the physics step), then back to 0 in
// `timeMoveBack`; back home the collider goes off and the trap is ready,
// one-use or not. Disabling the trap stops the press where it is.
// An enemy on its feet that it strikes hears "hit_ball", is knocked down and
// flung along `direction`, and dies `delayDeadEnemy` (real time) later; the
// first strike in the stage slows the game.
// Does not: hurt an enemy that is down already, or anything but enemies.
#pragma once

#include <string>

#include "environment/trap.h"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

class PressTrap : public Trap {
 public:
  // Tuning values.
  platform::Ref<platform::Transform> press;
  /// Its forward is the way a struck enemy is flung.
  platform::Ref<platform::Transform> direction;
  platform::Ref<platform::Collider> collider;
  float delayDeadEnemy = 1.0f;
  float force = 60.0f;
  float timeMoveForward = 0.25f;
  float timeMoveBack = 1.0f;
  float offset = -4.5f;
  /// Ease of the strike, by name.
  std::string ease = "OutBack";

  // State.
  /// An enemy has been struck already (the slow motion comes once).
  bool isActive = false;

  std::string_view TypeName() const override { return "PressTrap"; }
  void Reflect(platform::FieldVisitor& v) override;

  void ActivateTrap() override;
  void TriggerEffect(platform::SceneObject& target) override;

 protected:
  void OnStart() override;
  void OnDisable() override;
};
