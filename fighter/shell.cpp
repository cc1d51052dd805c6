/*
 * Takes a knife from the hand to its hit and settles what the hit does. Both launches begin with
 * Release; one then pushes the body along a straight line, the other moves the knife along a curve
 * with a tween. Each records knifeDirection, which the wall probes use after the hit. The first
 * accepted contact goes to Hit, which ends the flight, may stick the knife and passes the hit to
 * the target. If a wall lies behind a struck enemy, the physics steps then watch for it to come
 * close enough to nail the enemy there.
 */
#include "fighter/shell.h"

#include <cmath>
#include <memory>

#include "characters/ai.h"
#include "characters/enemy.h"
#include "characters/procedural_ragdoll.h"
#include "characters/ragdoll_movement.h"
#include "core/audio_handler.h"
#include "core/settings.h"
#include "core/user.h"
#include "core/utilities.h"
#include "fighter/fighter.h"
#include "platform/assets/template.h"
#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/scene_object.h"

using namespace platform;
using HyperCasual::Core::Settings;

namespace {

constexpr float kProbeRadius = 0.1f;
// Longer than both nail reaches, so the wall check is armed at the hit while the struck body may
// still have some way to travel.
constexpr float kWallProbeLength = 2.0f;
constexpr float kNailReachClassic = 0.45f;
constexpr float kNailReachBig = 0.65f;
constexpr float kAutoDestroySeconds = 7.0f;
constexpr float kPathSpeed = 10.0f;  ///< units per second along a calculated path
constexpr float kWobbleDegrees = 14.0f;
constexpr float kWobbleSeconds = 0.4f;

void PlaySound(std::string_view key) {
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip(key);
}

/// The look rotation along `direction`, turned `rollDegrees` about its own
/// forward axis.
Quat RolledLook(const Vec3& direction, float rollDegrees) {
  return LookRotation(direction) * AngleAxis(rollDegrees, kVec3Forward);
}

/// The body an object's colliders belong to: its own or the nearest above it.
Rigidbody* BodyOf(const SceneObject& object) { return object.GetComponentInParent<Rigidbody>(true); }

// Sweeps a sphere rather than a thin ray, so a wall just beside the line also counts. A zero
// direction cannot be normalized and is replaced by the world's forward axis. `first` may be null
// when only the yes or no matters.
bool ProbeWall(const Vec3& from, const Vec3& direction, float length, RaycastHit* first) {
  const Vec3 along = glm::length(direction) > 0.0f ? glm::normalize(direction) : kVec3Forward;
  std::vector<RaycastHit> hits = Physics::SphereCastAll(from, kProbeRadius, along, length, Shell::Tuning().wallMask);
  if (hits.empty()) return false;
  if (first) *first = hits.front();
  return true;
}

}  // namespace

void Shell::Reflect(FieldVisitor& v) {
  Field(v, "trail", trail);
  Field(v, "model", model);
  Field(v, "rotateAxis", rotateAxis);
  Field(v, "rg", rg);
}

int Shell::InFlightCount() { return inFlight_; }

// Without a user this returns default settings that live as long as the program, so callers can
// use the reference without a check.
const Settings& Shell::Tuning() {
  static const Settings none;
  return User::instance ? User::instance->tuning() : none;
}

// Both Hit and OnDestroy come here, and flying_ lets only the first of them count down; otherwise
// a knife that struck and was later destroyed would be subtracted twice.
void Shell::LandFlight() {
  if (!flying_) return;
  flying_ = false;
  --inFlight_;
}

void Shell::Release() {
  PlaySound(Random::Global().Range(1, 3) == 1 ? "knife_throw_1" : "knife_throw_2");
  // Leaves the hand with its world pose kept, so later hand movement no longer carries the knife.
  transform().SetParent(nullptr, true);
  Fighter* fighter = User::instance ? User::instance->fighter.Get() : nullptr;
  if (fighter && fighter->shellSpawnPoint) transform().SetPosition(fighter->shellSpawnPoint->transform().position());
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(true);
  RotateKnife();
  if (trail) trail->SetActive(true);
  // The guard keeps inFlight_ at one per flying knife even if Release runs twice.
  if (!flying_) {
    flying_ = true;
    ++inFlight_;
  }
}

