/*
 * Holds the plumbing that the trap kinds share. The feedback helpers forward to the button in
 * trapActivator, which decides whether to act on a request. After is the common timer, and
 * DamageLater is built on it. Delayed work keeps Refs and tests them again when it runs, because a
 * trap or an enemy can disappear during the wait.
 */
#include "environment/trap.h"

#include <utility>

#include "characters/enemy.h"
#include "environment/trap_activator.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"

using namespace platform;

void Trap::Reflect(FieldVisitor& v) {
  Field(v, "delayStart", delayStart);
  Field(v, "onlyOneUse", onlyOneUse);
}

void Trap::EnsureSettings() {
  if (settingsRead_) return;
  // Set before the call, so a GetSettings that reaches EnsureSettings again does not recurse.
  settingsRead_ = true;
  GetSettings();
}

void Trap::OnStart() { EnsureSettings(); }

void Trap::StartSlowmotion(float endValue, float duration, bool pingPong, float delay) {
  if (TrapActivator* button = trapActivator.Get()) button->StartSlowmotion(endValue, duration, pingPong, delay);
}

void Trap::StartShake(float strenght, float time, int vibro, float delay) {
  if (TrapActivator* button = trapActivator.Get()) button->StartShake(strenght, time, vibro, delay);
}

void Trap::UsePitch(float value, float delay) {
  if (TrapActivator* button = trapActivator.Get()) button->UsePitch(value, delay);
}

void Trap::PlayTrapClip(std::string_view clip) {
  if (TrapActivator* button = trapActivator.Get()) button->PlayTrapClip(clip);
}

void Trap::FadeSoundOut(float duration, float delay) {
  if (TrapActivator* button = trapActivator.Get()) button->FadeSoundOut(duration, delay);
}

void Trap::CheckReadyTraps() {
  if (TrapActivator* button = trapActivator.Get()) button->CheckReadyTraps();
}

void Trap::After(float seconds, std::function<void()> fn) {
  Tweens::DelayedCall(seconds, [self = Ref<Trap>(this), fn = std::move(fn)] {
    if (self) fn();
  }).SetTarget(*this);
}

Enemy* Trap::EnemyOf(SceneObject& target) { return target.GetComponentInParent<Enemy>(true); }

void Trap::Push(Enemy& enemy, const Vec3& impulse) {
  if (Rigidbody* pelvis = enemy.pelvis.Get()) pelvis->AddForce(impulse, ForceMode::Impulse);
}

void Trap::DamageLater(Enemy& enemy, float seconds, float damage, bool oneShot) {
  // Timed by After, so the hit is also dropped if this trap goes away first.
  After(seconds, [target = Ref<Enemy>(&enemy), damage, oneShot] {
    Enemy* e = target.Get();
    if (!e || e->IsBeingDestroyed()) return;
    // Only a kill is skipped for a dead enemy; an ordinary delayed hit still goes through to
    // TakeDamage.
    if (oneShot && e->dead) return;
    e->TakeDamage(damage, oneShot, false);
  });
}

Ease Trap::EaseNamed(std::string_view name, Ease fallback) {
  Ease ease = fallback;
  // The fallback is returned explicitly, so whatever a failed lookup leaves in ease does not
  // matter.
  return EaseFromName(name, ease) ? ease : fallback;
}
