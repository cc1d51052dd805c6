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
class Waypoint;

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
  float shotDelay = -1000.0f;  ///< unscaled seconds of the last shot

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
  void GetKilled();
  void OnFail();
  void SetPause(bool state) override;

  /// The routine that carries the Fighter to the waypoint just handed over.
  platform::Routine Move(Waypoint& waypoint);
  /// The finish at the last waypoint.
  platform::Routine FinishCoroutine(Waypoint& waypoint);
};