void Shell::LaunchShell(Vec3 positionToWorld) {
  Release();
  // Measured only after Release, which may have moved the knife to the spawn point.
  const Vec3 d = positionToWorld - transform().position();
  // A target at the knife's own position gives a zero vector, which cannot be normalized, so the
  // knife's present facing is used.
  const Vec3 direction = glm::length(d) > 0.0f ? glm::normalize(d) : transform().forward();
  transform().SetRotation(RolledLook(direction, 90.0f));
  const float speed = User::instance && User::instance->fighter ? User::instance->fighter->speedShell : 0.0f;
  // As an impulse, the speed gained is speedShell divided by the body's mass: 30 on a mass of 2
  // gives 15 units per second.
  if (rg) rg->AddForce(direction * speed, ForceMode::Impulse);
  EnableAutoDestroy();
  knifeDirection = direction;
}

void Shell::CalculatedLaunch(Enemy& targetEnemy) {
  // What one throw's path needs, shared by the tween's callbacks.
  struct Path {
    float pathLerpValue = 0.0f;
    Vec3 startPosition{0.0f};
    Vec3 middlePoint{0.0f};
    Ref<Enemy> targetEnemy;
    float randomPathAngle = 0.0f;
    Vec3 lastFace{0.0f};  ///< where the face was last seen, should it go
  };
  // The tween's callbacks run long after this function returns, so they share ownership of the
  // path data instead of referring to locals.
  auto path = std::make_shared<Path>();
  path->targetEnemy = targetEnemy;
  // Read again at every tween update, so the end of the curve follows a moving enemy while its
  // start and middle stay fixed. Once the enemy is gone, the last point seen is used.
  auto facePosition = [path]() {
    if (Enemy* target = path->targetEnemy.Get()) path->lastFace = AimPoint(*target);
    return path->lastFace;
  };
  path->lastFace = AimPoint(targetEnemy);

  Release();
  const Vec3 start = transform().position();
  const Vec3 face = facePosition();
  knifeDirection = face - start;

  path->randomPathAngle = static_cast<float>(Random::Global().Range(-90, 90));
  log::Info("{}", path->randomPathAngle);
  path->startPosition = start;
  const float a = glm::radians(path->randomPathAngle);
  // The middle of the straight line, pushed 2 units sideways in the world's x-y plane. An angle of
  // 0 pushes it straight up, 90 gives (-2, 0, 0) and -90 gives (2, 0, 0), so throws arc over or to
  // either side, not below.
  path->middlePoint = (start + face) * 0.5f + 2.0f * Vec3(-std::sin(a), std::cos(a), 0.0f);

  // Based on the straight distance: 15 units take 1.5 seconds, and the slow motion is then due
  // after 0.75.
  const float duration = glm::distance(start, face) / kPathSpeed;
  // Not tied to the knife: the slow motion comes even after the knife struck.
  Tweens::DelayedCall(duration * 0.5f, [] {
    if (User::instance) User::instance->Slowmotion(0.1f, 0.5f, true, 0.0f);
  }, true);

  // The knife may be destroyed while the tween still runs, so the update goes through a Ref
  // instead of `this`.
  Ref<Shell> self(*this);
  calculatedPathTween =
      Tweens::To([path] { return path->pathLerpValue; }, [path](float t) { path->pathLerpValue = t; }, 1.0f, duration)
          .SetEase(Ease::Linear)
          .SetTarget(Id())
          .OnUpdate([self, path, facePosition] {
            Shell* shell = self.Get();
            if (!shell) return;
            const float t = path->pathLerpValue;
            const Vec3 end = facePosition();
            const Vec3 pos = Utilities::GetQuadraticCoordinates(path->startPosition, path->middlePoint, end, t);
            // A point slightly further along the curve gives the direction of travel. If the two
            // coincide, the knife keeps its last rotation.
            const Vec3 ahead = Utilities::GetQuadraticCoordinates(path->startPosition, path->middlePoint, end, t + 0.01f);
            const Vec3 step = ahead - pos;
            if (glm::length(step) > 0.0f)
              shell->transform().SetRotation(RolledLook(glm::normalize(step), path->randomPathAngle + 90.0f));
            shell->transform().SetPosition(pos);
          });
}

