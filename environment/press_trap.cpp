/*
 * Runs one stroke as two chained tweens: firing enables the collider and starts the push, its
 * completion starts the return, and that completion disables the collider and re-arms the trap.
 * TriggerEffect stands apart from the chain and deals with whoever the press meets meanwhile. The
 * tween callbacks hold a Ref and test it, since the trap may be gone by the time they run.
 */
#include "environment/press_trap.h"

#include "characters/enemy.h"
#include "core/audio_handler.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"

using namespace platform;

void PressTrap::Reflect(FieldVisitor& v) {
  Trap::Reflect(v);
  Field(v, "press", press);
  Field(v, "direction", direction);
  Field(v, "collider", collider);
  Field(v, "delayDeadEnemy", delayDeadEnemy);
  Field(v, "force", force);
  Field(v, "timeMoveForward", timeMoveForward);
  Field(v, "timeMoveBack", timeMoveBack);
  Field(v, "offset", offset);
  Field(v, "ease", ease);
}

void PressTrap::OnStart() {
  Trap::OnStart();
  if (Collider* c = collider.Get()) c->SetEnabled(false);  // harmless until fired
}

// Both legs of the stroke tween the same transform, so one Kill covers whichever is running.
void PressTrap::OnDisable() {
  if (Transform* t = press.Get()) Tweens::Kill(*t);
}

void PressTrap::ActivateTrap() {
  Trap::ActivateTrap();
  if (Collider* c = collider.Get()) c->SetEnabled(true);
  Transform* t = press.Get();
  if (!t) return;
  Tweens::MoveLocalX(*t, offset, timeMoveForward)
      .SetEase(EaseNamed(ease, Ease::OutBack))
      .SetUpdate(UpdateKind::PhysicsStep)
      .OnComplete([self = Ref<PressTrap>(this)] {
        Transform* t = self ? self->press.Get() : nullptr;
        if (!t) return;
        Tweens::MoveLocalX(*t, 0.0f, self->timeMoveBack).SetEase(Ease::Linear).OnComplete([self] {
          if (!self) return;
          if (Collider* c = self->collider.Get()) c->SetEnabled(false);
          // Set before CheckReadyTraps, which makes the button look at this very flag.
          self->isReady = true;
          self->CheckReadyTraps();
        });
      });
}

void PressTrap::TriggerEffect(SceneObject& target) {
  Enemy* enemy = EnemyOf(target);
  if (!enemy) return;
  if (!isActive) {
    StartSlowmotion(0.1f, 1.0f, true, 0.0f);
    isActive = true;
  }
  if (enemy->knockDown || enemy->dead) return;
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("hit_ball");
  // Zero damage: this hit is there for the knock-down, and the kill comes from DamageLater below.
  enemy->TakeDamage(0.0f, false, false);
  DamageLater(*enemy, delayDeadEnemy, 1.0f, true);
  if (const Transform* d = direction.Get()) Push(*enemy, d->forward() * force);
}
