// Enemy: a ragdoll that walks towards the Fighter, kills it when it stays
// close for long enough, and is knocked over, stood up again or killed by
// knives, booster projectiles, traps and explosions.
//
// An invisible root body (rg, kinematic, with the trigger collider on layer
// 26 that the waypoints list and hostages look for) is walked along the
// ground by the Player movement; the ragdoll's pelvis is pulled after it by
// the enemy's AI, and the limbs are swung by RagdollMovement and held up by
// ProceduralRagdoll. Body parts sit on layers 19 (head), 18 (torso) and 20
// (limbs); while it stands their rotations are frozen and their drag is
// `drag`.
// Any damage knocks it down: rotations free, drag 0.2, the lift and the
// walk off, a pending attack cancelled. With hit points left it gets up
// (WakeUp, then BalanceRg tweens every part back to the rotation it had
// when last standing) no sooner than 3.5 s later, later while in the air;
// another hit starts the get-up over. At 0 hit points it dies once: face
// and body change material (grey on a shocked body), it leaves its
// waypoints' lists and the level counts the kill and drops it. A head hit
// costs 4 points and slows the game; other parts cost 1.
// Ground checks each physics step: below height −20 the object goes; 0.9
// below the floor measured at start it dies of the fall and goes 10 s
// later; a standing enemy in the air gets extra gravity and, after 3 s
// without floor, falls over. The ground ray is cast again only when its
// answer may have changed: a floor it hit answers for it while neither the
// ray's origin nor that floor has moved (a sleeping or dormant enemy), and
// the floor is still there, active and on a ground layer.
// Dormancy: a standing enemy at rest, on the ground and farther than its
// chase radius plus 5 m from the chased character, puts every body part to
// sleep where it stands and turns its lift and gait off, so the physics
// skips it. It wakes the moment the character comes within that distance,
// it is hit or damaged, or anything wakes one of its parts (a push, a
// contact, a moved transform); its pose is the one it slept in.
// A dead body that has lain still for a quarter of a second (twitches of its
// joints aside) is put to sleep too, where it lies: it wakes like any
// sleeping body (a hit, a blast, a body that bumps it, the floor under it
// going). Floating bodies (no gravity) are left to drift.
// A booster projectile's hit starts the status condition of its kind
// (`condition`, which may be empty: then the hit does nothing).
// Does not: choose when to chase and attack (its AI does).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "characters/player.h"
#include "fighter/shell_contracts.h"
#include "platform/math/types.h"
#include "platform/routine/routine.h"
#include "platform/scene/reflect.h"

namespace platform {
class Collider;
class Material;
class MeshRenderer;
}  // namespace platform
class AI;
class Condition;
class ProceduralRagdoll;
class RagdollMovement;

class Enemy : public Player, public IDamageable {
 public:
  enum class EnemyType { classic = 0, big = 1 };

  /// Face and death materials, set in the template.
  struct EnemyMaterials {
    platform::AssetRef<platform::Material> defaultFace;
    platform::AssetRef<platform::Material> knockFace;
    platform::AssetRef<platform::Material> deadFace;
    /// Swap the body material at death (otherwise the body turns grey).
    bool onDeadChangeMaterial = false;
    platform::AssetRef<platform::Material> dead;
    void Reflect(platform::FieldVisitor& v);
  };

  /// Size class (tuning value).
  EnemyType enemyType = EnemyType::classic;
  /// Renderers wearing the body colour, changed at death.
  std::vector<platform::Ref<platform::MeshRenderer>> mesh;
  /// The face; its position is where aimed knives go. May be absent.
  platform::Ref<platform::MeshRenderer> face;
  /// Origin of the downward ground ray.
  platform::Ref<platform::Transform> checkGround;
  /// Skeleton visuals, switched by conditions. May be absent.
  platform::Ref<platform::SceneObject> skelet;
  /// The body part distances and pushes are measured on.
  platform::Ref<platform::Rigidbody> pelvis;
  /// The bat it holds. May be absent.
  platform::Ref<platform::Transform> weapon;
  /// Every body part of the ragdoll (the pelvis included).
  std::vector<platform::Ref<platform::Rigidbody>> rgSegments;
  EnemyMaterials enemyMaterials;
  /// Status condition; may be empty.
  platform::Ref<Condition> condition;
  platform::Ref<ProceduralRagdoll> proceduralRagdoll;
  platform::Ref<RagdollMovement> ragdollMovement;
  platform::Ref<AI> aiScript;
  /// Hit points (tuning value).
  float HP = 4.0f;
  /// Linear drag of every body part while standing (tuning value).
  int drag = 2;
  /// Force (newtons) pulling the pelvis after the root body.
  float speedEnemyMove = 0.0f;
  bool isGround = false;
  bool knockDown = false;
  bool isAttacking = false;
  /// Nailed to a wall by a knife.
  bool isNail = false;
  /// Waypoints whose enemy lists hold this enemy; filled by the waypoints.
  std::vector<platform::Ref<platform::SceneObject>> waypoints;
  /// Fell off the stage and was killed for it.
  bool failEnemy = false;
  /// Standing world rotation of each body part, by the order of rgSegments.
  std::vector<platform::Quat> rgRotateValue;
  /// World height of the floor under the enemy at start.
  float highMainFloor = 0.0f;
  /// Seconds spent standing without floor underneath.
  float timerTakeDamage = 0.0f;
  platform::RoutineHandle WakingUpCoroutine;
  /// Asleep far from the chased character (see the top of this file).
  bool dormant = false;
  /// Seconds the dead body has lain still so far.
  float corpseRestSeconds = 0.0f;
  platform::RoutineHandle attackCoroutine;

