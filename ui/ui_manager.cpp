/*
 * Prepares the game scene's interface at start, then hides the menu, fades the screen, counts down
 * and refreshes balances on request. OnStart fills the menu from User and hooks the name field and
 * the start of a run. FadeOnStart, FadeInAndOut and Restart share one black image;
 * StartScreenShown reads its alpha together with the menu's input state and startMenuLeaving_. The
 * effects are tweens that outlast the call, so their callbacks test again what they touch. An
 * element absent from the scene costs its own effect and not the rest.
 */
#include "ui/ui_manager.h"

#include <algorithm>
#include <cmath>

#include "core/user.h"
#include "fighter/follow.h"
#include "platform/haptics/haptics.h"
#include "platform/render/camera.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/ui_chest_room.h"
#include "progression/ui_counter_manager.h"
#include "progression/ui_leagues_progress.h"
#include "progression/ui_shop.h"
#include "progression/upgrades_ui.h"
#include "ui/ui_effects.h"
#include "ui/tutorial.h"
#include "ui/ui_debug.h"
#include "ui/ui_finish.h"
#include "ui/ui_game.h"
#include "ui/ui_popups.h"
#include "ui/ui_revive.h"
#include "ui/ui_rate_us.h"
#include "ui/ui_screen.h"
#include "ui/ui_settings.h"

using namespace platform;

void UIManager::Reflect(FieldVisitor& v) {
  Field(v, "settingsButton", settingsButton);
  Field(v, "startMenu", startMenu);
  Field(v, "timerCanvas", timerCanvas);
  Field(v, "timer", timer);
  Field(v, "nameField", nameField);
  Field(v, "moneyText", moneyText);
  Field(v, "coinsText", coinsText);
  Field(v, "coinsIcon", coinsIcon);
  Field(v, "rubiesText", rubiesText);
  Field(v, "rubyIcon", rubyIcon);
  Field(v, "mainCamera", mainCamera);
  Field(v, "cameraBlackFade", cameraBlackFade);
  Field(v, "userCamera", userCamera);
  Field(v, "tutorial", tutorial);
  Field(v, "popupsModule", popupsModule);
  Field(v, "effects", effects);
  Field(v, "playersScreen", playersScreen);
  Field(v, "leaguesProgress", leaguesProgress);
  Field(v, "gameModule", gameModule);
  Field(v, "boostersModule", boostersModule);
  Field(v, "countersModule", countersModule);
  Field(v, "settings", settings);
  Field(v, "reviveScreen", reviveScreen);
  Field(v, "finishModule", finishModule);
  Field(v, "shop", shop);
  Field(v, "rateUs", rateUs);
  Field(v, "upgrades", upgrades);
  Field(v, "chestRoom", chestRoom);
  Field(v, "debugModule", debugModule);
}

// The revive offer is asked first, so it wins if a finish panel is open at the same time.
std::string_view UIManager::OpenPanel() const {
  if (reviveScreen && reviveScreen->IsOpen()) return "revive";
  return finishModule ? finishModule->OpenPanel() : "none";
}

void UIManager::OnCreate() { instance = this; }

void UIManager::OnDestroy() {
  // Clears the pointer only if it is still this object's: if a new manager has registered before
  // the old one goes, it must stay registered.
  if (instance == this) instance = nullptr;
}

void UIManager::OnStart() {
  User* user = User::instance;
  if (settings) settings->InitializeSettings();
  if (nameField && user) nameField->SetTextWithoutNotify(user->nickname);
  if (nameField) {
    nameField->onEndEdit.Add(*this, [this](const std::string& text) { InputName(text); });
  }
  if (rateUs) rateUs->Show();
  // Without a User the stage counts as 0, which is no booster stage.
  const int current = user ? user->currentStage : 0;
  if (leaguesProgress) {
    const auto& numbers = leaguesProgress->LevelNumbersInCurrentLeague();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const int a = numbers[i];
      // Labels booster stages still ahead; the position passed on is one-based. At stage 6, a
      // league holding 6 and 11 gets a label for 11 alone, since 6 < 6 fails.
      if (IsBoosterStage(a) && current < a) leaguesProgress->ShowLabelAt(0, static_cast<int>(i) + 1);
    }
  }
  if (IsBoosterStage(current) && boostersModule) boostersModule->Show();
  if (user) {
    user->onGameRunned.Add(*this, [this] {
      if (settingsButton) settingsButton->SetInteractable(false);
      // Closed as its own button closes it, so a changed switch is stored.
      if (settings && settings->sceneObject().activeSelf()) settings->Close();
    });
  }
}

void UIManager::HideStartMenu() {
  // Set before the fades, so a FadeOnStart still in progress sees it and does not give the leaving
  // menu its input back.
  startMenuLeaving_ = true;
  if (debugModule && debugModule->debugGroup) debugModule->debugGroup->SetActive(false);
  if (moneyText) UiTweens::FadeTo(*moneyText, 0.0f, 0.5f);
  if (startMenu) {
    // Leaving: no second press while it fades out.
    startMenu->SetInteractable(false);
    UiTweens::FadeTo(*startMenu, 0.0f, 0.35f).OnComplete([menu = startMenu] {
      if (menu) menu->sceneObject().SetActive(false);
    });
  }
}

