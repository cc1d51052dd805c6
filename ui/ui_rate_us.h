// UIRateUs: the rating prompt, offered at the start of a game scene.
//
// It shows when the player has won at least two stages since the game was
// launched and either was never asked, or was asked fewer than three times
// and at least three days have been counted since the last time. A day is
// counted at a load of the game data that comes more than 24 hours after the
// last counted one. Closing the prompt (with or without stars) counts an
// attempt and restarts the day count; choosing any star ends the prompts for
// good, and five stars open the store page first. The counts are stored on
// every save of the game data ("RateUs_DaysPassed", "RateUs_TimeStamp",
// "RateUs_Attempts").
// Does not: check that the store page exists, or store the stars chosen.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/ref.h"
#include "ui/ui_screen.h"

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

class UIRateUs : public UIScreen {
 public:
  static constexpr float kDaySeconds = 86400.0f;

  std::string RateUsLink;
  platform::Ref<platform::Button> rateUsButton;
  /// The filled stars, 1 to 5.
  std::vector<platform::Ref<platform::SceneObject>> stars;
  int daysPassed = 0;
  std::string timestamp;
  int rating = 0;
  int totalCount = 0;
  float lastRateUsTime = 0.0f;

  std::string_view TypeName() const override { return "UIRateUs"; }

  /// Subscribes to the game's loads and saves; before the data is loaded.
  void InitializeRateUs();
  bool RateUsAvaialble() const;
  void Show() override;
  void Hide() override;
  void SetStar(int n);
  void RateUs();
  void CountAttempt();

  /// The load and save handlers.
  void OnLoad();
  void OnSave() const;
};
