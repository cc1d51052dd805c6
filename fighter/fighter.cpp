/*
 * Drives the player through a stage: each frame it aims the camera at the nearest threats,
 * waypoint events start the routines that move it, and taps become throws or shots according to
 * `currentWeaponMode`. Knife and booster throws are routines that close `canThrow` until the hand
 * is ready again, while shots are limited by time alone. ChangeWeaponMode and SetDefaultWeapon
 * swap the hands, the held projectile and the muzzle that those throws and shots read. `Cutscene`
 * and `isFinish` block new throws in every mode.
 */
#include "fighter/fighter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "boss/helicopter_boss.h"
#include "boss/helycopter.h"
#include "characters/enemy.h"
#include "core/user.h"
#include "core/user_input.h"
#include "core/utilities.h"
#include "environment/start_cursor_target.h"
#include "fighter/follow.h"
#include "fighter/shell.h"
#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "platform/render/camera.h"
#include "progression/booster.h"
#include "progression/skin.h"
#include "progression/ui_shop.h"
#include "stages/level.h"
#include "stages/waypoint.h"
#include "stages/waypoints_manager.h"
#include "ui/ui_manager.h"

using namespace platform;

namespace {

/// Seconds between two idle animations on the start screen (real time).
constexpr float kIdleSeconds = 15.0f;
/// Seconds a throw keeps the hand busy after the knife has left it.
constexpr float kThrowRecovery = 0.15f;
/// Real seconds between two shots of a booster weapon.
constexpr float kShotSpacing = 0.3f;

bool StageRunning() { return User::instance && User::instance->gameIsRunning; }

/// The camera's rotation offset that looks along `direction`: the yaw and roll
/// of that look, at `pitch`.
Vec3 LookOffset(const Vec3& direction, float pitch) {
  const Vec3 angles = EulerFromQuat(LookRotation(direction, kVec3Up));
  return {pitch, angles.y, angles.z};
}

IShell* ShellOf(SceneObject* object) { return object ? object->GetComponent<IShell>() : nullptr; }

/// A clone of `source` held at `holder`'s origin, unrotated.
SceneObject* HoldClone(const AssetRef<Template>& source, Transform* holder) {
  if (!source || !holder) return nullptr;
  SceneObject* clone = Instantiate(source, holder);
  if (!clone) return nullptr;
  clone->transform().SetLocalPosition(kVec3Zero);
  clone->transform().SetLocalRotation(QuatIdentity());
  return clone;
}

}  // namespace

void Fighter::Reflect(FieldVisitor& v) {
  Player::Reflect(v);
  Field(v, "handAnim", handAnim);
  Field(v, "shellSpawnPoint", shellSpawnPoint);
  Field(v, "shellPrefab", shellPrefab);
  Field(v, "defaultHands", defaultHands);
  Field(v, "weaponsHolder", weaponsHolder);
  Field(v, "weaponBulletStart", weaponBulletStart);
  Field(v, "shellHolder", shellHolder);
  Field(v, "defaultAnimationsSet", defaultAnimationsSet);
}

// Distance and aim are measured to the pelvis where the enemy has one, and to its root object
// otherwise.
SceneObject* Fighter::TargetOf(const Enemy& enemy) {
  return enemy.pelvis ? &enemy.pelvis->sceneObject() : &enemy.sceneObject();
}

// The order matters: OnFail also sets `isFinish`, so a dead player would read "finished" if that
// flag were tested first.
std::string_view Fighter::StateName() const {
  if (dead) return "dead";
  if (isFinish) return "finished";
  if (Cutscene) return "paused";
  return StageRunning() ? "running" : "idle";
}

void Fighter::MountOnView(Transform& camera) {
  for (Transform* part : {handAnim ? &handAnim->transform() : nullptr,
                          shellSpawnPoint ? &shellSpawnPoint->transform() : nullptr}) {
    if (!part) continue;
    // The local pose is saved before the parent changes and written back after, so the part sits
    // under the camera with the same offset it had under its old parent.
    const Vec3 position = part->localPosition();
    const Quat rotation = part->localRotation();
    part->SetParent(&camera, false);
    part->SetLocalPosition(position);
    part->SetLocalRotation(rotation);
  }
}

// --- Start-up, idle, camera ---------------------------------------------------------------------------

