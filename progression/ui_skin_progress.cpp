/*
 * Fills the bar towards the next skin one step at a time and announces the skin when a step ends
 * full. InitializeProgress must run first, as it sets the start, the step size and the skin's
 * name; ProgressNext then starts a tween for each bar present, and those tweens call BarMoved
 * while moving and StepEnded on arrival. step_ and barsFilling_ tie the callbacks together, so
 * that two bars give one answer and ends from an earlier step are dropped.
 */
#include "progression/ui_skin_progress.h"

#include <functional>

#include "core/audio_handler.h"
#include "core/persistent_keys.h"
#include "platform/math/functions.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/ui_shop.h"
#include "ui/ui_manager.h"

using namespace platform;

void UISkinProgress::Reflect(FieldVisitor& v) {
  UIScreen::Reflect(v);
  Field(v, "itemIcon", itemIcon);
  Field(v, "itemFill", itemFill);
  Field(v, "itemSliderFill", itemSliderFill);
  Field(v, "itemProgress", itemProgress);
  Field(v, "progressValue", progressValue);
}

// Rounds to the nearest whole percent, halves going to the even number: 0.125 gives 12.5 and so
// "12%".
std::string UISkinProgress::Percentage(float progress) {
  return std::to_string(RoundToEven(progress * 100.0f)) + "%";
}

void UISkinProgress::InitializeProgress(std::optional<float> startProgress, std::optional<float> progressPerMove,
                                        HC::Core::ISkin& skin) {
  const float start = startProgress ? *startProgress : Prefs::GetFloat(PersistentKeys::kUISkinProgress, 0.0f);
  if (progressPerMove) progressValue = *progressPerMove;
  ++step_;  // a step still filling from before no longer counts
  barsFilling_ = 0;
  itemProgressValue = start;
  if (itemFill) {
    Tweens::Kill(itemFill->Id());
    itemFill->SetFillAmount(start);
  }
  if (itemSliderFill) {
    Tweens::Kill(itemSliderFill->Id());
    itemSliderFill->SetValueWithoutNotify(start);
  }
  if (itemIcon) itemIcon->SetSprite(skin.GetAdditionalData(0));
  currentSkin = skin.GetName();
  if (itemProgress) itemProgress->SetText(Percentage(start));
}

void UISkinProgress::BarMoved(float shown) {
  if (itemProgress) itemProgress->SetText(Percentage(shown));
  UIManager::ContinuousTaptic(0.1f, [] {
    if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("UI_skin_progress");
  });
}

void UISkinProgress::ProgressNext(float time, bool speedBased) {
  itemProgressValue += progressValue;
  const int step = ++step_;
  barsFilling_ = 0;
  // Each bar fills linearly, the label following what it shows.
  auto fill = [&](Tween tween, std::function<float()> shown) {
    ++barsFilling_;
    tween.SetEase(Ease::Linear)
        .SetSpeedBased(speedBased)
        .SetUpdate(true)
        .OnUpdate([self = Ref<UISkinProgress>(this), shown = std::move(shown)] {
          if (self) self->BarMoved(shown());
        })
        .OnComplete([self = Ref<UISkinProgress>(this), step] {
          if (self) self->StepEnded(step);
        });
  };
  if (Image* image = itemFill.Get()) {
    Tweens::Kill(image->Id());
    fill(UiTweens::FillTo(*image, itemProgressValue, time), [image = itemFill] { return image ? image->fillAmount() : 0.0f; });
  }
  if (Slider* slider = itemSliderFill.Get()) {
    Tweens::Kill(slider->Id());
    fill(UiTweens::ValueTo(*slider, itemProgressValue, time),
         [bar = itemSliderFill] { return bar ? bar->normalizedValue() : 0.0f; });
  }
  // Stored before the bars arrive, so closing the screen in the middle of a step does not lose the
  // progress.
  Prefs::SetFloat(PersistentKeys::kUISkinProgress, itemProgressValue);
  // With neither bar set no tween will report an end, so the step is ended here.
  if (barsFilling_ == 0) StepEnded(step);
}

// With two bars the count goes 2, 1, 0: the first end returns, the second sets -1 and goes on to
// the check for full. The -1 marks the step as answered, so a further call with the same number
// returns at once.
void UISkinProgress::StepEnded(int step) {
  // One answer per step: the last bar to arrive gives it.
  if (step != step_ || barsFilling_ < 0) return;
  if (barsFilling_ > 0 && --barsFilling_ > 0) return;
  barsFilling_ = -1;
  if (itemProgressValue < 1.0f - kFullTolerance) return;
  if (HC::Core::ISkin* skin = UIShop::FindSkin(currentSkin)) onProgressComplete.Invoke(*skin);
}

void UISkinProgress::OnDestroy() {
  if (itemFill) Tweens::Kill(itemFill->Id());
  if (itemSliderFill) Tweens::Kill(itemSliderFill->Id());
}