  /// Layer of an enemy's root collider, the one the waypoints list.
  static constexpr int kRootLayer = 26;
  /// Closer than this (metres) the enemy attacks; chasing needs more.
  static constexpr float kAttackDistance = 2.0f;
  /// Seconds from the start of an attack to the Fighter's death.
  static constexpr float kAttackSeconds = 0.75f;
  /// Seconds the get-up waits once on the ground.
  static constexpr float kWakeUpSeconds = 1.3f;
  /// Below this world height the enemy's object is removed.
  static constexpr float kRemoveHeight = -20.0f;
  /// Falling this far below the floor measured at start kills.
  static constexpr float kFallDepth = 0.9f;
  /// Metres beyond the chase radius where an idle enemy falls dormant.
  static constexpr float kDormantMargin = 5.0f;
  /// Squared speed (m²/s²) every part must be under to fall dormant.
  static constexpr float kDormantRestSpeed = 0.01f;
  /// Seconds a dead body lies still (every part under kSettleTwitchSpeed)
  /// before it is put to sleep, at a step when every part is under
  /// kDormantRestSpeed.
  static constexpr float kSettleSeconds = 0.25f;
  /// Squared speed (m²/s²) of a twitch of a resting body's joints.
  static constexpr float kSettleTwitchSpeed = 0.04f;

  std::string_view TypeName() const override { return "Enemy"; }
  void Reflect(platform::FieldVisitor& v) override;

  // Set-up, called by the AI.
  /// Freezes the parts' rotations, gives them `drag` and continuous
  /// detection, and stores their rotations as the standing ones.
  void SetRgSettings();
  void SetMoveSettings();
  /// Measures the floor height under the pelvis (layer "Floor", 10 m).
  void GetGroundPosition();
  /// Distance from the chased character to the pelvis (infinite without one).
  float DistanceToPlayer() const;
  /// One physics step of dormancy, before the driver's: falls dormant or
  /// wakes (see the top of this file). `chaseRadius` is the AI's.
  void UpdateDormancy(float chaseRadius);
  /// Wakes a dormant enemy: its parts, lift and gait run again.
  void Rouse();
  /// One physics step of a dead enemy: once its body has lain still for
  /// kSettleSeconds it is put to sleep (see the top of this file).
  void SettleCorpse();

  void TakeHit(platform::Transform& targetHit, Shell& shell) override;
  void TakeHitBuster(platform::Transform& targetHit, platform::SceneObject& shellObj, IShell& shell) override;
  /// Knocks the enemy down and takes `damage` hit points (all of them when
  /// `oneShot`); at none left it dies, and with `isFail` its object goes 10
  /// seconds later. Any call cancels a pending attack.
  void TakeDamage(float damage, bool oneShot, bool isFail);
  /// Starts an attack that kills the Fighter 0.75 s later unless a hit
  /// cancels it; ignored while attacking, knocked down or paused.
  void Attack();
  void StopAttack();
  /// One physics step of ground checks (while alive).
  void CheckGround();
  /// One frame of the standing-without-floor timer; at `time` seconds the
  /// enemy takes a point of damage and the timer starts over.
  void TimerTakeDamage(float time);
  /// Dies once: face and body materials, waypoints, the level's count.
  void Dead() override;
  /// Dies at once and vanishes (frozen or dissolved); its waypoints and the
  /// level forget it `clearDataDelay` unscaled seconds later. A kill is
  /// counted once per enemy.
  void InstantDead(float clearDataDelay);
  /// Takes `damage` and throws every part up and aside.
  void ShakeRagdoll(float damage);
  void SetLayer(int value);
  void SetRgGravity(bool state);
  /// Lets the bat go: it falls on a body of its own.
  void DropBat();

 private:
  platform::Routine WakeUp(float time);
  platform::Routine BalanceRg();
  platform::Routine KillPlayer(float time);
  void SetFace(const platform::AssetRef<platform::Material>& material);
  /// Removes the root collider from its waypoints' lists.
  void LeaveWaypoints();
  /// Whether the ground ray from `origin`, `range` long, meets `mask`; cast
  /// only when the last hit no longer answers for it (see the top).
  bool GroundBelow(const platform::Vec3& origin, float range, platform::LayerMask mask);

  /// The last ground ray that hit: from where, against what, and the floor's
  /// placement stamp at the time.
  struct GroundHit {
    platform::Vec3 origin{0.0f};
    float range = 0.0f;
    platform::LayerMask mask;
    platform::Ref<platform::Collider> floor;
    std::uint64_t floorStamp = 0;
  };
  std::optional<GroundHit> lastGround_;
};

KNIFELINE_ENUM_NAMES(Enemy::EnemyType, "classic", "big")