void Fighter::InitializeFighter() {
  // The knife of the skin the shop selects (it loads right after) goes in the hand.
  if (User* user = User::instance; user && user->UIManager && user->UIManager->shop)
    user->UIManager->shop->onItemSelected.Add(*this, [this](HC::Core::ISkin& skin, int) { SetKnifePrefab(skin); });
  // The default knife waits in the hand from the start screen on.
  if (!currentShell) SpawnKnife();
  RunIdle();
}

void Fighter::SetKnifePrefab(const HC::Core::ISkin& skin) {
  AssetRef<Template> knife = skin.GetPrefab();
  // A skin without a prefab keeps the present knife; otherwise the one in the hand is replaced at
  // once.
  if (!knife) return;
  shellPrefab = std::move(knife);
  SpawnKnife();
}

void Fighter::RunIdle() {
  if (IdleLoop.IsActive()) IdleLoop.Kill();
  if (handAnim) handAnim->SetTrigger("Idle");
  Ref<Fighter> self(this);
  // The empty delayed call is only a timer: it repeats without end, and its step callback sets
  // "Idle" again after 15, 30, 45 real seconds. The first trigger is set directly above.
  IdleLoop = Tweens::DelayedCall(kIdleSeconds, nullptr, true)
                 .SetLoops(-1, LoopType::Restart)
                 .OnStepComplete([self] {
                   if (self && self->handAnim) self->handAnim->SetTrigger("Idle");
                 })
                 .SetTarget(*this);
  // RunIdle runs again on weapon changes, so the flag keeps the subscription single. When the game
  // starts, the handler also clears an "Idle" trigger that is still waiting.
  if (idleCallbackAdded || !User::instance) return;
  idleCallbackAdded = true;
  User::instance->onGameRunned.Add(*this, [this] {
    if (handAnim) handAnim->ResetTrigger("Idle");
    IdleLoop.Kill();
  });
}

void Fighter::OnStart() {
  // The camera offset is set before ForceUpdate below, so that the forced update already uses it.
  SetCameraSettings();
  SetShellSettings();
  if (Follow* camera = Follow::UserCamera()) camera->ForceUpdate();
  if (WaypointsManager* route = WaypointsManager::instance) {
    route->OnWaypointFinish.Add(*this, [this](Waypoint& w) { StartRoutine(*this, FinishCoroutine(w)); });
    route->OnWaypointTrigger.Add(*this, [this](Waypoint& w) { StartRoutine(*this, Move(w)); });
  }
}

void Fighter::SetCameraSettings() {
  Follow* camera = Follow::UserCamera();
  // The sign may be missing from the stage, or still be the one of a stage
  // that is on its way out.
  StartCursorTarget* sign = StartCursorTarget::instance.Get();
  if (!camera || !sign || sign->IsBeingDestroyed() || !sign->targetToHead) return;
  const Transform* head = sign->targetToHead->transform().parent();
  if (!head) return;
  const Vec3 d = head->position() - transform().position();
  if (glm::length(d) <= 0.0f) return;
  camera->eulerOffset = LookOffset(d, kAimPitch);
}

void Fighter::SetCameraLookAt(Vec3 direction) {
  Follow* camera = Follow::UserCamera();
  // Written as a negated comparison so that a NaN length, which fails every comparison, is
  // rejected along with zero.
  if (!camera || !(glm::length(direction) > 0.0f)) return;
  camera->eulerOffset = LookOffset(direction, kAimPitch);
}

void Fighter::SetShellSettings() {
  User* user = User::instance;
  if (!user) return;
  // Booster projectiles whose style has a negative impulse read `speedShell` too, so this value
  // sets the push of more than the knife.
  speedShell = user->tuning().shellSpeed;
  delayThrow = user->tuning().delayThrow;
  if (user->userInput)
    user->userInput->onTapPosition.Add(*this, [this](Vec3 point, bool isHold, Collider* collider) {
      Throw(point, isHold, collider);
    });
}

void Fighter::OnUpdate() {
  if (StageRunning() && !Cutscene) SearchTarget();
}

void Fighter::OnDisable() { Tweens::KillAll(); }

// --- The route ----------------------------------------------------------------------------------------