// Falls back from face to pelvis to root, so there is a point to aim at whatever parts the enemy
// has.
Vec3 Shell::AimPoint(const Enemy& enemy) {
  if (enemy.face) return enemy.face->transform().position();
  if (enemy.pelvis) return enemy.pelvis->position();
  return enemy.transform().position();
}

// Clears away knives that hit nothing or did not stick; Pierce cancels the timer for those that
// did.
void Shell::EnableAutoDestroy() {
  Ref<SceneObject> self(sceneObject());
  deathTween = Tweens::DelayedCall(kAutoDestroySeconds, [self] {
    if (SceneObject* knife = self.Get()) Destroy(knife);
  }, true).SetTarget(Id());
}

void Shell::RotateKnife() { Spin(model.Get(), rotateAxis.Get()); }

void Shell::Spin(SceneObject* model, Transform* rotateAxis) {
  if (model) {
    model->transform().SetLocalPosition(Vec3(0.0f));
    model->transform().SetLocalRotation(QuatIdentity());
  }
  if (!rotateAxis) return;
  // Despite its name, shellRotateSpeed is used as the seconds for one full turn, so larger values
  // spin slower. Zero or less falls back to 0.12, a little over eight turns per second.
  const float turn = Tuning().shellRotateSpeed;
  Tweens::RotateLocal(*rotateAxis, Vec3(0.0f, -360.0f, 0.0f), turn > 0.0f ? turn : 0.12f, RotateMode::LocalAxisAdd)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
}

void Shell::OnContactEnter(const Contact& contact) {
  // The first accepted contact is final. Contacts on layers outside hitMask do not set the flag,
  // so a knife can brush against those and still hit something later.
  if (isCollision) return;
  SceneObject* other = contact.otherObject();
  if (!other || !Tuning().hitMask.Contains(other->layer())) return;
  Hit(*other);
}

void Shell::Hit(SceneObject& target) {
  isCollision = true;
  LandFlight();
  // Must stop before the knife is attached, or the next path update would pull it back onto the
  // curve.
  if (calculatedPathTween) calculatedPathTween.Kill();
  const int layer = target.layer();
  if (layer == 9 || layer == 10) PlaySound("hit_platform");
  // Only arms the check; the nailing itself waits in CheckCollisionWall until the wall is within
  // reach.
  if (DetectedHitWall()) {
    if (Enemy* struck = target.GetComponentInParent<Enemy>(true)) {
      enemy = struck;
      hitPart = BodyOf(target);
      checkWall = true;
    }
  }
  if (magicFire) magicFire->Stop(true);
  // Done before TakeHit, so the target receives a knife that is already attached. Pierce also
  // empties rg, which makes the gravity step at the end skip a stuck knife.
  if (Tuning().pierceMask.Contains(layer)) Pierce(target.transform());
  if (IDamageable* damageable = target.GetComponentInParent<IDamageable>(true))
    damageable->TakeHit(target.transform(), *this);
  // A knife that did not stick drops: it flew without gravity to fly true.
  if (Rigidbody* body = rg.Get()) body->SetUseGravity(true);
}

void Shell::Pierce(Transform& target) {
  if (deathTween) deathTween.Kill();
  transform().SetParent(&target, true);
  if (rotateAxis) {
    // The spin loops forever and would overwrite the reset rotation, so it is killed first.
    Tweens::Kill(rotateAxis->Id());
    rotateAxis->SetLocalRotation(QuatIdentity());
  }
  if (trail) trail->SetActive(false);
  if (Rigidbody* body = rg.Get()) {
    body->SetVelocity(Vec3(0.0f));
    // Held still until the component goes at the end of the frame.
    body->SetKinematic(true);
    Destroy(body);
  }
  // Spent: a collider left on would shove what the knife is stuck in and
  // then join that body's shape.
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
  rg.Reset();
  if (model) {
    model->transform().SetLocalPosition(Vec3(0.0f));
    model->transform().SetLocalRotation(QuatIdentity());
    // The grip quivers as the blade bites, and settles straight.
    Tweens::PunchRotation(model->transform(), Vec3(kWobbleDegrees, 0.0f, 0.0f), kWobbleSeconds, 8);
  }
}

bool Shell::DetectedHitWall() const {
  return ProbeWall(transform().position(), knifeDirection, kWallProbeLength, nullptr);
}

