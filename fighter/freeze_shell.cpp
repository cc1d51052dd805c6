/*
 * Runs the bolt's effects at launch and at the hit. On a hit the effects are dealt with first,
 * each tolerating a missing reference, and the struck object is handed over last.
 */
#include "fighter/freeze_shell.h"

#include "platform/log/log.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene_object.h"

using namespace platform;

void FreezeShell::Reflect(FieldVisitor& v) {
  BoosterShell::Reflect(v);
  Field(v, "FX", FX);
  Field(v, "trail", trail);
  Field(v, "FXHit", FXHit);
}

void FreezeShell::OnLaunched() {
  log::Info("launch freeze");
  if (FX) FX->Play();
  log::Info("YES");
}

void FreezeShell::OnHit(SceneObject& target) {
  log::Info("freeze hit");
  if (ParticleSystem* flight = FX.Get()) {
    Detach(flight);
    flight->Stop();
  }
  Detach(FXHit.Get());
  if (TrailRenderer* streak = trail.Get()) {
    // The tween runs on after this call, so it holds a Ref and checks it on each access. It brings
    // the trail's time to 0.2 over 0.3 seconds.
    Ref<TrailRenderer> held(streak);
    Tweens::To([held] { return held ? held->time : 0.0f; },
               [held](float t) {
                 if (held) held->time = t;
               },
               0.2f, 0.3f)
        .SetTarget(streak->Id());
  }
  if (ParticleSystem* burst = FXHit.Get()) {
    burst->Play();
    Destroy(&burst->sceneObject(), 3.0f);
  }
  if (FX) Destroy(&FX->sceneObject(), 3.5f);
  HandOver(target);
}
