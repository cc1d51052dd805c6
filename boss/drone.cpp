/*
 * Runs one attack drone from its creation to its wreck. Creation puts it on the lists of the level
 * and the current waypoint, and the start sends it along a tween to the boss's shooting point;
 * only when that ends does `isMoving` let the per-frame approach run. Each update turns it,
 * attacks or closes in, and may roll for a dodge, which clears `isMoving` while its own tween has
 * the position. Knife hits and DestroyNear lead to Dead, where `isDead` ends the updates, starts
 * the extra fall force and takes the drone off both lists.
 */
#include "boss/drone.h"

#include <algorithm>
#include <limits>

#include "boss/helicopter_boss.h"
#include "core/audio_handler.h"
#include "core/user.h"
#include "fighter/fighter.h"
#include "fighter/shell.h"
#include "platform/audio/audio_source.h"
#include "platform/haptics/haptics.h"
#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/math/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "stages/level.h"
#include "stages/waypoint.h"
#include "ui/ui_manager.h"

using namespace platform;

namespace {

/// Push of a knife along its flight, per kilogram of drone (newtons for one step).
constexpr float kKnifePush = 150.0f;
/// A dodge: the tilt (degrees, seconds a swing) and the shift (metres, seconds).
constexpr float kDodgeTilt = 25.0f;
// Two swings of 0.25 s make 0.5 s, so the tilt is back just as the shift of kDodgeSeconds ends.
constexpr float kDodgeTiltSeconds = 0.25f;
constexpr float kDodgeShift = 1.0f;
constexpr float kDodgeSeconds = 0.5f;
/// Seconds of one rotor turn.
constexpr float kRotorTurn = 0.2f;
/// The grey look of a wreck ("_Grayscale" of the body's material).
constexpr float kWreckGrey = 4.0f;

void Play(std::string_view key) {
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip(key);
}

const Transform* MainCamera() {
  const UIManager* ui = UIManager::instance;
  if (ui && ui->mainCamera) return &ui->mainCamera->transform();
  const Camera* main = Camera::main();
  return main ? &main->transform() : nullptr;
}

}  // namespace

void Drone::Reflect(FieldVisitor& v) {
  Field(v, "strenght", strenght);
  Field(v, "speed", speed);
  Field(v, "sideSpeed", sideSpeed);
  Field(v, "fallSpeed", fallSpeed);
  Field(v, "vanes", vanes);
  Field(v, "graphic", graphic);
  Field(v, "fx", fx);
  Field(v, "rg", rg);
  Field(v, "buzz", buzz);
}

// --- Lists ------------------------------------------------------------------------------------------

void Drone::OnCreate() {
  // Registered at once, not at the first frame: the boss has just counted
  // this drone off the waypoint, and the Fighter must not leave in between.
  AddToList();
}

void Drone::OnDestroy() { LeaveLists(); }

BoxCollider* Drone::Box() const { return GetComponent<BoxCollider>(); }

void Drone::AddToList() {
  if (Level* level = Level::instance) level->allDrones.emplace_back(sceneObject());
  waypoint = HelicopterBoss::CurrentWaypoint();
  if (Waypoint* w = waypoint.Get())
    if (BoxCollider* box = Box()) w->enemiesList.emplace_back(*box);
}

// May run twice for one drone, from Dead and again from OnDestroy: `waypoint` is empty by then and
// the level's list no longer holds it. Both passes also drop entries whose object is gone.
void Drone::LeaveLists() {
  if (Waypoint* w = waypoint.Get()) {
    const Collider* box = Box();
    std::erase_if(w->enemiesList, [box](const Ref<Collider>& c) { return !c || c.Get() == box; });
  }
  waypoint.Reset();
  if (Level* level = Level::instance) {
    const SceneObject* self = &sceneObject();
    std::erase_if(level->allDrones, [self](const Ref<SceneObject>& d) { return !d || d.Get() == self; });
  }
}

// --- Start ------------------------------------------------------------------------------------------

void Drone::OnStart() {
  RotationVanes();
  StartShoot();
  if (AudioSource* sound = buzz.Get(); sound && AudioHandler::soundsOn) sound->Play();
}

// The target is a full turn past the present angle, so FastBeyond360 is needed: by the shortest
// way 360 degrees would be no turn at all. At most two vanes spin, as there are two handles for
// Dead to kill.
void Drone::RotationVanes() {
  TweenHandle* spins[] = {&tRotationVanes1, &tRotationVanes2};
  for (std::size_t i = 0; i < vanes.size() && i < 2; ++i) {
    if (!vanes[i]) continue;
    Transform& t = vanes[i]->transform();
    *spins[i] = Tweens::RotateLocal(t, EulerFromQuat(t.localRotation()) + Vec3(0.0f, 360.0f, 0.0f), kRotorTurn,
                                    RotateMode::FastBeyond360)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Restart);
  }
}

