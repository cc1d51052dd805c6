// UIPerfectButton: a looping attention animation on a button that asks to be
// pressed: a shine sweeps across the face, a white flash blinks twice and the
// button pulses, then it rests for `delay` seconds and starts again. Runs on
// unscaled time. Play and Stop also switch the button's availability.
#pragma once

#include <memory>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/tween/tween.h"

namespace platform {
class Button;
class Image;
struct Sprite;
}  // namespace platform

class UIPerfectButton : public platform::Component {
 public:
  float blinkDuration = 0.7f;   ///< the shine's sweep
  float flashStartTime = 0.2f;
  float flashDuration = 0.2f;
  float flashFade = 0.7f;       ///< alpha the flash reaches
  float scaleStartTime = 0.25f;
  float scaleDuration = 1.0f;
  float scale = 0.15f;          ///< pulse, as a share of the button's scale
  float delay = 1.0f;           ///< rest between two rounds

  /// The shine that sweeps across (its rect x runs from −50 to width + 50).
  platform::Ref<platform::Image> flare;
  /// A white overlay of the face.
  platform::Ref<platform::Image> flash;
  std::shared_ptr<const platform::Sprite> normalButton;
  std::shared_ptr<const platform::Sprite> disabledButton;
  platform::Ref<platform::Button> button;
  bool playOnAwake = true;

  bool isPlaying = false;
  platform::Vec3 lastScale{1.0f};
  platform::Sequence sequence;

  std::string_view TypeName() const override { return "UIPerfectButton"; }

  void PlayAnimation(bool changeInteractable);
  void StopAnimation(bool changeInteractable);
  void Restart();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};