Routine Fighter::Move(Ref<Waypoint> waypoint) {
  // The "Movement" value is 1 while waiting for the waypoint to clear and during a jump, and 2
  // during a straight run.
  if (handAnim) handAnim->SetInteger("Movement", 1);
  if (!waypoint) co_return;
  if (waypoint->type == Waypoint::Type::Enemy) {
    // On a boss stage the waypoint's drones must be gone before the wait for its enemies begins.
    // Both conditions also turn false when the waypoint is destroyed, so the routine cannot wait
    // on it for ever.
    if (Level::instance && Level::instance->isBossStage)
      co_await While([waypoint] { return waypoint && waypoint->drones > 0; });
    co_await While([waypoint] { return waypoint && !waypoint->enemiesList.empty(); });
    // The waits can span many frames, so the waypoint is checked again before it is dereferenced.
    if (!waypoint) co_return;
  }
  const Waypoint& w = *waypoint;
  const float duration = w.isJump ? w.delayJump : (User::instance ? User::instance->tuning().moveDuration : 0.0f);
  const Vec3 end = w.transform().position();
  Tween move;
  if (w.isJump) {
    if (handAnim) handAnim->SetInteger("Movement", 1);
    move = Tweens::Jump(transform(), end, w.jumpPower, 1, duration);
  } else {
    if (handAnim) handAnim->SetInteger("Movement", 2);
    move = Tweens::Move(transform(), end, duration);
  }
  // The routine ends as soon as the tween has started; arrival is signalled later, when the tween
  // completes and clears the route's `onMove`.
  move.SetEase(Ease::Linear).OnComplete([] {
    if (WaypointsManager* route = WaypointsManager::instance) route->onMove = false;
  });
}

Routine Fighter::FinishCoroutine(Ref<Waypoint> waypoint) {
  Level* level = Level::instance;
  const bool boss = level && level->isBossStage;
  if (boss) {
    co_await While([] { return Level::instance && !Level::instance->allDrones.empty(); });
    // The transport is called one second after the last drone has gone, but the routine does not
    // wait for it: `isFinish` is set at once.
    Tweens::DelayedCall(1.0f, [] {
      if (Helycopter* transport = Helycopter::instance) transport->OnFly();
    });
  }
  isFinish = true;
  // The level is read again because the wait above may have outlived the one fetched at the start.
  // MoveHostage is started on the level, so it is not tied to `moveCoroutine`.
  if ((level = Level::instance)) StartRoutine(*level, level->MoveHostage());
  if (handAnim) handAnim->SetTrigger("finish");
  // The handle is kept so that SetPause can stop this move. A boss stage has no final move.
  if (!boss && waypoint) moveCoroutine = StartRoutine(*this, Move(waypoint));
}

void Fighter::SetPause(bool state) {
  Cutscene = state;
  if (state) StopRoutine(moveCoroutine);
  else canThrow = true;
}

// --- Death --------------------------------------------------------------------------------------------

void Fighter::GetKilled() {
  // Nothing is lost yet at this point: the player dies only if ShowRevive runs the callback. The
  // Ref covers a fighter destroyed before then.
  if (dead || Cutscene || !User::instance) return;
  Ref<Fighter> self(this);
  User::instance->ShowRevive([self] {
    if (self) self->DeathSequence();
  });
}

void Fighter::DeathSequence() {
  target = nullptr;
  dead = true;
  // The hands leave the camera but keep their place in the world, so they do not follow the view
  // as it shakes and tips.
  if (handAnim) handAnim->transform().SetParent(nullptr, true);
  if (Follow* camera = Follow::UserCamera()) {
    camera->Shake(0.3f, 1.0f, 10, 0.0f);
    camera->rotationSmoothDamp = 0.3f;
    Ref<Follow> follow(camera);
    Tweens::DelayedCall(0.2f, [follow] {
      // Only the pitch is replaced, 0.2 seconds into the shake; yaw and roll stay as they are at
      // that moment.
      if (follow) follow->eulerOffset = {kDeathPitch, follow->eulerOffset.y, follow->eulerOffset.z};
    }).SetTarget(*camera);
  }
  OnFail();
}

void Fighter::OnFail() {
  if (handAnim) handAnim->SetTrigger("fail");
  isFinish = true;
}

// --- Targeting ----------------------------------------------------------------------------------------

