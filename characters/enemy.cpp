#include "characters/enemy.h"

#include <algorithm>

#include "core/audio_handler.h"
#include "core/settings.h"
#include "core/user.h"
#include "fighter/shell.h"
#include "platform/assets/template.h"
#include "platform/haptics/haptics.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "stages/level.h"
#include "stages/waypoint.h"

using namespace platform;
using HyperCasual::Core::LocationType;
using HyperCasual::Core::Settings;

namespace {

/// The stand-in body is one rigid body where a ragdoll has a dozen parts: a
/// push meant for one part moves the whole body by this share of it.
constexpr float kStandInPushShare = 0.2f;
/// Turn (radians per second) that tips a dead body over backwards.
constexpr float kFallTurn = 2.5f;
constexpr float kFailRemoveSeconds = 10.0f;
constexpr float kWallPush = 30.0f;

}  // namespace

void Enemy::Reflect(FieldVisitor& v) {
  Player::Reflect(v);
  Field(v, "enemyType", enemyType);
  Field(v, "face", face);
  Field(v, "pelvis", pelvis);
  Field(v, "rgSegments", rgSegments);
  Field(v, "HP", HP);
}

void Enemy::TakeHit(Transform& targetHit, Shell& shell) {
  if (!dead) {
    const int n = Random::Global().Range(1, 6);
    if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("hit_enemy_" + std::to_string(n));
  }
  const Settings::EnemyForce& force = Shell::Tuning().enemyForce;
  float damage = 1.0f, up = 0.0f, factor = 0.0f;
  switch (targetHit.sceneObject().layer()) {
    case layers::kEnemyHead:
      damage = 4.0f, up = force.headForceUp, factor = force.headForce;
      if (User::instance) User::instance->Slowmotion(0.1f, 0.5f, true, 0.0f);
      break;
    case layers::kEnemyBody: up = force.bodyForceUp, factor = force.bodyForce; break;
    case layers::kEnemyLimb: factor = force.otherBodyForce; break;
    default: break;
  }
  TakeDamage(damage, false, false);

  const Vec3 k = shell.knifeDirection;
  if (Rigidbody* body = targetHit.sceneObject().GetComponentInParent<Rigidbody>(true))
    body->AddForce(Vec3(k.x, up, k.z) * factor * kStandInPushShare, ForceMode::VelocityChange);

  const std::vector<AssetRef<Template>>& particles = Shell::Tuning().hitParticles;
  const std::size_t which = dead ? 2u : static_cast<std::size_t>(Random::Global().Range(0, 2));
  if (which < particles.size() && particles[which])
    Instantiate(particles[which], shell.transform().position(), QuatIdentity());

  if (shell.checkWall) {
    log::Info("force enemy to wall");
    Enemy* owner = targetHit.sceneObject().GetComponentInParent<Enemy>(true);
    if (owner && owner->pelvis)
      owner->pelvis->AddForce(Vec3(k.x, 0.0f, k.z) * kWallPush * kStandInPushShare, ForceMode::VelocityChange);
  }
}

void Enemy::TakeHitBuster(Transform&, SceneObject& shellObj, IShell&) {
  log::Info("Enemy {} ignores the booster projectile {}: it has no status conditions yet", sceneObject().name(),
            shellObj.name());
}

void Enemy::TakeDamage(float damage, bool oneShot, bool isFail) {
  StopAllRoutines();
  // Held in place until the first blow; from then on physics moves it.
  for (const Ref<Rigidbody>& segment : rgSegments)
    if (segment) segment->SetKinematic(false);
  HP = oneShot ? 0.0f : HP - damage;
  if (dead) return;
  if (HP > 0.0f) {
    Haptics::Light();
    return;
  }
  Haptics::Medium();
  Dead();
  if (isFail) {
    Destroy(&sceneObject(), kFailRemoveSeconds);
    failEnemy = true;
  }
}

void Enemy::Dead() {
  if (dead) return;
  const bool floats = Level::instance && Level::instance->locationType == LocationType::Moon;
  dead = true;
  // No ragdoll yet: the body loses its upright hold and tips over backwards.
  const Vec3 back = -transform().forward();
  for (const Ref<Rigidbody>& segment : rgSegments) {
    Rigidbody* body = segment.Get();
    if (!body) continue;
    if (floats) body->SetUseGravity(false);
    body->SetKinematic(false);
    body->SetConstraints(kConstraintsNone);
    body->AddTorque(glm::cross(kVec3Up, back) * kFallTurn, ForceMode::VelocityChange);
  }
  if (face) face->material().SetColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
  // The collider on the enemy's own object is the one the waypoints hold.
  if (Collider* root = sceneObject().GetComponent<Collider>()) {
    for (const Ref<SceneObject>& point : waypoints) {
      Waypoint* waypoint = point ? point->GetComponent<Waypoint>() : nullptr;
      if (!waypoint) continue;
      std::erase_if(waypoint->enemiesList, [root](const Ref<Collider>& c) { return c == root; });
    }
  }
  if (Level* level = Level::instance) {
    level->CountEnemyKill();
    level->RemoveEnemyData(*this);
  }
  StopAllRoutines();
}
