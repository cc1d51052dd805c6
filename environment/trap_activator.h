// TrapActivator: a trap button. A knife or a booster projectile that strikes
// it presses it: the button sinks to `pressedPos` and shows `endMaterial`,
// and every ready trap among the direct children of `parentTraps` fires.
// A button that may repeat (`canRepeat`) rises again once each of its
// repeatable traps (those not one-use) has re-armed; hits while it is down
// or rising are ignored. Its movements keep their real pace in slow motion.
// The button rations one press's shared feedback: at most one slow motion or
// camera shake (one flag for both), one dip of the master pitch, one looping
// trap sound and one fade-out of it; the flags clear when it rises.
// It collects its traps at start, when every object of the stage exists:
// each child with a Trap that is active, or that hid itself when created,
// with its start-up settings read first, so the order in which the button
// and its traps were created changes nothing.
// Does not: destroy the knife that struck it, or find traps outside
// `parentTraps`' direct children.
#pragma once

#include <string_view>
#include <vector>

#include "fighter/shell_contracts.h"
#include "platform/assets/resources.h"
#include "platform/math/types.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"
#include "platform/tween/tween.h"

namespace platform {
class MeshRenderer;
class Transform;
}  // namespace platform
class Trap;

class TrapActivator : public platform::Component, public IDamageable {
 public:
  // Tuning values, set in the template.
  /// The visible button; its transform moves when pressed.
  platform::Ref<platform::MeshRenderer> button;
  /// Parent whose direct children are this button's traps.
  platform::Ref<platform::Transform> parentTraps;
  /// Rises again once its repeatable traps have re-armed.
  bool canRepeat = true;
  /// Shown while pressed.
  platform::AssetRef<platform::Material> endMaterial;
  /// Local position of the pressed button.
  platform::Vec3 pressedPos{0.0f};
  /// Seconds of the press and of the return.
  float pressedTime = 0.15f;

  // State.
  /// The unpressed button's material and local position, captured at creation.
  std::shared_ptr<const platform::Material> startMaterial;
  platform::Vec3 startPos{0.0f};
  /// Every trap of this button, in child order; and those not one-use.
  std::vector<platform::Ref<Trap>> traps;
  std::vector<platform::Ref<Trap>> repeatTraps;
  /// Down: from the press until the return movement has finished.
  bool isPressed = false;
  // Feedback already given in this press.
  bool enabledPich = false;
  bool enabledSoundFade = false;
  bool isPlayClip = false;
  bool enableEffect = false;

  std::string_view TypeName() const override { return "TrapActivator"; }
  void Reflect(platform::FieldVisitor& v) override;

  void TakeHit(platform::Transform& targetHit, Shell& shell) override;
  void TakeHitBuster(platform::Transform& targetHit, platform::SceneObject& shellObj, IShell& shell) override;

  /// Presses the button and fires its ready traps (nothing while down).
  void EnableButton();
  /// Sends the button back up (nothing unless down).
  void DisableButton();
  void ActivateTraps();
  /// A trap re-armed: rises once every repeatable trap is ready.
  void CheckReadyTraps();

  void GetSettings();
  void GetTraps();

  // Feedback requests of the traps, each at most once per press.
  void StartSlowmotion(float endValue, float duration, bool pingPong, float delay);
  void StartShake(float strenght, float time, int vibro, float delay);
  void UsePitch(float value, float delay);
  void PlayTrapClip(std::string_view clip);
  void FadeSoundOut(float duration, float delay);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  platform::TweenHandle move_;
  bool collected_ = false;
};
