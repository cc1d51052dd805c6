// Condition: the status condition an enemy is in, on the enemy's root next to
// its Enemy. A booster projectile's hit starts one:
//  Freeze   ice grows over the body while its moves slow to a stop (about
//           0.7 s of game time); then it shatters into flying ice pieces and
//           the enemy is gone.
//  Shocked  the body flickers between a glowing shell and its bones, goes
//           stiff in a T pose and twitches; 0.8 real seconds later it takes 8
//           damage and is thrown backwards. The shocked look stays at death.
//  Thanos   body and face crumble into dust over 1.4 s; then the enemy is gone.
//  Dynamite 4 damage and an explosion push from the stick; one frame.
// The same condition is not started twice while it runs; different ones may
// overlap (dynamite on a freezing enemy). Everything timed belongs to this
// component or is guarded by handles, so nothing acts on an enemy that has
// been destroyed meanwhile.
// Also holds the fan traps' flags: thrown into the air (it dies on landing).
// Does not: choose which condition a projectile starts (Enemy::TakeHitBuster
// does), or count kills (the enemy does).
#pragma once

#include <memory>
#include <vector>

#include "platform/assets/template.h"
#include "platform/math/types.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"
#include "platform/tween/tween.h"

namespace platform {
class Material;
class MeshRenderer;
}
class Enemy;

class Condition : public platform::Component {
 public:
  enum class TypeCondition { None = 0, Dynaite = 1, Freeze = 2, Shocked = 3, Thanos = 4 };

  TypeCondition typeCondition = TypeCondition::None;
  /// Template of the body cut into frozen pieces, each with a body of its own.
  platform::AssetRef<platform::Template> frozenPartsPrefab;
  /// Thrown into the air by a fan: the next ground contact kills.
  bool isFly = false;
  /// Set by a fan as its throw starts.
  bool isStartFly = false;
  float dynamiteForce = 0.0f;
  float dynamiteRadius = 0.0f;
  /// The running shock flicker (an explosion stops it).
  platform::RoutineHandle flashCor;

  /// Seconds of game time the freeze takes to set.
  static constexpr float kFreezeSeconds = 0.7f;
  /// Real seconds the shock lasts.
  static constexpr float kShockSeconds = 0.8f;
  /// Seconds the dust takes.
  static constexpr float kDustSeconds = 1.4f;

  std::string_view TypeName() const override { return "Condition"; }
  void Reflect(platform::FieldVisitor& v) override;

  void Freeze(Enemy& enemy);
  void Shocked(Enemy& enemy);
  void Thanos(Enemy& enemy);
  void Dynamite(Enemy& enemy, platform::SceneObject& shell);

  /// The frozen pieces flying from `centre`, turned as `rotation`.
  void FrozenExplosion(platform::Vec3 centre, platform::Quat rotation);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  platform::Routine FreezeCor(platform::Ref<Enemy> enemy);
  platform::Routine Flash(platform::Ref<Enemy> enemy, std::vector<platform::Ref<platform::MeshRenderer>> body,
                          std::shared_ptr<platform::Material> look);
  platform::Routine DynamiteCor();
};

KNIFELINE_ENUM_NAMES(Condition::TypeCondition, "None", "Dynaite", "Freeze", "Shocked", "Thanos")