void Drone::StartShoot() {
  const HelicopterBoss* boss = HelicopterBoss::instance;
  // The index is read when the drone starts, not when it is made; LaunchDrone flips it after
  // making the drone, so a later start sees the next launch's point.
  const std::size_t at = boss ? static_cast<std::size_t>(boss->numSpawnPoint) : 0;
  const Transform* point = boss && at < boss->droneShootPoint.size() ? boss->droneShootPoint[at].Get() : nullptr;
  if (!point) {
    Move(true);
    return;
  }
  Tweens::Move(transform(), point->position(), kShootFlight).OnComplete([self = Ref<Drone>(this)] {
    if (self) self->Move(true);
  });
}

// --- Hunting ----------------------------------------------------------------------------------------

float Drone::DistanceToPlayer() const {
  const Player* player = User::instance ? User::instance->player.Get() : nullptr;
  // Infinity fails each "closer than" test, so without a player the drone neither attacks nor is
  // picked by DestroyNear.
  if (!player) return std::numeric_limits<float>::infinity();
  return glm::distance(transform().position(), player->transform().position());
}

Vec3 Drone::DirectionToPlayer() const {
  const Fighter* fighter = User::instance ? User::instance->fighter.Get() : nullptr;
  if (!fighter) return kVec3Zero;
  // Aims one unit above the Fighter's position. On that very spot there is no direction, and the
  // zero returned makes LookAt keep the present turn.
  const Vec3 to = fighter->transform().position() + kVec3Up - transform().position();
  const float length = glm::length(to);
  return length > 0.0f ? to / length : kVec3Zero;
}

void Drone::LookAt() {
  const Vec3 direction = DirectionToPlayer();
  if (!(glm::length(direction) > 0.0f)) return;
  const Quat look = LookRotation(direction, kVec3Up);
  if (Rigidbody* body = rg.Get()) body->MoveRotation(look);
  else transform().SetRotation(look);
}

void Drone::Attack() {
  isAttacking = true;
  if (User::instance)
    if (Fighter* fighter = User::instance->fighter.Get()) fighter->GetKilled();
}

void Drone::OnUpdate() {
  if (isDead) return;
  LookAt();
  const float distance = DistanceToPlayer();
  // The ranges overlap: at 1.8 units the drone attacks and may still close in, at 1.2 it only
  // attacks.
  if (distance < kAttackDistance) Attack();
  if (distance > kApproachDistance) Movement();
  const Fighter* fighter = User::instance ? User::instance->fighter.Get() : nullptr;
  if (!fighter) return;
  if (!fighter->canThrow && !turned) RandomMove();
  if (fighter->canThrow && turned) turned = false;
}

void Drone::Movement() {
  if (!isMoving) return;
  // Over one second the side path turns from the previous direction to the target.
  // `currentSideSpeed` starts at 0, so the first second goes straight at the Fighter.
  Vec3 side = Slerp(Vec3(previousSideDirection, 0.0f), Vec3(targetSideDirection, 0.0f), sideDirectionDamp);
  if (const Transform* camera = MainCamera()) side = camera->InverseTransformDirection(side);
  // A step per frame, as the drone's speeds are tuned.
  const Vec3 step = DirectionToPlayer() * speed / 100.0f + side * currentSideSpeed / 100.0f;
  transform().SetPosition(transform().position() + step);
  sideDirectionDamp += Time::deltaTime();
  if (sideDirectionDamp > 1.0f) GetRandomSideDirection();
}

