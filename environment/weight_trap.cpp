/*
 * Turns each reported touch into one reaction, chosen by what was touched. TriggerEffect does the
 * work while `isActive` holds: it deals with glass first, then takes the first match among enemy,
 * explosive and floor. The physics step only adds the optional downward pull, and the two hit
 * handlers only remove the projectile.
 */
#include "environment/weight_trap.h"

#include "characters/enemy.h"
#include "core/audio_handler.h"
#include "core/user.h"
#include "environment/explosion_item.h"
#include "environment/interactable.h"
#include "fighter/follow.h"
#include "fighter/shell.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "ui/ui_manager.h"

using namespace platform;

namespace {

const Vec3 kShakeBox{3.5f, 8.0f, 3.5f};

void ShakeCamera() {
  User* user = User::instance;
  if (user && user->UIManager)
    if (Follow* camera = user->UIManager->userCamera.Get()) camera->Shake(0.15f, 0.1f, 10, 0.05f);
}

}  // namespace

void WeightTrap::Reflect(FieldVisitor& v) {
  Trap::Reflect(v);
  Field(v, "rg", rg);
  Field(v, "radiusShakeEnemy", radiusShakeEnemy);
  Field(v, "onKill", onKill);
  Field(v, "damage", damage);
  Field(v, "ignoreEnemy", ignoreEnemy);
  Field(v, "addForce", addForce);
  Field(v, "force", force);
}

void WeightTrap::GetSettings() { onlyOneUse = true; }

void WeightTrap::OnPhysicsStep() {
  if (!addForce) return;
  // Acceleration mode leaves mass out, so a light and a heavy body gain the same extra pull, 20
  // m/s² with the default `force`.
  if (Rigidbody* body = rg.Get()) body->AddForce(Vec3(0.0f, -force, 0.0f), ForceMode::Acceleration);
}

void WeightTrap::TakeHit(Transform&, Shell& shell) { Destroy(&shell.sceneObject()); }

void WeightTrap::TakeHitBuster(Transform&, SceneObject& shellObj, IShell&) { Destroy(&shellObj); }

void WeightTrap::ShakeEnemiesRound(const SceneObject& glass) {
  const Transform& t = glass.transform();
  // The box takes half-sizes and the pane's rotation: 3.5, 8 and 3.5 cover 7 by 16 by 7 metres
  // along the pane's own axes.
  for (Collider* c : Physics::OverlapBox(t.position(), radiusShakeEnemy, t.rotation(), LayerMask::Of(layers::kEnemyHead),
                                         QueryTriggerInteraction::Collide))
    if (Enemy* enemy = c->GetComponentInParent<Enemy>(true)) enemy->ShakeRagdoll(0.0f);
}

void WeightTrap::TriggerEffect(SceneObject& target) {
  if (!isActive) return;
  radiusShakeEnemy = kShakeBox;
  if (target.CompareTag(kGlassTag)) {
    // The search box is placed by the pane's transform, so it runs before BreakObject changes the
    // pane.
    ShakeEnemiesRound(target);
    if (Interactable* glass = target.GetComponentInParent<Interactable>(true)) glass->BreakObject(true);
    if (User* user = User::instance) user->Slowmotion(0.1f, 1.0f, true, 0.0f);
    ShakeCamera();
  }
  if (Enemy* enemy = target.GetComponentInParent<Enemy>(true)) {
    // A dead or ignored enemy ends the call here, with no shake, damage or sound.
    if (ignoreEnemy || enemy->dead) return;
    ShakeCamera();
    enemy->TakeDamage(onKill ? kCrushDamage : static_cast<float>(damage), false, false);
    if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("hit_ball");
  } else if (ExplosionItem* explosive = target.GetComponent<ExplosionItem>()) {
    explosive->OnExplosionItem(target.transform().position());
  } else if (target.layer() == layers::kFloor) {
    isActive = false;
  }
}
