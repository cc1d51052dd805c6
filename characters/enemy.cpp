/*
 * Takes a ragdoll enemy from standing through knock-downs to a corpse, steered by the shared flags
 * knockDown, isAttacking, dormant and dead. SetRgSettings has to run before the first hit: it
 * sizes rgRotateValue to match rgSegments index for index, and TakeDamage only overwrites entries
 * that exist. Knife hits, falls and shakes all pass through TakeDamage, which loosens the body,
 * stops its routines and then either calls Dead or starts WakeUp, whose last step starts
 * BalanceRg. InstantDead is a separate way out that hides the object at once. CheckGround
 * refreshes isGround, which WakeUp and the dormancy test read.
 */
#include "characters/enemy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/ai.h"
#include "characters/condition.h"
#include "characters/knife_push.h"
#include "characters/procedural_ragdoll.h"
#include "characters/ragdoll_movement.h"
#include "core/audio_handler.h"
#include "core/settings.h"
#include "core/user.h"
#include "fighter/fighter.h"
#include "fighter/dynamite_shell.h"
#include "fighter/freeze_shell.h"
#include "fighter/lighting_shell.h"
#include "fighter/shell.h"
#include "fighter/thanos_shell.h"
#include "platform/assets/template.h"
#include "platform/haptics/haptics.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "stages/level.h"
#include "stages/waypoint.h"

using namespace platform;
using HyperCasual::Core::LocationType;
using HyperCasual::Core::Settings;

namespace {

constexpr float kFailRemoveSeconds = 10.0f;
// Multiplies the horizontal knife direction to give a velocity change, so the body's mass plays no
// part.
constexpr float kWallPush = 30.0f;
constexpr float kKnockedDrag = 0.2f;
/// Extra downward force (newtons) on the pelvis of a standing enemy in the air.
constexpr float kAirPull = 600.0f;
constexpr float kFloorProbe = 10.0f;

// Null while there is no User; the callers then keep their old values or skip the step.
const Settings* Tuning() { return User::instance ? &User::instance->tuning() : nullptr; }

}  // namespace

void Enemy::EnemyMaterials::Reflect(FieldVisitor& v) {
  Field(v, "defaultFace", defaultFace);
  Field(v, "knockFace", knockFace);
  Field(v, "deadFace", deadFace);
  Field(v, "onDeadChangeMaterial", onDeadChangeMaterial);
  Field(v, "dead", dead);
}

// Visits the references and tuning values only; running state such as knockDown, dormant or the
// stored pose is left out.
void Enemy::Reflect(FieldVisitor& v) {
  Player::Reflect(v);
  Field(v, "enemyType", enemyType);
  Field(v, "mesh", mesh);
  Field(v, "face", face);
  Field(v, "checkGround", checkGround);
  Field(v, "skelet", skelet);
  Field(v, "pelvis", pelvis);
  Field(v, "weapon", weapon);
  Field(v, "rgSegments", rgSegments);
  Field(v, "enemyMaterials", enemyMaterials);
  Field(v, "condition", condition);
  Field(v, "proceduralRagdoll", proceduralRagdoll);
  Field(v, "ragdollMovement", ragdollMovement);
  Field(v, "aiScript", aiScript);
  Field(v, "HP", HP);
  Field(v, "drag", drag);
}

// --- set-up -----------------------------------------------------------------------

void Enemy::SetRgSettings() {
  rgRotateValue.clear();
  for (const Ref<Rigidbody>& segment : rgSegments) {
    Rigidbody* body = segment.Get();
    // An empty segment still gets an entry, the identity, so that index i means the same part in
    // both lists.
    rgRotateValue.push_back(body ? body->transform().rotation() : QuatIdentity());
    if (!body) continue;
    body->SetConstraints(kFreezeRotation);
    body->SetDrag(static_cast<float>(drag));
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  }
  // The parts of one body never push each other apart (jointed ones skip
  // anyway), so the body keeps its shape and the step has less to do.
  if (Rigidbody* hip = pelvis.Get()) Physics::IgnoreCollisions(hip->sceneObject().GetComponentsInChildren<Collider>(true));
}

