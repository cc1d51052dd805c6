/*
 * Sets off an explosive prop once. Projectile hits on a Default item and direct callers meet in
 * OnExplosionItem, which throws enemies, shatters glass, plays the feedback and then destroys the
 * item. Hits on a Trap item are passed to the parent BombsTrap instead, but a direct call to
 * OnExplosionItem explodes an item of either type.
 */
#include "environment/explosion_item.h"

#include <algorithm>
#include <vector>

#include "characters/enemy.h"
#include "core/audio_handler.h"
#include "core/user.h"
#include "environment/bombs_trap.h"
#include "environment/interactable.h"
#include "fighter/follow.h"
#include "fighter/shell.h"
#include "platform/assets/template.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "ui/ui_manager.h"

using namespace platform;

namespace {

/// The blast lifts what it throws as if from this far below its centre.
constexpr float kBlastLift = 1.0f;

}  // namespace

void ExplosionItem::Reflect(FieldVisitor& v) {
  Field(v, "explosionType", type);  // "type" names the component in a template
  Field(v, "explosionEff", explosionEff);
  Field(v, "explosionRadius", explosionRadius);
  Field(v, "explosionForce", explosionForce);
}

// Returns true for a Trap item even when no BombsTrap is found above it, so such a bomb ignores
// projectiles.
bool ExplosionItem::ReportToTrap() {
  if (type != Type::Trap) return false;
  if (BombsTrap* trap = GetComponentInParent<BombsTrap>(true)) trap->TriggerEffect(sceneObject());
  return true;
}

void ExplosionItem::TakeHit(Transform&, Shell& shell) {
  if (exploded || ReportToTrap()) return;
  OnExplosionItem(transform().position());
  Haptics::Medium();
  Destroy(&shell.sceneObject());
}

void ExplosionItem::TakeHitBuster(Transform&, SceneObject& shellObj, IShell&) {
  if (exploded || ReportToTrap()) return;
  OnExplosionItem(transform().position());
  Haptics::Medium();
  Destroy(&shellObj);
}

void ExplosionItem::OnExplosionItem(Vec3 explosionPosition) {
  if (exploded) return;  // a chain and a weight may both reach the same bomb
  // Set before any effect runs, so a call that leads back here during the blast stops at the guard
  // above.
  exploded = true;
  FlingAndKillEnemies(explosionPosition);
  ShatterGlass(explosionPosition);

  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("explosion");
  User* user = User::instance;
  if (user && user->UIManager)
    if (Follow* camera = user->UIManager->userCamera.Get()) camera->Shake(0.4f, 0.4f, 10, 0.0f);
  // The effect appears at the item's own position, even when the caller centres the blast
  // elsewhere.
  if (explosionEff)
    if (SceneObject* fx = Instantiate(explosionEff, transform().position(), QuatIdentity())) Destroy(fx, kEffectSeconds);
  if (user) user->Slowmotion(0.3f, 0.7f, true, 0.0f);
  Destroy(&sceneObject());
}

void ExplosionItem::FlingAndKillEnemies(Vec3 centre) {
  // Enemies are gathered before any is hurt, so deaths cannot disturb the walk over the colliders,
  // and a Ref reads empty once its enemy is gone. The list also removes duplicates: an enemy found
  // through two colliders would otherwise be flung and damaged twice.
  std::vector<Ref<Enemy>> struck;
  for (Collider* c : Physics::OverlapSphere(centre, explosionRadius, LayerMask::Of(layers::kMainEnemy),
                                            QueryTriggerInteraction::Collide)) {
    // The search goes down from the collider's object, so a collider on a limb below the Enemy
    // component does not find it.
    Enemy* enemy = c->GetComponentInChildren<Enemy>(true);
    if (!enemy) continue;
    if (std::any_of(struck.begin(), struck.end(), [enemy](const Ref<Enemy>& e) { return e.Get() == enemy; })) continue;
    struck.emplace_back(*enemy);
  }
  for (const Ref<Enemy>& e : struck) {
    Enemy* enemy = e.Get();
    if (!enemy) continue;  // an earlier death took it away
    // As a velocity change the push ignores mass, so light and heavy bodies at the same distance
    // gain the same speed.
    for (Rigidbody* body : enemy->GetComponentsInChildren<Rigidbody>(true))
      body->AddExplosionForce(explosionForce, centre, explosionRadius, kBlastLift, ForceMode::VelocityChange);
    enemy->TakeDamage(8.0f, true, false);
  }
}

void ExplosionItem::ShatterGlass(Vec3 centre) {
  bool playSound = true;
  const LayerMask glassLayers = LayerMask::Of(layers::kDestructible) | LayerMask::Of(layers::kGlass);
  for (Collider* c : Physics::OverlapSphere(centre, explosionRadius, glassLayers, QueryTriggerInteraction::Collide)) {
    // Both layer and tag must match: the query also returns destructible props that are not glass,
    // and this drops them.
    if (!c->sceneObject().CompareTag(kGlassTag)) continue;
    Interactable* prop = c->GetComponentInParent<Interactable>(true);
    if (!prop || prop->isBroken || !prop->IsDestructible()) continue;
    prop->BreakObject(playSound);
    // Cleared only after a prop really breaks, so skipped colliders do not use up the one sound.
    playSound = false;
    for (const Ref<Rigidbody>& part : prop->destroyedBoxPart)
      if (Rigidbody* piece = part.Get())
        piece->AddExplosionForce(explosionForce, centre, explosionRadius, kBlastLift, ForceMode::VelocityChange);
  }
}
