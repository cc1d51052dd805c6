/*
 * Turns the launch and the hit of a booster projectile into particle effects and a sound, then
 * passes the struck object on. The effects are detached before that last step, so they can outlive
 * the projectile.
 */
#include "fighter/thanos_shell.h"

#include "characters/enemy.h"
#include "core/audio_handler.h"
#include "platform/log/log.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"

using namespace platform;

void ThanosShell::Reflect(FieldVisitor& v) {
  BoosterShell::Reflect(v);
  Field(v, "soulsDelay", soulsDelay);
  Field(v, "FX", FX);
  Field(v, "FXHit", FXHit);
  Field(v, "FXSouls", FXSouls);
}

void ThanosShell::OnLaunched() {
  log::Info("launch thanos");
  if (FX) FX->Play();
}

void ThanosShell::OnHit(SceneObject& target) {
  log::Info("thanos hit");
  Detach(FX.Get());
  Detach(FXHit.Get());
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("thanos_death");
  if (FX) FX->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  if (FXHit) FXHit->Play();
  if (Enemy* enemy = target.GetComponentInParent<Enemy>(true)) {
    log::Info("FindEnemy");
    enemy->SetLayer(layers::kDissolved);
    if (ParticleSystem* souls = FXSouls.Get()) {
      Detach(souls);
      souls->transform().SetPosition(enemy->pelvis ? enemy->pelvis->position() : enemy->transform().position());
      // The delayed call runs after this method has returned, so it keeps a reference it can test
      // instead of the raw pointer; the souls may be gone by then.
      Ref<ParticleSystem> rising(souls);
      Tweens::DelayedCall(soulsDelay, [rising] {
        if (rising) rising->Play();
      }, true);
      Destroy(&souls->sceneObject(), 5.0f);
    }
  }
  if (FX) Destroy(&FX->sceneObject(), 3.5f);
  // Comes last because the struck object's handler may destroy this projectile.
  HandOver(target);
}