void Enemy::SetMoveSettings() {
  if (const Settings* tuning = Tuning()) {
    currentSpeed = tuning->speedRgEnemy;
    speedEnemyMove = tuning->speedEnemyMove;
  }
}

// When the ray meets no floor within its length, highMainFloor keeps its previous value, and the
// fall test in CheckGround measures from that.
void Enemy::GetGroundPosition() {
  if (!pelvis) return;
  RaycastHit hit;
  if (Physics::Raycast(pelvis->position(), -kVec3Up, &hit, kFloorProbe, LayerMask::Of(NameToLayer("Floor"))))
    highMainFloor = hit.point.y;
}

float Enemy::DistanceToPlayer() const {
  const Player* player = User::instance ? User::instance->player.Get() : nullptr;
  // Infinity fails the isfinite test in UpdateDormancy, so an enemy with nobody to measure against
  // stays awake.
  if (!player || !pelvis) return std::numeric_limits<float>::infinity();
  return glm::distance(player->transform().position(), pelvis->position());
}

// --- dormancy ------------------------------------------------------------------------

void Enemy::UpdateDormancy(float chaseRadius) {
  if (dead) {
    SettleCorpse();
    return;
  }
  // With a chase radius of 10 m the enemy may fall dormant beyond 15 m. The distance is only one
  // condition: a knocked-down, attacking or airborne enemy has to keep simulating.
  const float d = DistanceToPlayer();
  const bool idle =
      !dead && !knockDown && !isAttacking && isGround && std::isfinite(d) && d > chaseRadius + kDormantMargin;
  auto anyPart = [this](auto&& test) {
    return std::any_of(rgSegments.begin(), rgSegments.end(), [&](const Ref<Rigidbody>& s) { return s && test(*s); });
  };
  if (dormant) {
    // The parts were all put to sleep together, so a single one found awake means something
    // outside touched the body. Lift and gait have to come back with it, or it would sag without
    // support.
    if (!idle || anyPart([](const Rigidbody& b) { return !b.IsSleeping(); })) Rouse();
    return;
  }
  if (!idle || rgSegments.empty()) return;
  // Both sides are squared, which saves a root: 0.01 stands for 0.1 m/s. One faster part keeps the
  // whole body awake.
  if (anyPart([](const Rigidbody& b) { return glm::dot(b.velocity(), b.velocity()) > kDormantRestSpeed; })) return;
  dormant = true;
  for (const Ref<Rigidbody>& segment : rgSegments)
    if (segment) segment->Sleep();
  // Lift and gait are switched off along with the parts, since forces from them would wake the
  // bodies again.
  if (ProceduralRagdoll* lift = proceduralRagdoll.Get()) lift->SetEnabled(false);
  if (RagdollMovement* movement = ragdollMovement.Get()) movement->SetEnabled(false);
}

void Enemy::SettleCorpse() {
  // A body afloat (no gravity: the Moon) drifts on as it was sent.
  Rigidbody* hip = pelvis.Get();
  if (!hip || !hip->useGravity() || rgSegments.empty()) return;
  // Ragdoll joints twitch a resting body now and then: such twitches do not
  // count as moving, and the body is put to sleep at a calm moment.
  bool asleep = true, calm = true, settled = true;
  // Two limits on squared speed are tested: 0.04 (0.2 m/s) still counts as lying still, while the
  // stricter 0.01 (0.1 m/s) marks a moment calm enough for sleep.
  for (const Ref<Rigidbody>& segment : rgSegments) {
    if (!segment) continue;
    asleep = asleep && segment->IsSleeping();
    const float speed = glm::dot(segment->velocity(), segment->velocity());
    calm = calm && speed <= kDormantRestSpeed;
    settled = settled && speed <= kSettleTwitchSpeed;
  }
  // A body already asleep needs no timer, and one that really moves has to start its rest over.
  if (asleep || !settled) {
    corpseRestSeconds = 0.0f;
    return;
  }
  corpseRestSeconds += Time::fixedDeltaTime();
  // If the time is up but a joint is twitching, the timer is kept, so the next calm step puts the
  // body to sleep. With steps of 0.02 s the limit is passed at the 13th (0.26 s).
  if (corpseRestSeconds < kSettleSeconds || !calm) return;
  corpseRestSeconds = 0.0f;
  for (const Ref<Rigidbody>& segment : rgSegments)
    if (segment) segment->Sleep();
}