void Fighter::SearchTarget() {
  const Vec3 self = transform().position();
  // The camera follows the player's height and depth here, and its x is left alone. This comes
  // before the return below, so the camera still follows once the last waypoint is used up, though
  // the aim no longer changes.
  if (Follow* camera = Follow::UserCamera()) camera->targetPosition = {camera->targetPosition.x, self.y, self.z};
  const WaypointsManager* route = WaypointsManager::instance;
  if (route && route->numberWaypoint == static_cast<int>(route->waypoints.size())) return;

  struct Candidate {
    SceneObject* object;
    float distance;
  };
  std::vector<Candidate> candidates;
  auto add = [&](SceneObject* object) {
    if (object) candidates.push_back({object, glm::distance(object->transform().position(), self)});
  };
  if (const Level* level = Level::instance) {
    for (const Ref<Enemy>& enemy : level->allEnemies)
      if (enemy) add(TargetOf(*enemy));
    if (level->isBossStage) {
      for (const Ref<SceneObject>& drone : level->allDrones) add(drone.Get());
      if (const HelicopterBoss* boss = HelicopterBoss::instance; boss && boss->started && !boss->dead)
        add(&boss->sceneObject());
    }
  }
  // The stable sort keeps the order of collection at equal distances: enemies, then drones, then
  // the boss.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });

  Vec3 aim;
  if (!candidates.empty()) {
    target = candidates.front().object;
    // A nearest candidate inside `kCloseDistance` takes the aim alone. Otherwise the view goes to
    // the centre of all those inside `kNearDistance`, or to the nearest one when that group is
    // empty.
    if (candidates.front().distance < kCloseDistance) {
      aim = candidates.front().object->transform().position();
    } else {
      std::vector<Ref<SceneObject>> near;
      for (const Candidate& c : candidates)
        if (c.distance < kNearDistance) near.emplace_back(c.object);
      aim = near.empty() ? candidates.front().object->transform().position() : Utilities::CalculateCenterPoint(near);
    }
  } else {
    // With nobody left to aim at, the view turns to the transport; without one it stays where it
    // was.
    const Helycopter* transport = Helycopter::instance;
    if (!transport || !transport->body) return;
    aim = transport->body->transform().position();
  }
  const Vec3 to = aim - self;
  if (glm::length(to) > 0.0f) SetCameraLookAt(glm::normalize(to));
}

// --- Throwing -----------------------------------------------------------------------------------------

void Fighter::Throw(Vec3 point, bool, Collider* targetCollider) {
  // Both throw routines hold `canThrow` false from the tap until the hand is filled again, so taps
  // in between are dropped, not queued.
  if (!canThrow || Cutscene || isFinish) return;
  switch (currentWeaponMode) {
    case WeaponMode::weapon_shot:
    case WeaponMode::hands_shot:
      Shot(point);
      break;
    case WeaponMode::weapon_throw:
      StartRoutine(*this, ThrowBoosterCor(point));
      break;
    case WeaponMode::default_throw:
    case WeaponMode::calculated_throw:
      StartRoutine(*this, ThrowCor(point, targetCollider));
      break;
  }
}

// With a `delayThrow` of 0.2, the knife leaves 0.2 seconds after the tap and the next one appears
// at 0.35. The collider is held as a Ref because it may be destroyed during the wind-up.
Routine Fighter::ThrowCor(Vec3 point, Ref<Collider> targetCollider) {
  canThrow = false;
  if (handAnim) handAnim->SetTrigger("throw");
  co_await Wait(delayThrow);
  // The mode is read after the wind-up, so a weapon change in that time decides how this knife
  // flies.
  if (currentWeaponMode == WeaponMode::calculated_throw) CalculatedThrow(point, targetCollider.Get());
  else LaunchHeldKnife(point);
  // Must be cleared before SpawnKnife, which destroys whatever `currentShell` holds and would
  // remove the knife in flight.
  currentShell = nullptr;
  co_await Wait(kThrowRecovery);
  SpawnKnife();
  canThrow = true;
}

Routine Fighter::ThrowBoosterCor(Vec3 point) {
  canThrow = false;
  if (handAnim) handAnim->SetTrigger("throw");
  co_await Wait(delayThrow);
  // A weapon change during the wind-up destroys the projectile in the hand
  // (and may leave a mode without one): only a live one is launched.
  if (IShell* shell = ShellOf(currentShellBooster.Get())) shell->LaunchShell(point);
  currentShellBooster = nullptr;
  co_await Wait(kThrowRecovery);
  // The mode may have changed since the tap, and only weapon_throw keeps a booster projectile in
  // the hand.
  if (currentWeaponMode == WeaponMode::weapon_throw) SpawnBoosterShell();
  canThrow = true;
}

