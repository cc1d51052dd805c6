// Fighter: the player's character, a first-person pair of hands with a knife
// carried along the stage's route.
//
// At its first active frame it aims the camera at the stage's start sign,
// takes the knife settings, snaps the camera and listens to the route: each
// waypoint handed over is run or jumped to (waiting at enemy stops until they
// are cleared), and the last one starts the finish. Each running frame it
// picks the nearest target and turns the camera towards it; each tap throws
// what the hand holds at the tapped point and puts a new knife in the hand.
// A kill offers the revive; without one the death sequence tilts the view up.
// Does not: fly the knife (Shell does), decide when the stage is won (the
// transport does), or switch weapon modes by itself (the boosters do).
#pragma once

#include "characters/player.h"
#include "platform/assets/template.h"
#include "platform/math/types.h"
#include "platform/routine/routine.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"
#include "platform/tween/tween.h"

namespace platform {
class Animator;
class Collider;
class SceneObject;
class Transform;
}  // namespace platform
class Enemy;
class Waypoint;
namespace HC::Core {
class ISkin;
}

class Fighter : public Player {
 public:
  enum class WeaponMode { default_throw = 0, weapon_shot = 1, weapon_throw = 2, calculated_throw = 3, hands_shot = 4 };

  // Scene references (tuning values).
  platform::Ref<platform::Animator> handAnim;
  platform::Ref<platform::SceneObject> shellSpawnPoint;
  platform::AssetRef<platform::Template> shellPrefab;
  platform::Ref<platform::Animator> defaultHands;
  platform::Ref<platform::Transform> weaponsHolder;
  platform::Ref<platform::Transform> weaponBulletStart;
  platform::Ref<platform::Transform> shellHolder;

  // State.
  platform::Ref<platform::SceneObject> target;
  float speedShell = 0.0f;
  float delayThrow = 0.0f;
  WeaponMode currentWeaponMode = WeaponMode::default_throw;
  platform::Ref<platform::SceneObject> currentWeapon;
  platform::AssetRef<platform::Template> currentBoosterShell;
  platform::Ref<platform::SceneObject> currentShell;
  platform::Ref<platform::SceneObject> currentShellBooster;
  bool canThrow = true;
  bool isFinish = false;
  platform::TweenHandle IdleLoop;
  bool idleCallbackAdded = false;
  platform::RoutineHandle moveCoroutine;
  double shotDelay = -1000.0;  ///< unscaled seconds of the last shot

  /// Where the hands sit under the main camera, unrotated.
  static constexpr platform::Vec3 kHandsPosition{0.0f, -2.04f, 0.7f};
  /// Candidates nearer than this are aimed at on their own, units.
  static constexpr float kCloseDistance = 2.8f;
  /// Candidates nearer than this make the group whose centre is aimed at, units.
  static constexpr float kNearDistance = 14.0f;
  /// The view's fixed pitch while aiming, and its tilt after a death, degrees.
  static constexpr float kAimPitch = 10.0f;
  static constexpr float kDeathPitch = -65.0f;

  std::string_view TypeName() const override { return "Fighter"; }
  void Reflect(platform::FieldVisitor& v) override;

  void InitializeFighter();
  void RunIdle();
  void SetCameraSettings();
  void SetCameraLookAt(platform::Vec3 direction);
  void SetShellSettings();
  void SearchTarget();
  void Throw(platform::Vec3 point, bool isHold, platform::Collider* targetCollider);
  void SpawnKnife();
  /// The shop's selection: the skin's knife becomes the one thrown, and one
  /// is put in the hand at once. A skin without a knife template changes nothing.
  void SetKnifePrefab(const HC::Core::ISkin& skin);
  void GetKilled();
  void OnFail();
  void SetPause(bool state) override;

  /// The routine that carries the Fighter to the waypoint just handed over.
  platform::Routine Move(platform::Ref<Waypoint> waypoint);
  /// The finish at the last waypoint.
  platform::Routine FinishCoroutine(platform::Ref<Waypoint> waypoint);
  /// The throw of the knife in the hand (and of a self-aiming one).
  platform::Routine ThrowCor(platform::Vec3 point, platform::Ref<platform::Collider> targetCollider);
  /// The throw of the booster projectile in the hand.
  platform::Routine ThrowBoosterCor(platform::Vec3 point);
  /// A shot from the booster weapon's muzzle; at most one per 0.3 s of real time.
  void Shot(platform::Vec3 point);
  /// Hands the knife to the tapped enemy (or the nearest one) to find by itself.
  void CalculatedThrow(platform::Vec3 point, platform::Collider* targetCollider);
  /// Puts a new booster projectile in the hand.
  void SpawnBoosterShell();

  /// Moves the hands and the projectiles' start point onto the view, keeping
  /// their placement relative to it (the template places them as seen from
  /// the camera).
  void MountOnView(platform::Transform& camera);
  /// The object that stands for an enemy when aiming and targeting: its
  /// pelvis, or its root while it has none.
  static platform::SceneObject* TargetOf(const Enemy& enemy);
  /// "idle", "running", "paused", "finished" or "dead".
  std::string_view StateName() const;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  /// What follows a kill that was not revived: the view tilts up, the run is lost.
  void DeathSequence();
  /// Sends the knife in the hand straight at `point`.
  void LaunchHeldKnife(platform::Vec3 point);
};