void Enemy::Rouse() {
  if (!dormant) return;
  dormant = false;
  for (const Ref<Rigidbody>& segment : rgSegments)
    if (segment) segment->WakeUp();
  // InstantDead can leave an enemy both dead and dormant; its parts may wake, but lift and gait
  // stay off.
  if (dead) return;
  if (ProceduralRagdoll* lift = proceduralRagdoll.Get()) lift->SetEnabled(true);
  if (RagdollMovement* movement = ragdollMovement.Get()) movement->SetEnabled(true);
}

// --- hits and damage ----------------------------------------------------------------

void Enemy::TakeHit(Transform& targetHit, Shell& shell) {
  if (!dead) {
    const int n = Random::Global().Range(1, 6);
    if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("hit_enemy_" + std::to_string(n));
  }
  // The layer of the struck part alone decides: on the default 4 hit points one head hit kills,
  // while other parts need four hits.
  const bool head = targetHit.sceneObject().layer() == layers::kEnemyHead;
  if (head && User::instance) User::instance->Slowmotion(0.1f, 0.5f, true, 0.0f);
  // Damage comes before the push, because TakeDamage frees the rotations and lowers the drag.
  // Pushed first, the parts would still be held stiff.
  TakeDamage(head ? 4.0f : 1.0f, false, false);
  const Vec3 k = shell.knifeDirection;
  knife_push::Push(targetHit, k, Shell::Tuning().enemyForce);

  const std::vector<AssetRef<Template>>& particles = Shell::Tuning().hitParticles;
  // Read after the damage, so the killing hit already shows the effect at index 2, as later hits
  // on the corpse do.
  const std::size_t which = dead ? 2u : static_cast<std::size_t>(Random::Global().Range(0, 2));
  if (which < particles.size() && particles[which])
    Instantiate(particles[which], shell.transform().position(), QuatIdentity());

  if (shell.checkWall) {
    log::Info("force enemy to wall");
    Enemy* owner = targetHit.sceneObject().GetComponentInParent<Enemy>(true);
    // The vertical part is dropped to drive the body sideways: a direction of (0.6, 0.5, 0.8)
    // gives (18, 0, 24).
    if (owner && owner->pelvis) owner->pelvis->AddForce(Vec3(k.x, 0.0f, k.z) * kWallPush, ForceMode::VelocityChange);
  }
}

void Enemy::TakeHitBuster(Transform&, SceneObject& shellObj, IShell& shell) {
  Condition* state = condition.Get();
  if (!state) return;
  // The concrete type of the projectile picks the condition; a type not listed here starts none.
  // Only dynamite needs the projectile's object, as the place the blast comes from.
  if (dynamic_cast<FreezeShell*>(&shell)) state->Freeze(*this);
  else if (dynamic_cast<LightingShell*>(&shell)) state->Shocked(*this);
  else if (dynamic_cast<DynamiteShell*>(&shell)) state->Dynamite(*this, shellObj);
  else if (dynamic_cast<ThanosShell*>(&shell)) state->Thanos(*this);
}