void Fighter::Shot(Vec3 point) {
  const double now = Time::unscaledTime();
  // After a shot at 10.0, a tap at 10.2 is dropped and one at 10.4 fires. The clock is unscaled,
  // so slow motion does not change the rate.
  if (now - shotDelay < kShotSpacing) return;
  shotDelay = now;
  if (handAnim) handAnim->SetTrigger("throw");
  // The animation and the spacing above apply even when there is no projectile or muzzle to fire
  // from.
  if (!currentBoosterShell || !weaponBulletStart) return;
  SceneObject* bullet = Instantiate(currentBoosterShell, weaponBulletStart->position(), QuatIdentity());
  if (IShell* shell = ShellOf(bullet)) shell->LaunchShell(point);
}

void Fighter::LaunchHeldKnife(Vec3 point) {
  if (IShell* shell = ShellOf(currentShell.Get())) shell->LaunchShell(point);
}

void Fighter::CalculatedThrow(Vec3 point, Collider* targetCollider) {
  Enemy* enemy = targetCollider ? targetCollider->GetComponentInParent<Enemy>() : nullptr;
  // A tapped object that takes damage but is no enemy gets a plain throw at the tapped point, so
  // homing does not pull the knife away from it.
  if (targetCollider && !enemy && targetCollider->GetComponentInParent<IDamageable>()) {
    log::Info("yes");
    LaunchHeldKnife(point);
    return;
  }
  const Level* level = Level::instance;
  if (level && !level->allEnemies.empty()) {
    if (!enemy) {
      const Vec3 self = transform().position();
      float best = 0.0f;
      for (const Ref<Enemy>& e : level->allEnemies) {
        if (!e) continue;
        const float d = glm::distance(TargetOf(*e)->transform().position(), self);
        // The first live enemy is accepted whatever its distance, so the initial 0 in `best` is
        // never compared. Distances 9, 4, 6 select 9, then 4, and 6 is refused.
        if (!enemy || d < best) enemy = e.Get(), best = d;
      }
    }
    Shell* shell = currentShell ? currentShell->GetComponent<Shell>() : nullptr;
    // Without an enemy, or with a held object that has no Shell, control falls through to the
    // plain throw at the end.
    if (enemy && shell) {
      shell->CalculatedLaunch(*enemy);
      return;
    }
  }
  LaunchHeldKnife(point);
}

void Fighter::SpawnKnife() {
  if (currentShell) Destroy(currentShell.Get());
  currentShell = HoldClone(shellPrefab, shellHolder.Get());
  SceneObject* knife = currentShell.Get();
  if (!knife) return;
  // The fire belongs to a single knife, so each new one spawned in this mode has to be lit again.
  if (currentWeaponMode == WeaponMode::calculated_throw)
    if (Shell* shell = knife->GetComponent<Shell>()) shell->EnableMagicFire();
}

void Fighter::SpawnBoosterShell() {
  currentShellBooster = HoldClone(currentBoosterShell, weaponsHolder.Get());
}

// --- Weapon modes -------------------------------------------------------------------------------------

namespace {

/// Puts the hands at their place under the view, unrotated.
void PlaceHands(Animator* hands) {
  if (!hands) return;
  hands->transform().SetLocalPosition(Fighter::kHandsPosition);
  hands->transform().SetLocalRotation(QuatIdentity());
}

void SetVisible(Transform* part, bool visible) {
  if (part) part->sceneObject().SetActive(visible);
}

/// The first transform called `name` in `root` and its descendants, depth first.
Transform* FindNamed(Transform& root, std::string_view name) {
  if (root.sceneObject().name() == name) return &root;
  for (int i = 0; i < root.childCount(); ++i)
    if (Transform* found = FindNamed(root.GetChild(i), name)) return found;
  return nullptr;
}

void DestroyHeld(Ref<SceneObject>& held) {
  if (held) Destroy(held.Get());
  held = nullptr;
}

}  // namespace

std::string_view Fighter::WeaponModeName() const {
  // The null pointer carries no value; its type selects which enum's names are returned.
  const EnumInfo info = KnifelineEnumNames(static_cast<const WeaponMode*>(nullptr));
  for (const EnumEntry& e : info.entries)
    if (e.value == static_cast<std::int64_t>(currentWeaponMode)) return e.name;
  return "";
}

void Fighter::DropBoosterHands() {
  DestroyHeld(currentShellBooster);
  DestroyHeld(currentWeapon);
  // Hands other than the default ones came with a weapon, so they are destroyed and the default
  // ones shown again. With the default hands already in use this step does nothing.
  if (handAnim.Get() != defaultHands.Get()) {
    if (handAnim) Destroy(&handAnim->sceneObject());
    handAnim = defaultHands;
    if (defaultHands) defaultHands->sceneObject().SetActive(true);
  }
}

