/*
 * Steers one enemy at the player: OnPhysicsStep picks chasing, standing or attacking by distance,
 * Chase sets the walk direction, turns the pelvis and pulls it along, and Enemy::Movement is
 * called afterwards. The two classes share state through the enemy's moveDirection and
 * speedEnemyMove. Without an Enemy on the same object the callbacks do nothing.
 */
#include "characters/ai.h"

#include "characters/ragdoll_movement.h"
#include "core/settings.h"
#include "core/user.h"
#include "core/utilities.h"
#include "platform/math/functions.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"

using namespace platform;

void AI::OnCreate() {
  host = GetComponent<Enemy>();
  if (Enemy* enemy = host.Get()) enemy->SetRgSettings();
}

void AI::OnStart() {
  Enemy* enemy = host.Get();
  if (!enemy) return;
  enemy->SetMoveSettings();
  if (RagdollMovement* movement = enemy->ragdollMovement.Get()) movement->SaveCurrentRotation();
  enemy->GetGroundPosition();
}

void AI::OnPhysicsStep() {
  Enemy* enemy = host.Get();
  if (!enemy) return;
  enemy->UpdateDormancy(distanceFindPlayer);
  User* user = User::instance;
  if (user && user->gameIsRunning && !isStatic) {
    const float d = enemy->DistanceToPlayer();
    // Both limits are strict: with a radius of 15 m, an enemy at 14.9 m walks, one at 15 m stands,
    // and one at exactly 2 m neither walks nor attacks.
    const bool chasing = d < distanceFindPlayer && d > Enemy::kAttackDistance && !enemy->knockDown && !enemy->Cutscene;
    if (chasing) {
      Chase(*enemy);
    } else {
      enemy->moveDirection = kVec3Zero;
      if (RagdollMovement* movement = enemy->ragdollMovement.Get(); movement && movement->MovementState())
        movement->SetMovementState(false);
    }
    if (enemy->DistanceToPlayer() < Enemy::kAttackDistance) enemy->Attack();
  }
  const float pull = user ? user->tuning().speedEnemyMove : 0.0f;
  // Chase has already run in this step, so its pull uses the value stored here one step earlier.
  enemy->speedEnemyMove = enemy->isGround || enemy->knockDown ? pull : 0.0f;
  // A dormant enemy stands still: even a zero move of its root would write
  // the root back and so wake the ragdoll below it.
  if (!enemy->knockDown && !enemy->dormant) enemy->Movement();
  if (!enemy->dead) enemy->CheckGround();
}

void AI::Chase(Enemy& enemy) {
  Rigidbody* pelvis = enemy.pelvis.Get();
  const Player* player = User::instance ? User::instance->player.Get() : nullptr;
  if (!pelvis || !player) return;
  if (RagdollMovement* movement = enemy.ragdollMovement.Get(); movement && !movement->MovementState())
    movement->SetMovementState(true);
  const Vec3 from = pelvis->position();
  const Vec3 v = glm::normalize(player->transform().position() - from);
  // v is normalised before its height is dropped, so a target 3 m across and 4 m up gives a
  // direction only 0.6 long.
  enemy.moveDirection = Vec3(v.x, 0.0f, v.z);

  // For a target at pelvis height this tips the facing about 27 degrees below the horizon (atan
  // 0.5).
  const Quat target = LookRotation(Vec3(v.x, -0.5f, v.z), -kVec3Up);
  Transform& hip = pelvis->transform();
  hip.SetRotation(Utilities::QuaternionSmoothDamp(hip.rotation(), target, refRotation, kTurnSmoothing));

  if (Rigidbody* root = enemy.rg.Get()) {
    const Vec3 toRoot = root->position() - from;
    // Skips offsets under 0.1 mm, because normalising a zero vector would put NaN into the force.
    if (glm::dot(toRoot, toRoot) > 1e-8f) {
      const Vec3 w = glm::normalize(toRoot) * enemy.speedEnemyMove;
      pelvis->AddForce(Vec3(w.x, 0.0f, w.z), ForceMode::Force);
    }
  }
}

void AI::OnUpdate() {
  Enemy* enemy = host.Get();
  if (enemy && !enemy->knockDown && !enemy->isGround) enemy->TimerTakeDamage(kNoFloorSeconds);
}