void Enemy::TakeDamage(float damage, bool oneShot, bool isFail) {
  // Has to come first: it turns the lift and gait of a dormant enemy back on, and the lines below
  // then put them in their knocked-down state.
  Rouse();
  // The pose is stored only on the step from standing to lying. A second hit on a fallen enemy
  // would otherwise save the lying pose, and BalanceRg would turn the parts back to that.
  if (!knockDown) {
    for (std::size_t i = 0; i < rgSegments.size(); ++i) {
      Rigidbody* body = rgSegments[i].Get();
      if (!body) continue;
      if (i < rgRotateValue.size()) rgRotateValue[i] = body->transform().rotation();
      // BalanceRg clears knockDown while its turning tweens still run, so a hit just after the
      // get-up has to stop them or they would fight the fall.
      Tweens::Kill(body->transform().Id());
    }
  }
  knockDown = true;
  // Also ends a running BalanceRg, for which no handle is kept.
  platform::StopAllRoutines(*this);
  for (const Ref<Rigidbody>& segment : rgSegments) {
    if (!segment) continue;
    segment->SetConstraints(kConstraintsNone);
    segment->SetDrag(kKnockedDrag);
  }
  StopRoutine(attackCoroutine);
  // The cancelled KillPlayer never reaches its own StopAttack. Without this call isAttacking would
  // stay set and Attack would refuse from then on.
  StopAttack();
  if (RagdollMovement* movement = ragdollMovement.Get()) movement->SetMovementState(false);
  if (ProceduralRagdoll* lift = proceduralRagdoll.Get()) lift->balance = false;
  HP = oneShot ? 0.0f : HP - damage;
  // A corpse is still loosened above, so later hits can move it, but it changes no face and starts
  // no get-up.
  if (dead) return;
  SetFace(enemyMaterials.knockFace);
  if (HP <= 0.0f) {
    Haptics::Medium();
    Dead();
    if (isFail) {
      Destroy(&sceneObject(), kFailRemoveSeconds);
      // Keeps CheckGround from reporting the same fall again during the seconds before the object
      // goes.
      failEnemy = true;
    }
    return;
  }
  Haptics::Light();
  StopRoutine(WakingUpCoroutine);
  WakingUpCoroutine = StartRoutine(*this, WakeUp(kWakeUpSeconds));
}

void Enemy::SetFace(const AssetRef<Material>& material) {
  if (face && material) face->SetSharedMaterial(material.shared());
}

// --- getting up -----------------------------------------------------------------------

Routine Enemy::WakeUp(float time) {
  // The waits add up to the shortest get-up: 0.8 + 1.3 + 1.0 here and 0.3 + 0.1 in BalanceRg make
  // 3.5 s. The first one gives a body thrown upwards time to leave the ground before isGround is
  // asked.
  co_await Wait(0.8f);
  co_await Until([this] { return isGround; });
  co_await Wait(time);
  for (const Ref<Rigidbody>& segment : rgSegments)
    if (segment) segment->SetDrag(static_cast<float>(drag));
  if (ProceduralRagdoll* lift = proceduralRagdoll.Get()) lift->balance = true;
  if (Condition* state = condition.Get()) state->isFly = false;
  SetFace(enemyMaterials.defaultFace);
  co_await Wait(1.0f);
  StartRoutine(*this, BalanceRg());
}

Routine Enemy::BalanceRg() {
  if (dead) co_return;
  co_await Wait(0.3f);
  for (std::size_t i = 0; i < rgSegments.size(); ++i) {
    Rigidbody* body = rgSegments[i].Get();
    if (!body) continue;
    // The constraint stops physics from turning the part, while the tween sets the rotation on the
    // transform itself.
    body->SetConstraints(kFreezeRotation);
    if (i < rgRotateValue.size()) Tweens::Rotate(body->transform(), rgRotateValue[i], 0.3f).SetEase(Ease::Linear);
  }
  co_await Wait(0.1f);
  // The root goes under the pelvis; the ragdoll below it stays where it is.
  if (Rigidbody* root = rg.Get(); root && pelvis) {
    // Moving the root carries its children along, so the hip's world placement is saved first and
    // written back after. With the root at (0, 1, 0) and the hip at (3, 0.4, 2), the root goes to
    // (3, 1, 2), keeping its own height, and the hip does not move.
    Transform& hip = pelvis->transform();
    const Vec3 hipPosition = hip.position();
    const Quat hipRotation = hip.rotation();
    const Vec3 at = root->transform().position();
    root->transform().SetPosition(Vec3(hipPosition.x, at.y, hipPosition.z));
    hip.SetPositionAndRotation(hipPosition, hipRotation);
  }
  // Attacks, dormancy and the extra air pull are allowed again from here, about 0.2 s before the
  // tweens finish.
  knockDown = false;
}

// --- attack -----------------------------------------------------------------------------

void Enemy::Attack() {
  if (isAttacking || knockDown || Cutscene) return;
  isAttacking = true;
  if (RagdollMovement* movement = ragdollMovement.Get()) movement->isAttack = true;
  if (pelvis) pelvis->SetVelocity(kVec3Zero);
  attackCoroutine = StartRoutine(*this, KillPlayer(kAttackSeconds));
}

