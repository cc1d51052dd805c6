/*
 * Runs a timed wind and throws the enemies it is told about. ActivateTrap starts the sound, slow
 * motion, particles and tweens, then schedules one callback that stops the wind and makes the trap
 * ready again. TriggerEffect handles one target at a time and relies on Catch, whose list is
 * shared by every fan, to act on an enemy only once.
 */
#include "environment/fan_trap.h"

#include <algorithm>
#include <vector>

#include "characters/enemy.h"
#include "core/audio_handler.h"
#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace {
/// Enemies a fan has thrown; handles of removed ones read empty.
std::vector<Ref<Enemy>>& Caught() {
  // A function-local static, so the list outlives any single fan or stage.
  static std::vector<Ref<Enemy>> caught;
  return caught;
}
}  // namespace

void FanTrap::Reflect(FieldVisitor& v) {
  Trap::Reflect(v);
  Field(v, "bodyPropeller", bodyPropeller);
  Field(v, "propeller", propeller);
  Field(v, "triggerTrap", triggerTrap);
  Field(v, "directionForce", directionForce);
  Field(v, "FX", FX);
  Field(v, "duration", duration);
  Field(v, "timeRotate360", timeRotate360);
  Field(v, "angleRotateOffset", angleRotateOffset);
  Field(v, "angleRotateSpeed", angleRotateSpeed);
  Field(v, "forceToTarget", forceToTarget);
  Field(v, "forceUp", forceUp);
  Field(v, "delayDeadEnemy", delayDeadEnemy);
  Field(v, "timeTriggerCollMove", timeTriggerCollMove);
}

bool FanTrap::Catch(Enemy& enemy) {
  auto& caught = Caught();
  // Handles of removed enemies are dropped first, which keeps the list from growing for the life
  // of the process.
  std::erase_if(caught, [](const Ref<Enemy>& e) { return !e; });
  if (std::any_of(caught.begin(), caught.end(), [&](const Ref<Enemy>& e) { return e.Get() == &enemy; })) return false;
  caught.emplace_back(enemy);
  return true;
}

void FanTrap::Spin(Transform& t, int axis, float seconds, bool unscaled) {
  Vec3 end = EulerFromQuat(t.localRotation());
  end[axis] = 360.0f;
  // The beyond-360 mode is needed because 360 and 0 are the same orientation, and a shortest-path
  // turn would not move. Incremental loops carry on from the last angle instead of snapping back.
  Tweens::RotateLocal(t, end, seconds, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental)
      .SetUpdate(unscaled);
}

void FanTrap::ActivateTrap() {
  Trap::ActivateTrap();
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("fan_start");
  StartSlowmotion(0.1f, 1.0f, true, 0.0f);
  if (ParticleSystem* fx = FX.Get()) fx->Play();
  if (Transform* blades = propeller.Get()) Spin(*blades, 2, timeRotate360, false);
  if (Transform* trigger = triggerTrap.Get()) {
    trigger->sceneObject().SetActive(true);
    Tweens::MoveLocalX(*trigger, 0.0f, timeTriggerCollMove);
  }
  if (Transform* body = bodyPropeller.Get()) {
    const Vec3 angles = EulerFromQuat(body->localRotation());
    // `angleRotateSpeed` is used as the seconds for one swing, not as a speed. From Y 10 with an
    // offset of 25 the body goes to -15 and back. It runs on unscaled time, while the blades
    // follow game time and slow down with it.
    Tweens::RotateLocal(*body, Vec3(angles.x, angles.y - angleRotateOffset, angles.z), angleRotateSpeed)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .SetLoops(-1, LoopType::Yoyo);
  }
  After(duration, [this] {
    if (ParticleSystem* fx = FX.Get()) fx->Stop();
    // The sway and spin loop without end, so they must be killed here. Each reference is looked up
    // again because its object may have gone during the wait.
    if (Transform* body = bodyPropeller.Get()) Tweens::Kill(*body);
    if (Transform* blades = propeller.Get()) Tweens::Kill(*blades);
    if (Transform* trigger = triggerTrap.Get()) trigger->sceneObject().SetActive(false);
    // Raised before CheckReadyTraps, so whatever reads it there sees this fan as ready.
    isReady = true;
    CheckReadyTraps();
  });
}

void FanTrap::TriggerEffect(SceneObject& target) {
  Enemy* enemy = EnemyOf(target);
  // Catch also records the enemy, so it runs only once the target is known to be one. An enemy
  // caught before gets neither damage nor push.
  if (!enemy || !Catch(*enemy)) return;
  enemy->TakeDamage(0.0f, false, false);
  // Holds a Ref rather than the raw pointer, since the enemy may be destroyed during the delay.
  After(delayDeadEnemy, [e = Ref<Enemy>(enemy)] {
    if (!e || e->IsBeingDestroyed()) return;
    log::Info("isFly");
    e->TakeDamage(kDamage, false, false);
  });
  // Without `directionForce` the push is straight up. With the default forces and a forward of (0,
  // 0, 1) it is (0, 20, 80).
  const Vec3 along = directionForce ? directionForce->forward() : kVec3Zero;
  Push(*enemy, along * forceToTarget + Vec3(0.0f, forceUp, 0.0f));
}
