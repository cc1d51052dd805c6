// UIGame: the in-run heads-up display: the stage number and the
// kill-progress slider.
#pragma once

#include "ui/ui_screen.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

class UIGame : public UIScreen {
 public:
  platform::Ref<platform::CanvasGroup> sliderGroup;
  platform::Ref<platform::Slider> progressSlider;
  platform::Ref<platform::Text> progressLevelText;

  std::string_view TypeName() const override { return "UIGame"; }
  void Reflect(platform::FieldVisitor& v) override;

  void ShowInGameSlider(float alpha);
  /// Moves the bar to `value` at 0.5 per second of unscaled time.
  void UpdateSlider(float value);

 protected:
  void OnStart() override;
};