// The order matters: the old weapon and hands go first, then hands_shot brings its own hands, and
// only then are the controller and speeds applied, so that they reach the hands now in use.
void Fighter::ChangeWeaponMode(const Booster& booster, bool takeAnimation) {
  currentWeaponMode = booster.weaponMode;
  DropBoosterHands();
  if (currentWeaponMode == WeaponMode::hands_shot) {
    SetVisible(shellHolder.Get(), false);
    Camera* view = Camera::main();
    currentWeapon = booster.weaponPrefab ? Instantiate(booster.weaponPrefab) : nullptr;
    if (SceneObject* weapon = currentWeapon.Get()) {
      if (view) weapon->transform().SetParent(&view->transform(), true);
      // The muzzle is found by its exact name; if no part has it, `weaponBulletStart` is null and
      // Shot plays its animation without firing.
      weaponBulletStart = FindNamed(weapon->transform(), "shellSpawnPoint");
      if (Animator* own = weapon->GetComponentInChildren<Animator>(true)) {
        if (defaultHands) defaultHands->sceneObject().SetActive(false);
        handAnim = own;
      }
    }
    currentBoosterShell = booster.shellPrefab;
  }
  if (Animator* hands = handAnim.Get()) {
    if (booster.animations) hands->runtimeAnimatorController = booster.animations;
    hands->SetFloat("Attack speed", booster.animationAttackSpeed);
    hands->SetFloat("Run speed", booster.animationRunSpeed);
    PlaceHands(hands);
    if (takeAnimation) {
      hands->Play("Take Weapon");
      RunIdle();
    }
  }
  switch (currentWeaponMode) {
    case WeaponMode::calculated_throw:
      // Passing false keeps calculated_throw as the mode while the default hands, speeds and
      // visible knife return. The call ends by putting the knife's fire out, so EnableMagicFire
      // has to come after it.
      SetDefaultWeapon(false, false);
      if (Shell* knife = currentShell ? currentShell->GetComponent<Shell>() : nullptr) knife->EnableMagicFire();
      break;
    case WeaponMode::weapon_throw:
      SetVisible(shellHolder.Get(), false);
      currentBoosterShell = booster.shellPrefab;
      SpawnBoosterShell();
      break;
    case WeaponMode::weapon_shot:
      SetVisible(shellHolder.Get(), false);
      currentWeapon = HoldClone(booster.weaponPrefab, weaponsHolder.Get());
      weaponBulletStart = nullptr;
      // This muzzle is looked up from the weapon's first child, so the order of children in the
      // template matters as well as the name.
      if (SceneObject* weapon = currentWeapon.Get(); weapon && weapon->transform().childCount() > 0)
        weaponBulletStart = weapon->transform().GetChild(0).Find("Bullet start (no rename)");
      currentBoosterShell = booster.shellPrefab;
      if (handAnim) {
        // Replaces the standard pose that PlaceHands gave above, so it has to run after that
        // block.
        handAnim->transform().SetLocalPosition(booster.weaponPosition);
        handAnim->transform().SetLocalRotation(QuatFromEuler(booster.weaponEuler));
      }
      break;
    case WeaponMode::default_throw:
    // hands_shot was set up before the animation block, and default_throw needs nothing beyond it.
    case WeaponMode::hands_shot:
      break;
  }
}

void Fighter::SetDefaultWeapon(bool takeAnimation, bool changeWeaponMode) {
  if (changeWeaponMode) currentWeaponMode = WeaponMode::default_throw;
  // The weapon's own hands go first, so that the default ones that come back
  // are the ones given the default animations and speeds.
  DropBoosterHands();
  if (Animator* hands = handAnim.Get()) {
    hands->SetFloat("Attack speed", 2.5f);
    hands->SetFloat("Run speed", 1.0f);
    PlaceHands(hands);
    if (defaultAnimationsSet) hands->runtimeAnimatorController = defaultAnimationsSet;
    if (takeAnimation) hands->SetTrigger("take_weapon");
  }
  // Shows the knife holder again after a booster mode that hid it; the knife inside was kept, so
  // none has to be spawned.
  SetVisible(shellHolder.Get(), true);
  if (Shell* knife = currentShell ? currentShell->GetComponent<Shell>() : nullptr) knife->StopMagicFire();
}
