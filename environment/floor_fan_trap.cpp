/*
 * Drives a fan through idle, full speed and idle again, and throws the enemies its trigger
 * reaches. ActivateTrap starts two separate timelines: the trigger's rise, which ends by switching
 * it off, and the `duration` timer, which returns the blades to Idle and marks the fan ready.
 * TriggerEffect handles one contact and leaves the later effects on that enemy to timers.
 */
#include "environment/floor_fan_trap.h"

#include "characters/condition.h"
#include "characters/enemy.h"
#include "core/audio_handler.h"
#include "environment/fan_trap.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"
#include "stages/level.h"

using namespace platform;

void FloorFanTrap::Reflect(FieldVisitor& v) {
  Trap::Reflect(v);
  Field(v, "propeller", propeller);
  Field(v, "triggerTrap", triggerTrap);
  Field(v, "directionForce", directionForce);
  Field(v, "FX", FX);
  Field(v, "duration", duration);
  Field(v, "timeRotate360", timeRotate360);
  Field(v, "forceToTarget", forceToTarget);
  Field(v, "forceUpMin", forceUpMin);
  Field(v, "forceUpMax", forceUpMax);
  Field(v, "delayIsFly", delayIsFly);
  Field(v, "delayKillSpaceMode", delayKillSpaceMode);
  Field(v, "timeTriggerCollMove", timeTriggerCollMove);
}

void FloorFanTrap::OnStart() {
  Trap::OnStart();
  Idle();
}

void FloorFanTrap::Idle() {
  if (Transform* blades = propeller.Get()) FanTrap::Spin(*blades, 1, 1.5f * timeRotate360, true);
}

void FloorFanTrap::ActivateTrap() {
  Trap::ActivateTrap();
  log::Info("1");
  if (Transform* blades = propeller.Get()) {
    // The idle spin loops on the same transform, so it has to end before the faster one takes
    // over.
    Tweens::Kill(*blades);
    FanTrap::Spin(*blades, 1, timeRotate360, true);
  }
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("fan_start");
  StartSlowmotion(0.1f, 2.5f, true, 0.2f);
  if (ParticleSystem* fx = FX.Get()) fx->Play();
  if (Transform* trigger = triggerTrap.Get()) {
    trigger->sceneObject().SetActive(true);
    Tweens::MoveLocalY(*trigger, kTriggerTop, timeTriggerCollMove).OnComplete([t = Ref<Transform>(trigger)] {
      if (!t) return;
      // Switched off before it is moved down, so the trigger does not pass back through enemies
      // while active.
      t->sceneObject().SetActive(false);
      Vec3 p = t->localPosition();
      p.y = 0.0f;
      t->SetLocalPosition(p);
    });
  }
  After(duration, [this] {
    log::Info("2");
    if (Transform* blades = propeller.Get()) Tweens::Kill(*blades);
    Idle();
    isReady = true;
    CheckReadyTraps();
  });
}

void FloorFanTrap::TriggerEffect(SceneObject& target) {
  Enemy* enemy = EnemyOf(target);
  if (!enemy || !FanTrap::Catch(*enemy)) return;
  enemy->TakeDamage(0.0f, false, false);
  // The enemy may be gone before the delay ends, so the timer holds a Ref and tests it.
  After(delayIsFly, [e = Ref<Enemy>(enemy)] {
    if (e && e->condition) e->condition->isFly = true;
  });
  if (Level* level = Level::instance; level && level->locationType == Level::LocationType::Moon)
    DamageLater(*enemy, delayKillSpaceMode, kMoonDamage, false);
  const Vec3 up = directionForce ? directionForce->up() : kVec3Up;
  // With an upright direction and the default values the upward push is 80 plus 10 to 20, so 90 to
  // 100. A tilted direction leans only the 80; the random part stays vertical.
  Push(*enemy, up * forceToTarget + Vec3(0.0f, Random::Global().Range(forceUpMin, forceUpMax), 0.0f));
}