void Shell::OnPhysicsStep() {
  if (checkWall) CheckCollisionWall();
}

// Runs at each physics step once armed, as the stuck knife travels with the struck body and the
// wall may come within reach only later.
void Shell::CheckCollisionWall() {
  Enemy* nailed = enemy.Get();
  Rigidbody* part = hitPart.Get();
  // Objects already marked for destruction count as gone, so no joint is added to a body about to
  // vanish.
  if (!nailed || !part || nailed->IsBeingDestroyed() || part->IsBeingDestroyed()) {
    checkWall = false;  // nothing left to nail
    return;
  }
  // The flag belongs to the enemy, so several knives in one body nail it only once.
  if (nailed->isNail) return;
  // A wall found 0.6 units along the sweep nails a big enemy (0.65) but not another type (0.45).
  const float reach = nailed->enemyType == Enemy::EnemyType::big ? kNailReachBig : kNailReachClassic;
  RaycastHit wall;
  if (!ProbeWall(transform().position(), knifeDirection, reach, &wall)) return;

  nailed->isNail = true;
  nailed->TakeDamage(3, true, false);
  // The segments are freed and the limb, balance and AI components switched off, so they no longer
  // work against the hinge that is to hold the body.
  for (const Ref<Rigidbody>& segment : nailed->rgSegments)
    if (segment) segment->SetConstraints(kConstraintsNone);
  if (auto* limbs = nailed->GetComponentInChildren<RagdollMovement>(true)) limbs->SetEnabled(false);
  if (auto* balance = nailed->GetComponentInChildren<ProceduralRagdoll>(true)) balance->SetEnabled(false);
  if (AI* driver = nailed->GetComponent<AI>()) driver->SetEnabled(false);
  auto& hinge = part->sceneObject().AddComponent<HingeJoint>();
  SceneObject* wallObject = wall.collider ? &wall.collider->sceneObject() : nullptr;
  hinge.SetConnectedBody(wallObject ? BodyOf(*wallObject) : nullptr);
  // Has to follow the loop over rgSegments, which would clear this constraint again if the struck
  // part is one of them.
  part->SetConstraints(kFreezeRotation);
}

void Shell::EnableMagicFire() {
  const AssetRef<Template>& fire = Tuning().BoosterOnlyHeadshotsFire;
  if (!fire) {
    log::Error("The tuning asset has no BoosterOnlyHeadshotsFire template: the knife gets no magic fire");
    return;
  }
  // Looked up before the fire is instantiated under the knife, so a renderer inside the fire
  // cannot be mistaken for the knife's own. A skinned mesh is sought only when there is no plain
  // one.
  MeshRenderer* mesh = GetComponentInChildren<MeshRenderer>(true);
  SkinnedMeshRenderer* skinned = mesh ? nullptr : GetComponentInChildren<SkinnedMeshRenderer>(true);
  SceneObject* clone = Instantiate(fire, &transform());
  if (!clone) return;
  magicFire = clone->GetComponent<ParticleSystem>();
  // Only the fire's root and its first child are shaped to the knife; emitters elsewhere in the
  // template keep their own shape.
  ParticleSystem* emitters[2] = {magicFire.Get(), nullptr};
  if (!clone->children().empty()) emitters[1] = clone->children().front()->GetComponent<ParticleSystem>();
  for (ParticleSystem* emitter : emitters) {
    if (!emitter) continue;
    if (mesh) {
      emitter->shape.shapeType = ParticleSystem::ShapeType::MeshRenderer;
      emitter->shape.meshRenderer = mesh;
    } else {
      emitter->shape.shapeType = ParticleSystem::ShapeType::SkinnedMeshRenderer;
      emitter->shape.skinnedMeshRenderer = skinned;
    }
  }
}

void Shell::StopMagicFire() {
  if (ParticleSystem* fire = magicFire.Get()) fire->Stop();
}

// A knife destroyed in mid-air must still leave the in-flight count. The endless spin is filed
// under rotateAxis, not under the knife, so it needs its own kill.
void Shell::OnDestroy() {
  LandFlight();
  if (deathTween) deathTween.Kill();
  if (rotateAxis) Tweens::Kill(rotateAxis->Id());
}
