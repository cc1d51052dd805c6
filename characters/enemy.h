// Enemy: a character that stands among the stage's obstacles, blocks the
// route's enemy waypoints until it is dead, and takes the Fighter's knives.
//
// Its size class lets the level swap ordinary and big enemies for the
// location's own templates; the waypoints whose lists hold it are filled by
// the waypoints. A knife hit costs 4 hit points on the head (layer 19) and 1
// elsewhere, plays a hit sound, throws hit particles and pushes the struck
// body along the knife's flight; at 0 hit points it dies once: it leaves its
// waypoints' lists, the level counts the kill and drops it from its list of
// living enemies, and its body falls over backwards.
// An enemy template carries on its root the Enemy, its AI, one rigid body
// (kinematic until the first blow frees it, rotation frozen while it stands)
// and a trigger collider on layer 26, the one the waypoints list; the body parts carry solid colliders on layers 19
// (head), 18 (torso) and 20 (limbs) that belong to that body.
// Does not (yet): chase, attack, fall as a ragdoll, get up, or react to
// booster projectiles; that behaviour comes with the enemy's own work.
#pragma once

#include <vector>

#include "characters/player.h"
#include "fighter/shell_contracts.h"
#include "platform/scene/reflect.h"

namespace platform {
class MeshRenderer;
}  // namespace platform

class Enemy : public Player, public IDamageable {
 public:
  enum class EnemyType { classic = 0, big = 1 };

  /// Size class (tuning value).
  EnemyType enemyType = EnemyType::classic;
  /// The face; its position is where aimed knives go. May be absent.
  platform::Ref<platform::MeshRenderer> face;
  /// The body part distances and pushes are measured on.
  platform::Ref<platform::Rigidbody> pelvis;
  /// Every body of the enemy (the pelvis included).
  std::vector<platform::Ref<platform::Rigidbody>> rgSegments;
  /// Hit points (tuning value).
  float HP = 4.0f;
  /// Nailed to a wall by a knife.
  bool isNail = false;
  /// Fell off the stage and was killed for it.
  bool failEnemy = false;
  /// Waypoints whose enemy lists hold this enemy; filled by the waypoints.
  std::vector<platform::Ref<platform::SceneObject>> waypoints;

  /// Layer of an enemy's root collider, the one the waypoints list.
  static constexpr int kRootLayer = 26;

  std::string_view TypeName() const override { return "Enemy"; }
  void Reflect(platform::FieldVisitor& v) override;

  void TakeHit(platform::Transform& targetHit, Shell& shell) override;
  /// Booster projectiles act through status conditions, which enemies do not
  /// have yet: the hit is logged and ignored.
  void TakeHitBuster(platform::Transform& targetHit, platform::SceneObject& shellObj, IShell& shell) override;
  /// Takes `damage` hit points (all of them when `oneShot`); at none left it
  /// dies, and with `isFail` its object goes 10 seconds later.
  void TakeDamage(float damage, bool oneShot, bool isFail);
  /// Dies once: leaves its waypoints' lists, reports the kill to the level
  /// and lets the body fall.
  void Dead() override;
};

KNIFELINE_ENUM_NAMES(Enemy::EnemyType, "classic", "big")
