// Trap: the base of every trap a button fires (spikes, pendulums, fans, fire,
// falling floors, presses) and of the traps that fire themselves.
//
// A trap is ready (`isReady`) until its button fires it; the kind then moves
// its working parts and sets `isReady` again when it has re-armed, telling
// its button through CheckReadyTraps. Whatever touches a working part reaches
// the kind through its TrapTrigger as TriggerEffect. The trap learns its
// button (`trapActivator`) only when first fired: every feedback request made
// through the helpers below is dropped quietly before that (an enemy can walk
// into a pendulum ball that is not hidden at start).
// GetSettings runs once, at the trap's start or earlier when its button
// collects it (EnsureSettings), so a kind that forces `onlyOneUse` there does
// so before the button reads it, whichever of the two was created first.
// Does not: fire itself, or decide what a touch does; the kinds do that.
#pragma once

#include <functional>
#include <string_view>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"
#include "platform/tween/ease.h"

namespace platform {
class SceneObject;
}
class Enemy;
class TrapActivator;

class Trap : public platform::Component {
 public:
  /// Design data only: what a trap object is meant to be.
  enum class TypeTrap {
    Spike = 0,
    Pendulum = 1,
    Fan = 2,
    HingedWall = 3,
    Fire = 4,
    FallFloor = 5,
    Press = 6,
    FloorFan = 7,
    GlassTrap = 8,
    Springboard = 9
  };

  // Tuning values.
  /// Seconds between firing and the first movement (kinds that wait).
  float delayStart = 0.0f;
  /// A one-use trap stays spent once fired; its button does not wait for it.
  bool onlyOneUse = false;

  // State.
  /// The button that last fired this trap; empty until the first firing.
  platform::Ref<TrapActivator> trapActivator;
  /// The trap may be fired.
  bool isReady = true;
  /// The kind hid its own object when created; its button still owns it.
  bool hiddenAtStart = false;

  // The kind's operations, in this order.
  /// Reads the kind's start-up state; the base does nothing.
  virtual void GetSettings() {}
  /// Fires the trap; the base only clears `isReady`. Every kind calls it first.
  virtual void ActivateTrap() { isReady = false; }
  /// `target` touched one of the trap's working parts.
  virtual void TriggerEffect(platform::SceneObject& target) = 0;

  /// Runs GetSettings unless it has run already.
  void EnsureSettings();

  void Reflect(platform::FieldVisitor& v) override;

 protected:
  void OnStart() override;

  // Feedback through the button that fired the trap (dropped without one).
  void StartSlowmotion(float endValue, float duration, bool pingPong, float delay);
  void StartShake(float strenght, float time, int vibro, float delay);
  void UsePitch(float value, float delay);
  void PlayTrapClip(std::string_view clip);
  void FadeSoundOut(float duration, float delay);
  void CheckReadyTraps();

  /// Calls `fn` after `seconds` of real time, unless this trap is gone by then.
  void After(float seconds, std::function<void()> fn);

  /// The enemy `target` belongs to (its own or a parent's), or null.
  static Enemy* EnemyOf(platform::SceneObject& target);
  /// An impulse on the enemy's pelvis.
  static void Push(Enemy& enemy, const platform::Vec3& impulse);
  /// `seconds` of real time later, `damage` (a kill when `oneShot`) for the
  /// enemy, unless it is gone by then (or already dead, for a kill).
  void DamageLater(Enemy& enemy, float seconds, float damage, bool oneShot);
  /// The ease named in a template field; `fallback` for an unknown name.
  static platform::Ease EaseNamed(std::string_view name, platform::Ease fallback);

 private:
  bool settingsRead_ = false;
};

KNIFELINE_ENUM_NAMES(Trap::TypeTrap, "Spike", "Pendulum", "Fan", "HingedWall", "Fire", "FallFloor", "Press",
                     "FloorFan", "GlassTrap", "Springboard")