Routine Enemy::KillPlayer(float time) {
  co_await Wait(time);
  // Cutscene is asked again, since one may have begun after the attack started.
  if (!Cutscene && User::instance)
    if (Fighter* fighter = User::instance->fighter.Get()) fighter->GetKilled();
  StopAttack();
}

// Resets the state only; stopping the attack routine is left to the caller, because KillPlayer
// itself ends with this call.
void Enemy::StopAttack() {
  isAttacking = false;
  if (RagdollMovement* movement = ragdollMovement.Get()) {
    movement->isAttack = false;
    movement->ResetAttackHand();
  }
}

// --- ground -------------------------------------------------------------------------------

void Enemy::CheckGround() {
  if (!pelvis) return;
  if (pelvis->position().y < kRemoveHeight) Destroy(&sceneObject());
  const Settings* tuning = Tuning();
  // Without a ray origin or tuning, isGround keeps its last value.
  if (checkGround && tuning) isGround = GroundBelow(checkGround->position(), tuning->rangeCheckGround, tuning->groundMask);
  // With oneShot set the amount does not matter: the hit points go straight to zero.
  if (isGround && condition && condition->isFly) TakeDamage(10.0f, true, false);
  // With the floor measured at 2.0 the enemy dies once its pelvis is below 1.1.
  if (pelvis->position().y < highMainFloor - kFallDepth && !failEnemy) TakeDamage(0.0f, true, true);
  if (!isGround && !knockDown) pelvis->AddForce(Vec3(0.0f, -kAirPull, 0.0f), ForceMode::Force);
}

bool Enemy::GroundBelow(const Vec3& origin, float range, LayerMask mask) {
  if (lastGround_) {
    // The caller only asks whether there is ground, so another floor sliding in between would not
    // change a remembered yes. The comparisons are exact: the slightest move of origin or floor
    // leads to a new cast.
    const GroundHit& last = *lastGround_;
    const Collider* floor = last.floor.Get();
    // Nothing that decides the ray moved: it would meet the same floor again.
    if (floor && floor->isActiveAndEnabled() && mask.Contains(floor->sceneObject().layer()) &&
        last.origin == origin && last.range == range && last.mask == mask &&
        floor->transform().ChangeStamp() == last.floorStamp)
      return true;
    lastGround_.reset();
  }
  RaycastHit hit;
  // A miss is not remembered, so an enemy in the air casts at every call and notices the ground as
  // soon as it is in range.
  if (!Physics::Raycast(origin, -kVec3Up, &hit, range, mask)) return false;
  if (Collider* floor = hit.collider.Get())
    lastGround_ = GroundHit{origin, range, mask, Ref<Collider>(floor), floor->transform().ChangeStamp()};
  return true;
}

void Enemy::TimerTakeDamage(float time) {
  const Settings* tuning = Tuning();
  if (!pelvis || !tuning) return;
  // Floor found even once sets the timer back to zero, so only an unbroken stretch counts. With a
  // limit of 3 s, two gaps of 2 s do no damage.
  if (Physics::Raycast(pelvis->position(), -kVec3Up, nullptr, tuning->rangeCheckGround,
                       LayerMask::Of(NameToLayer("Floor"))))
    timerTakeDamage = 0.0f;
  else
    timerTakeDamage += Time::deltaTime();
  if (timerTakeDamage >= time) {
    TakeDamage(1.0f, false, false);
    timerTakeDamage = 0.0f;
  }
}

// --- death --------------------------------------------------------------------------------

void Enemy::Dead() {
  if (dead) return;
  // On the Moon the corpse floats, and SettleCorpse leaves it alone because it tests the pelvis
  // for gravity.
  if (Level::instance && Level::instance->locationType == LocationType::Moon) SetRgGravity(false);
  dead = true;
  if (RagdollMovement* movement = ragdollMovement.Get()) {
    movement->isAttack = false;
    movement->SetEnabled(false);
  }
  if (ProceduralRagdoll* lift = proceduralRagdoll.Get()) lift->SetEnabled(false);
  if (face) {
    // The dead face goes on before the tint, so that the grey lands on the material it will keep.
    SetFace(enemyMaterials.deadFace);
    face->material().SetColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
  }
  // A shocked body keeps the look it has and is only greyed, even when a death material is set.
  const bool shocked = condition && condition->typeCondition == Condition::TypeCondition::Shocked;
  for (const Ref<MeshRenderer>& renderer : mesh) {
    if (!renderer) continue;
    if (enemyMaterials.onDeadChangeMaterial && !shocked && enemyMaterials.dead)
      renderer->SetSharedMaterial(enemyMaterials.dead.shared());
    else
      renderer->material().SetFloat("_Grayscale", 3.0f);
  }
  LeaveWaypoints();
  if (Level* level = Level::instance) {
    level->CountEnemyKill();
    level->RemoveEnemyData(*this);
  }
  // Nothing timed, such as a get-up or an attack, may go on after death.
  platform::StopAllRoutines(*this);
}

