/*
 * Shows the stage number once at start and, when asked, fades the slider group and moves the bar.
 */
#include "ui/ui_game.h"

#include <string>

#include "core/user.h"
#include "platform/scene/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

using namespace platform;

void UIGame::Reflect(FieldVisitor& v) {
  UIScreen::Reflect(v);
  Field(v, "sliderGroup", sliderGroup);
  Field(v, "progressSlider", progressSlider);
  Field(v, "progressLevelText", progressLevelText);
}

void UIGame::OnStart() {
  // The stored counter is one behind the number shown: a value of 4 reads as 5.
  if (progressLevelText && User::instance)
    progressLevelText->SetText(std::to_string(User::instance->currentStage + 1));
}

void UIGame::ShowInGameSlider(float alpha) {
  if (sliderGroup) UiTweens::FadeTo(*sliderGroup, alpha, 0.35f);
}

void UIGame::UpdateSlider(float value) {
  if (!progressSlider) return;
  Tweens::Kill(progressSlider->Id());
  // Speed-based, so 0.5 is a rate and not a time: going from 0.2 to 0.6 takes 0.8 s.
  UiTweens::ValueTo(*progressSlider, value, 0.5f).SetSpeedBased(true).SetEase(Ease::Linear).SetUpdate(true);
}