void UIManager::FadeOnStart() {
  if (!cameraBlackFade) return;
  cameraBlackFade->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
  // The start menu takes input once the player can see it.
  if (startMenu && !startMenuLeaving_) startMenu->SetInteractable(false);
  // The fade ends 0.7 s after this call: 0.5 s of waiting and 0.2 s of clearing.
  UiTweens::FadeTo(*cameraBlackFade, 0.0f, kFadeOnStartSeconds)
      .SetDelay(kFadeOnStartDelay)
      .OnComplete([self = Ref<UIManager>(this)] {
        // The flag is tested again because HideStartMenu may have run during the wait.
        if (self && self->startMenu && !self->startMenuLeaving_) self->startMenu->SetInteractable(true);
      });
}

bool UIManager::StartScreenShown() const {
  if (startMenuLeaving_) return false;
  if (startMenu && !startMenu->interactable()) return false;
  // Partly clear still counts as covered: the alpha must have reached 0. With no fade image there
  // is nothing to wait for.
  return !cameraBlackFade || cameraBlackFade->color().a <= 0.0f;
}

void UIManager::FadeInAndOut(float duration, float delay) {
  if (!cameraBlackFade) return;
  // The way back starts from the first fade's completion, so the two do not pull at the same
  // alpha. Black holds for `delay`: 0.3 and 1 take 0.3 + 1 + 0.3 = 1.6 s.
  UiTweens::FadeTo(*cameraBlackFade, 1.0f, duration).OnComplete([fade = cameraBlackFade, duration, delay] {
    if (fade) UiTweens::FadeTo(*fade, 0.0f, duration).SetDelay(delay);
  });
}

void UIManager::Restart(float delay) {
  // Captures nothing and looks User up when it fires, so it does not depend on this manager still
  // being there.
  auto restart = [] {
    if (User::instance) User::instance->Restart();
  };
  // The restart must happen even with no image to darken; it then comes after `delay` alone, not
  // `delay` + 0.2 s.
  if (!cameraBlackFade) {
    Tweens::DelayedCall(delay, restart);
    return;
  }
  UiTweens::FadeTo(*cameraBlackFade, 1.0f, 0.2f).SetDelay(delay).OnComplete(restart);
}

void UIManager::UpdateMoneyText(bool counter, bool ruby, int value, float counterTime) {
  Text* label = ruby ? rubiesText.Get() : coinsText.Get();
  // A reference to the member, so the assignment at the end updates the right currency's memory.
  int& shown = ruby ? tempRubyCount : tempCoinsCount;
  if (value == -1) value = User::instance ? (ruby ? User::instance->secondoryMoneys : User::instance->moneys) : 0;
  // An unchanged value leaves a running count alone. Both memories begin at 0, so a first balance
  // of 0 leaves the label's text as it was.
  if (value == shown) return;
  if (label) {
    if (counter) {
      // Needs the old value: going from 120 to 150 counts up from 120, so `shown` may be
      // overwritten only after this call.
      UIEffects::TextCounter(*label, shown, value, counterTime);
    } else {
      label->SetText(std::to_string(value));
    }
  }
  // Holds the target at once, even while the label is still counting or when there is no label.
  shown = value;
}

void UIManager::RunTimer(int time, std::function<void()> onTimerEnd) {
  if (timerCanvas) UiTweens::FadeTo(*timerCanvas, 1.0f, 0.3f);
  if (moneyText) UiTweens::FadeTo(*moneyText, 0.0f, 0.5f);
  // Shared by the getter and the setter below, which both run after this method has returned.
  auto value = std::make_shared<float>(static_cast<float>(time) + 0.5f);
  // The number runs from time + 0.5 down to 0.5 so that each whole second is
  // shown for a second; its two ends round into the count (time … 1), never
  // to time + 1 or 0.
  const int lowest = std::min(1, time);
  Tweens::To([value] { return *value; },
             [value, label = timer, lowest, time](float v) {
               *value = v;
               // With time 3 the value starts at 3.5, which rounds to 4 and is clamped to 3; it
               // ends at 0.5, which rounds up to 1. For a time of 0 or less, `lowest` equals
               // `time`, which keeps the clamp's bounds in order.
               if (label) label->SetText(std::to_string(std::clamp(static_cast<int>(std::lround(v)), lowest, time)));
             },
             0.5f, static_cast<float>(time))
      .SetTarget(Id())
      .SetEase(Ease::Linear)
      .SetUpdate(true)
      .OnComplete([this, end = std::move(onTimerEnd)] {
        if (end) end();
        if (timerCanvas) UiTweens::FadeTo(*timerCanvas, 0.0f, 0.3f);
      });
}

void UIManager::InputName(const std::string& text) {
  // Stored as typed, even when empty; the players table puts the default name in place of an empty
  // one.
  if (User::instance) User::instance->nickname = text;
}

void UIManager::ContinuousTaptic(float delay, const std::function<void()>& onTaptic) {
  // The sum is static, so animations pulsing at the same time share it and bring each other's
  // pulses forward. It expects one call per physics step: with steps of 0.02 s and a delay of
  // 0.05, the third call reaches 0.06 and pulses.
  currentTime += Time::fixedDeltaTime();
  if (currentTime > delay) {
    Haptics::Light();
    if (onTaptic) onTaptic();
    currentTime = 0.0f;
  }
}
