/*
 * Runs a strike as a chain of delayed steps: ActivateTrap enables the collider and schedules Rise,
 * Rise tweens the spike up, and the completion callbacks disable the collider, lower the spike and
 * re-arm the trap. The height to return to is downPos, which GetSettings reads while the spike is
 * still at rest. TriggerEffect does not check the phase of the strike; it relies on the collider
 * being off outside it.
 */
#include "environment/spike_trap.h"

#include "characters/enemy.h"
#include "core/audio_handler.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"

using namespace platform;

void SpikeTrap::Reflect(FieldVisitor& v) {
  Trap::Reflect(v);
  Field(v, "spike", spike);
  Field(v, "timeUp", timeUp);
  Field(v, "delayUp", delayUp);
  Field(v, "curveUp", curveUp);
  Field(v, "forceToTarget", forceToTarget);
  Field(v, "upPos", upPos);
}

void SpikeTrap::GetSettings() {
  if (Transform* t = spike.Get()) downPos = t->localPosition();
}

void SpikeTrap::OnStart() {
  Trap::OnStart();
  if (Collider* c = sceneObject().GetComponentInChildren<Collider>(true)) {
    spikeCollider = Ref<Collider>(c);
    c->SetEnabled(false);  // harmless until fired
  }
}

void SpikeTrap::ActivateTrap() {
  Trap::ActivateTrap();
  if (Collider* c = spikeCollider.Get()) c->SetEnabled(true);
  // The collider is already on during this wait. After checks that the trap still exists before
  // running the lambda, so the captured this is not used once the trap is gone.
  After(delayStart, [this] { Rise(); });
}

void SpikeTrap::Rise() {
  StartShake(0.15f, 0.3f, 10, 0.05f);
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("spike_end");
  Transform* t = spike.Get();
  if (!t) return;
  const Ease ease = EaseNamed(curveUp, Ease::Linear);
  Tweens::MoveLocalY(*t, upPos, timeUp).SetEase(ease).SetUpdate(true).OnComplete(
      [self = Ref<SpikeTrap>(this), ease] {
        if (!self) return;
        if (Collider* c = self->spikeCollider.Get()) c->SetEnabled(false);
        Transform* t = self->spike.Get();
        if (!t) return;
        // With timeUp 0.3 and delayUp 0.5 the spike rises for 0.3 s, waits 0.5 s and sinks for 0.6
        // s, 1.4 s in all.
        Tweens::MoveLocalY(*t, self->downPos.y, 2.0f * self->timeUp)
            .SetEase(ease)
            .SetUpdate(true)
            .SetDelay(self->delayUp)
            .OnComplete([self] {
              if (!self) return;
              if (!self->onlyOneUse) self->isReady = true;
              // Called for a one-use trap too, although its isReady stays false; the button does
              // not wait for such traps.
              self->CheckReadyTraps();
            });
      });
}

void SpikeTrap::TriggerEffect(SceneObject& target) {
  Enemy* enemy = EnemyOf(target);
  if (!enemy || enemy->dead) return;
  enemy->TakeDamage(kDamage, false, false);
  Push(*enemy, forceToTarget);
}
