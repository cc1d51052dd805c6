/*
 * Adds the spin, fuse and explosion to the shared projectile flight. OnLaunched starts the first
 * two; OnHit spawns the effect, hands the projectile to the struck object and then runs Blast,
 * which sorts the colliders in range into glass panes and enemy heads.
 */
#include "fighter/dynamite_shell.h"

#include "characters/enemy.h"
#include "core/audio_handler.h"
#include "fighter/shell.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"

using namespace platform;

namespace {
/// Seconds the explosion effect is left to play.
constexpr float kExplosionSeconds = 4.0f;
}  // namespace

void DynamiteShell::Reflect(FieldVisitor& v) {
  BoosterShell::Reflect(v);
  Field(v, "trail", trail);
  Field(v, "HitFX", HitFX);
  Field(v, "model", model);
  Field(v, "rotateAxis", rotateAxis);
}

void DynamiteShell::OnLaunched() {
  Shell::Spin(model.Get(), rotateAxis.Get());
  if (trail) trail->SetActive(true);
}

void DynamiteShell::OnHit(SceneObject& target) {
  if (HitFX)
    if (SceneObject* explosion = Instantiate(HitFX, transform().position(), QuatIdentity()))
      Destroy(explosion, kExplosionSeconds);
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("dynamite_death");
  HandOver(target);
  Blast();
}

void DynamiteShell::Blast() {
  const LayerMask mask = LayerMask::Of(layers::kDestructible) | LayerMask::Of(layers::kGlass) |
                         LayerMask::Of(layers::kEnemyHead);
  bool soundPlayed = false;
  for (Collider* collider : Physics::OverlapSphere(transform().position(), kBlastRadius, mask)) {
    SceneObject& part = collider->sceneObject();
    if (part.CompareTag(kGlassTag)) {
      if (IBreakable* pane = part.GetComponentInParent<IBreakable>(true)) {
        // Only the first pane found gets true: three panes receive true, false, false.
        pane->BreakObject(!soundPlayed);
        soundPlayed = true;
      }
    } else if (part.layer() == layers::kEnemyHead) {
      // The search finds head colliders, so an enemy with only its body inside the radius is not
      // reached by the blast.
      if (Enemy* enemy = part.GetComponentInParent<Enemy>(true))
        enemy->TakeHitBuster(part.transform(), sceneObject(), *this);
    }
  }
}

void DynamiteShell::OnDestroy() {
  BoosterShell::OnDestroy();
  // The base class ends only its own `deathTween`; tweens registered under `rotateAxis` are ended
  // here by its id.
  if (rotateAxis) Tweens::Kill(rotateAxis->Id());
}