void Enemy::LeaveWaypoints() {
  // The collider on the enemy's own object is the one the waypoints hold.
  const Collider* root = sceneObject().GetComponent<Collider>();
  if (!root) return;
  for (const Ref<SceneObject>& point : waypoints) {
    Waypoint* waypoint = point ? point->GetComponent<Waypoint>() : nullptr;
    if (!waypoint) continue;
    std::erase_if(waypoint->enemiesList, [root](const Ref<Collider>& c) { return c == root; });
  }
}

void Enemy::InstantDead(float clearDataDelay) {
  // Remembered before the flag is set, so an enemy that Dead has already counted is not counted
  // twice.
  const bool wasDead = dead;
  dead = true;
  if (RagdollMovement* movement = ragdollMovement.Get()) {
    movement->isAttack = false;
    movement->SetEnabled(false);
  }
  if (ProceduralRagdoll* lift = proceduralRagdoll.Get()) lift->SetEnabled(false);
  if (!wasDead && Level::instance) Level::instance->CountEnemyKill();
  platform::StopAllRoutines(*this);
  sceneObject().SetActive(false);
  // A routine of this object would never run now that it is inactive: the
  // clean-up is a delayed call of its own.
  Ref<Enemy> self(this);
  Tweens::DelayedCall(clearDataDelay, [self] {
    // The enemy may have been destroyed during the delay; the handle then yields null and there is
    // nothing left to clear.
    Enemy* enemy = self.Get();
    if (!enemy) return;
    enemy->LeaveWaypoints();
    if (Level* level = Level::instance) level->RemoveEnemyData(*enemy);
    Destroy(&enemy->sceneObject());
  });
}

// --- other operations -------------------------------------------------------------------

void Enemy::ShakeRagdoll(float damage) {
  // Frees the parts first, so the random speeds below (1 to 1.5 upwards, up to 2 sideways) scatter
  // loose limbs. Each part draws its own.
  TakeDamage(damage, false, false);
  Random& random = Random::Global();
  for (const Ref<Rigidbody>& segment : rgSegments) {
    if (!segment) continue;
    const Vec3 v(random.Range(-2.0f, 2.0f), random.Range(1.0f, 1.5f), random.Range(-2.0f, 2.0f));
    segment->AddForce(v, ForceMode::VelocityChange);
  }
}

// The head gets the same layer as the rest, so TakeHit no longer tells it apart unless the value
// is the head layer.
void Enemy::SetLayer(int value) {
  for (const Ref<Rigidbody>& segment : rgSegments)
    if (segment) segment->sceneObject().SetLayer(value);
}

void Enemy::SetRgGravity(bool state) {
  for (const Ref<Rigidbody>& segment : rgSegments)
    if (segment) segment->SetUseGravity(state);
}

void Enemy::DropBat() {
  Transform* bat = weapon.Get();
  if (!bat) return;
  // Detached before the colliders are gathered, so the search below the pelvis finds body parts
  // and not the bat itself.
  bat->SetParent(nullptr, true);
  // Dropped, it lands on its former holder as on anything else.
  if (Rigidbody* hip = pelvis.Get()) {
    for (Collider* part : hip->sceneObject().GetComponentsInChildren<Collider>(true))
      for (Collider* c : bat->sceneObject().GetComponentsInChildren<Collider>(true)) Physics::IgnoreCollision(*c, *part, false);
  }
  // An existing body is reused, so a repeated call adds no second one.
  if (!bat->sceneObject().GetComponent<Rigidbody>()) bat->sceneObject().AddComponent<Rigidbody>();
}
