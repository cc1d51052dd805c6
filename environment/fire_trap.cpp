/*
 * Runs each press as two independent timelines: the trigger's sweep, and a timer that shuts the
 * trap down and marks it ready. Contacts arrive separately through TriggerEffect, which burns
 * living enemies and uses isActive to play the slowdown once.
 */
#include "environment/fire_trap.h"

#include "characters/enemy.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"

using namespace platform;

void FireTrap::Reflect(FieldVisitor& v) {
  Trap::Reflect(v);
  Field(v, "trapTrigger", trapTrigger);
  Field(v, "FX", FX);
  Field(v, "timeMoveTrigger", timeMoveTrigger);
  Field(v, "duration", duration);
}

void FireTrap::ActivateTrap() {
  Trap::ActivateTrap();
  PlayTrapClip("fire_start");
  for (const Ref<ParticleSystem>& fx : FX)
    if (fx) fx->Play();
  if (Transform* trigger = trapTrigger.Get()) {
    trigger->sceneObject().SetActive(true);
    // The callback holds a Ref because the transform may be gone when the sweep ends. A later
    // press starts from kParked, so it climbs from -65 to 0.
    Tweens::MoveLocalY(*trigger, 0.0f, timeMoveTrigger).OnComplete([t = Ref<Transform>(trigger)] {
      if (t) t->SetLocalPosition(kParked);
    });
  }
  After(duration, [this] {
    if (Transform* trigger = trapTrigger.Get()) trigger->sceneObject().SetActive(false);
    isReady = true;
    FadeSoundOut(0.4f, 0.2f);
    for (const Ref<ParticleSystem>& fx : FX)
      if (fx) fx->Stop();
    CheckReadyTraps();
  });
}

void FireTrap::TriggerEffect(SceneObject& target) {
  Enemy* enemy = EnemyOf(target);
  if (!enemy) return;
  if (!isActive) {
    UsePitch(0.6f, 0.7f);
    StartSlowmotion(0.1f, 2.0f, true, 0.0f);
    isActive = true;
  }
  if (!enemy->dead) enemy->TakeDamage(1.0f, true, false);
}
