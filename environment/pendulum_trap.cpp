/*
 * Releases a ball held still until the trap fires, then hurts enemies in two ways. A direct
 * contact strikes the enemy touched, and a short delay later AreaHit looks for enemy heads around
 * wherever the ball has got to. Both go through Strike, which deals the damage and then pushes.
 * Nothing here makes the trap ready again.
 */
#include "environment/pendulum_trap.h"

#include <glm/geometric.hpp>

#include "characters/enemy.h"
#include "core/audio_handler.h"
#include "platform/math/functions.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"

using namespace platform;

void PendulumTrap::Reflect(FieldVisitor& v) {
  Trap::Reflect(v);
  Field(v, "ball", ball);
  Field(v, "mainBlock", mainBlock);
  Field(v, "directionForce", directionForce);
  Field(v, "forceToTarget", forceToTarget);
  Field(v, "hideStart", hideStart);
}

void PendulumTrap::OnCreate() {
  if (!hideStart) return;
  hiddenAtStart = true;
  sceneObject().SetActive(false);
}

void PendulumTrap::GetSettings() { onlyOneUse = true; }

void PendulumTrap::ActivateTrap() {
  Trap::ActivateTrap();
  // Undoes the hiding done in OnCreate.
  if (hideStart) sceneObject().SetActive(true);
  if (Rigidbody* body = ball.Get()) body->SetKinematic(false);
  if (Transform* block = mainBlock.Get()) {
    // Only X is driven to 90; a block at (0, 30, 0) ends at (90, 30, 0).
    const Vec3 angles = EulerFromQuat(block->localRotation());
    Tweens::RotateLocal(*block, Vec3(90.0f, angles.y, angles.z), kBlockTurn);
  }
}

void PendulumTrap::Strike(Enemy& enemy) {
  enemy.TakeDamage(kDamage, false, false);
  // Without a direction the enemy is still damaged, just not pushed.
  if (const Transform* d = directionForce.Get()) Push(enemy, d->forward() * forceToTarget);
}

void PendulumTrap::TriggerEffect(SceneObject& target) {
  if (Enemy* enemy = EnemyOf(target)) {
    if (enemy->dead) return;
    StartShake(0.15f, 0.3f, 10, 0.05f);
    if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("hit_ball");
    Strike(*enemy);
  }
  // Contact with something other than an enemy also leads here, so a ball landing on the ground
  // can hit enemies nearby.
  After(kAreaDelay, [this] { AreaHit(); });
}

void PendulumTrap::AreaHit() {
  const Rigidbody* body = ball.Get();
  if (!body) return;
  const Vec3 at = body->transform().position();
  for (Collider* head : Physics::OverlapSphere(at, kAreaRadius, LayerMask::Of(layers::kEnemyHead))) {
    Enemy* enemy = EnemyOf(head->sceneObject());
    // The overlap accepts a head whose collider merely touches the sphere; this measures to the
    // head's own position, and exactly kAreaReach is already too far.
    if (!enemy || glm::distance(head->transform().position(), at) >= kAreaReach) continue;
    if (enemy->dead) return;
    Strike(*enemy);
  }
}
