// WeightTrap: a heavy weight that falls under physics and crushes what it
// lands on.
//
// How it hangs before the fall is the stage's set-up (a kinematic body a
// trap or a hinge lets go). Its trap triggers report what it touches: glass
// breaks (the enemies in a tall box round the pane are shaken loose first,
// with a short slow motion and a camera shake); an enemy it lands on takes
// 8 damage (`onKill`) or `damage`, unless `ignoreEnemy`; an explosive goes
// off; the first touch of a floor (layer 9) leaves it harmless for good.
// `addForce` pulls it down harder than gravity alone. A knife or projectile
// that hits it is destroyed and changes nothing else.
// Does not: re-arm (it is a one-use trap), or hurt hostages.
#pragma once

#include "environment/trap.h"
#include "fighter/shell_contracts.h"
#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

namespace platform {
class Rigidbody;
}

class WeightTrap : public Trap, public IDamageable {
 public:
  // Tuning values.
  platform::Ref<platform::Rigidbody> rg;
  /// Half-size of the box searched for enemies round broken glass (set at every contact).
  platform::Vec3 radiusShakeEnemy{3.5f, 8.0f, 3.5f};
  /// A crushed enemy takes kCrushDamage; otherwise `damage`.
  bool onKill = true;
  int damage = 1;
  /// Enemies it touches are not hurt.
  bool ignoreEnemy = false;
  /// An extra downward acceleration every physics step, m/s².
  bool addForce = false;
  float force = 20.0f;

  // State.
  /// Still hurts; cleared when it lands on a floor.
  bool isActive = true;

  static constexpr float kCrushDamage = 8.0f;

  std::string_view TypeName() const override { return "WeightTrap"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// A one-use trap.
  void GetSettings() override;
  /// Something (`target`) touched the weight.
  void TriggerEffect(platform::SceneObject& target) override;

  void TakeHit(platform::Transform& targetHit, Shell& shell) override;
  void TakeHitBuster(platform::Transform& targetHit, platform::SceneObject& shellObj, IShell& shell) override;

 protected:
  void OnPhysicsStep() override;

 private:
  void ShakeEnemiesRound(const platform::SceneObject& glass);
};