void Drone::GetRandomSideDirection() {
  Random& random = Random::Global();
  previousSideDirection = targetSideDirection;
  targetSideDirection = random.InsideUnitCircle();
  const Transform* camera = MainCamera();
  const Vec3 p = camera ? camera->InverseTransformPoint(transform().position()) : transform().position();
  // The view limits shrink with distance: at 20 units or more x may reach 4 either way and y 7, at
  // 10 units 2 and 3.5. Very near, the y rules overlap: at 2 units the top is 0.7, so at y 0.8 the
  // first rule says up and the second, which wins, says down.
  const float c = std::clamp(DistanceToPlayer() / 20.0f, 0.0f, 1.0f);
  // Kept in view: later rules overrule earlier ones.
  if (p.y < 1.0f) targetSideDirection.y = random.Range(0.0f, 1.0f);
  if (p.y > 7.0f * c) targetSideDirection.y = random.Range(-1.0f, 0.0f);
  if (p.x > 4.0f * c) targetSideDirection.x = random.Range(-1.0f, 0.0f);
  if (p.x < -4.0f * c) targetSideDirection.x = random.Range(0.0f, 1.0f);
  log::Info("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
  currentSideSpeed = random.Range(sideSpeed.x, sideSpeed.y);
  sideDirectionDamp = 0.0f;
}

void Drone::RandomMove() {
  // Set before the roll, so a failed roll also uses up this pause.
  turned = true;
  log::Info("123");
  Random& random = Random::Global();
  // Draws 0 to 100, and 0 to 30 dodge; the next draw is 0 or 1, an even choice of side.
  if (random.Range(0, 101) > 30) return;
  if (random.Range(0, 2) == 1) MoveRight();
  else MoveLeft();
}

void Drone::MoveLeft() { Dodge(-1.0f); }
void Drone::MoveRight() { Dodge(1.0f); }

void Drone::Dodge(float side) {
  if (isAttacking && isDead) return;
  isMoving = false;
  const Vec3 angles = EulerFromQuat(transform().rotation());
  Tweens::Rotate(transform(), Vec3(angles.x, angles.y, side * kDodgeTilt), kDodgeTiltSeconds)
      .SetLoops(2, LoopType::Yoyo);
  Tweens::MoveX(transform(), side * kDodgeShift, kDodgeSeconds)
      .SetRelative()
      .OnComplete([self = Ref<Drone>(this)] {
        if (!self) return;
        self->turned = false;
        self->isMoving = true;
      });
}

// --- Hits and the wreck -----------------------------------------------------------------------------

void Drone::OnPhysicsStep() {
  if (!isDead) return;
  if (Rigidbody* body = rg.Get()) body->AddForce(Vec3(0.0f, -fallSpeed * body->mass(), 0.0f));
}

// The body is released on the first hit, whether or not it destroys the drone. With `strenght` 2
// the first knife leaves 1 and plays the hit sound, the second reaches 0 and Dead plays its own.
void Drone::TakeHit(Transform&, Shell& shell) {
  if (isDead) return;  // a wreck is past hurting
  if (Rigidbody* body = rg.Get()) {
    body->SetUseGravity(true);
    body->SetConstraints(kConstraintsNone);
    body->AddForce(shell.knifeDirection * kKnifePush * body->mass());
    Random& random = Random::Global();
    body->AddTorque(Vec3(static_cast<float>(random.Range(-360, 360)), static_cast<float>(random.Range(-360, 360)),
                         static_cast<float>(random.Range(-360, 360))));
  }
  Haptics::Light();
  strenght -= 1;
  if (strenght <= 0) Dead();
  else Play("drone_hit");
}

void Drone::TakeHitBuster(Transform&, SceneObject&, IShell&) {}

// Reached from TakeHit and DestroyNear; the flag lets the burst and sounds go off only once. The
// rotor tweens play on the vanes' transforms, so they are killed by handle, apart from those on
// the drone's own transform.
void Drone::Dead() {
  if (isDead) return;
  isDead = true;
  platform::StopAllRoutines(*this);
  tRotationVanes1.Kill();
  tRotationVanes2.Kill();
  Tweens::Kill(transform());  // a dodge, the flight out or the growth
  if (SceneObject* burst = fx.Get()) {
    burst->SetActive(true);
    Destroy(burst, kFxSeconds);
  }
  if (Rigidbody* body = rg.Get()) {
    body->SetDrag(0.0f);
    // A drone destroyed without a knife (a revive) falls all the same.
    body->SetUseGravity(true);
    body->SetConstraints(kConstraintsNone);
  }
  // The whole body goes grey, and the eye's glow goes out.
  if (graphic)
    for (MeshRenderer* renderer : graphic->GetComponentsInChildren<MeshRenderer>()) {
      Material& material = renderer->material();
      material.SetFloat("_Grayscale", kWreckGrey);
      if (material.HasProperty("_EmissionColor")) material.SetColor("_EmissionColor", Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
  if (AudioSource* sound = buzz.Get()) sound->Stop();
  Play("drone_destroy");
  Haptics::Medium();
  // Leaves now rather than in OnDestroy, since the wreck stays in the scene and would go on
  // blocking the waypoint.
  LeaveLists();
}

void Drone::DestroyNear(float radius) {
  // Walks the scene's drones, not `allDrones`, because Dead erases from that list during the loop.
  for (Drone* drone : SceneManager::FindAll<Drone>())
    if (!drone->isDead && drone->DistanceToPlayer() < radius) drone->Dead();
}
