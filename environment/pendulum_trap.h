// PendulumTrap: a heavy ball on a chain, held up by a block, that swings down
// through the enemies when fired. A pendulum that hides at start
// (`hideStart`) is out of sight until its button fires it; its button still
// owns it. Fired, the ball is let go (no longer kinematic) and the block
// turns to 90 degrees about X in 2 s (game time). It swings once: the trap is
// always one-use and never re-arms.
// Whatever the ball touches, 0.2 s later (real time) it strikes round
// itself: every enemy head within 2 m takes 8 damage and a push along
// `directionForce`, in the order found, up to the first dead enemy. A living
// enemy it touches first takes the same hit at once (with a camera shake and
// "hit_ball"); a dead one stops that contact there.
// Does not: hurt anything but enemies.
#pragma once

#include "environment/trap.h"

namespace platform {
class Rigidbody;
class Transform;
}  // namespace platform

class PendulumTrap : public Trap {
 public:
  // Tuning values.
  platform::Ref<platform::Rigidbody> ball;
  platform::Ref<platform::Transform> mainBlock;
  /// Its forward is the way a struck enemy is pushed.
  platform::Ref<platform::Transform> directionForce;
  float forceToTarget = 40.0f;
  bool hideStart = true;

  static constexpr float kDamage = 8.0f;
  /// The strike round the ball: its delay (s), the search radius and the reach (m).
  static constexpr float kAreaDelay = 0.2f;
  static constexpr float kAreaRadius = 4.0f;
  static constexpr float kAreaReach = 2.0f;
  /// Seconds the block takes to let the ball go.
  static constexpr float kBlockTurn = 2.0f;

  std::string_view TypeName() const override { return "PendulumTrap"; }
  void Reflect(platform::FieldVisitor& v) override;

  void GetSettings() override;
  void ActivateTrap() override;
  void TriggerEffect(platform::SceneObject& target) override;

 protected:
  void OnCreate() override;

 private:
  void Strike(Enemy& enemy);
  void AreaHit();
};
