// UISkinProgress: the win panel's bar towards the next skin handed out for
// won stages.
//
// The finish screen sets it up with where the bar starts and how much one
// win adds (InitializeProgress), then runs one filling step per win
// (ProgressNext). The bar may be drawn by a filled image, a slider or both;
// each fills linearly while the percentage label follows (never past 100 %,
// since a bar cannot fill past full) with sound and haptic ticks. When the
// step ends with the progress at full, onProgressComplete hands the skin to
// its listeners, once per step however many bars are drawn. The progress is
// stored under "UISkinProgress" at the start of each step, unclamped.
// Does not: decide which skin is next or grant it; the finish screen and the
// gift screen do.
#pragma once

#include <optional>
#include <string>

#include "platform/events/event.h"
#include "platform/scene/ref.h"
#include "progression/skin.h"
#include "ui/ui_screen.h"

namespace platform {
class Image;
class Slider;
class Text;
}  // namespace platform

class UISkinProgress : public UIScreen {
 public:
  /// Progress within this much of full counts as full: steps of 1 / n add
  /// up to a hair under 1 in floating point.
  static constexpr float kFullTolerance = 1e-4f;

  platform::Ref<platform::Image> itemIcon;
  platform::Ref<platform::Image> itemFill;         ///< optional
  platform::Ref<platform::Slider> itemSliderFill;  ///< optional
  platform::Ref<platform::Text> itemProgress;
  float progressValue = 0.2f;  ///< what one step adds, 1 = a full bar
  float itemProgressValue = 0.0f;
  /// The skin being earned: its stored name (the shop's slot holds the skin).
  std::string currentSkin;
  platform::Event<HC::Core::ISkin&> onProgressComplete;

  std::string_view TypeName() const override { return "UISkinProgress"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Sets the bar up for `skin`: it starts at `startProgress` (the stored
  /// progress when not given) and each step adds `progressPerMove` (the
  /// present `progressValue` when not given).
  void InitializeProgress(std::optional<float> startProgress, std::optional<float> progressPerMove,
                          HC::Core::ISkin& skin);
  /// One filling step over `time` seconds (`time` units a second when
  /// `speedBased`), on unscaled time.
  void ProgressNext(float time, bool speedBased);

  /// "37%": the progress in percent without decimals.
  static std::string Percentage(float progress);

 protected:
  void OnDestroy() override;

 private:
  void BarMoved(float shown);
  void StepEnded(int step);

  int step_ = 0;          ///< counts the steps; a late end of an old one is ignored
  int barsFilling_ = 0;   ///< bars of the current step still moving
};
