// UIManager: the root of the game's interface in the game scene.
//
// Holds the screens and the interface's elements, prepares the start menu,
// hides it when the run begins, keeps the two currency labels in step with
// the balances, owns the full-screen black fade that covers scene reloads,
// runs an optional countdown, names the end-of-stage panel on screen and
// throttles the haptic pulses of fast animations. The whole interface is
// rebuilt with every scene load.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class Button;
class Camera;
class CanvasGroup;
class Image;
class InputField;
class Text;
}  // namespace platform
class Follow;
class UITutorial;
class UIPopups;
class UIEffects;
class UIGame;
class UIScreen;
class UILeaguesProgress;
class UIReviveScreen;
class UIFinish;
class UIShop;
class UISettings;
class UIRateUs;
class UpgradesUI;
class UIChestRoom;
class UIDebug;
class UICounterManager;

class UIManager : public platform::Component {
 public:
  static inline UIManager* instance = nullptr;
  /// Accumulator of ContinuousTaptic.
  static inline float currentTime = 0.0f;

  platform::Ref<platform::Button> settingsButton;
  platform::Ref<platform::CanvasGroup> startMenu;
  platform::Ref<platform::CanvasGroup> timerCanvas;
  platform::Ref<platform::Text> timer;
  platform::Ref<platform::InputField> nameField;
  platform::Ref<platform::CanvasGroup> moneyText;
  platform::Ref<platform::Text> coinsText;
  platform::Ref<platform::Image> coinsIcon;
  platform::Ref<platform::Text> rubiesText;
  platform::Ref<platform::Image> rubyIcon;
  /// The world camera; the interface draws as an overlay without one.
  platform::Ref<platform::Camera> mainCamera;
  platform::Ref<platform::Image> cameraBlackFade;
  /// The gameplay camera rig, steered by the Fighter and shaken by impacts.
  platform::Ref<Follow> userCamera;
  /// The stage's hints, hidden at the first tap of a run.
  platform::Ref<UITutorial> tutorial;
  /// The short notices of a run (coins picked up, points, fever).
  platform::Ref<UIPopups> popupsModule;
  /// Flying coins and icons over the whole interface.
  platform::Ref<UIEffects> effects;
  /// The players screen with the rank bar, opened from the start menu.
  platform::Ref<UIScreen> playersScreen;
  platform::Ref<UILeaguesProgress> leaguesProgress;
  platform::Ref<UIGame> gameModule;
  /// The boosters screen, shown at the start of a booster stage.
  platform::Ref<UIScreen> boostersModule;
  /// The badges of the running counters (the boosters' stages left).
  platform::Ref<UICounterManager> countersModule;
  /// The settings screen, hidden when the run starts.
  platform::Ref<UISettings> settings;
  /// The rating prompt, offered at the start of a game scene.
  platform::Ref<UIRateUs> rateUs;
  /// The upgrade panel, opened from the start menu.
  platform::Ref<UpgradesUI> upgrades;
  /// The chest room, opened after a won stage with three keys.
  platform::Ref<UIChestRoom> chestRoom;
  /// The revive offer after a lost run.
  platform::Ref<UIReviveScreen> reviveScreen;
  /// The win and fail panels that close a stage.
  platform::Ref<UIFinish> finishModule;
  /// The knife shop, opened from the start menu.
  platform::Ref<UIShop> shop;
  /// The designers' panel; its object is there even while the panel is hidden.
  platform::Ref<UIDebug> debugModule;

  int tempCoinsCount = 0;  ///< value last written to coinsText
  int tempRubyCount = 0;   ///< value last written to rubiesText

  std::string_view TypeName() const override { return "UIManager"; }
  void Reflect(platform::FieldVisitor& v) override;

  void HideStartMenu();
  /// The black fade clears kFadeOnStartDelay s after the scene starts, over
  /// kFadeOnStartSeconds; the start menu takes input from then on.
  void FadeOnStart();
  static constexpr float kFadeOnStartDelay = 0.5f;
  static constexpr float kFadeOnStartSeconds = 0.2f;
  /// True while the start screen is fully in view and takes input: the black
  /// fade has cleared and the menu has not begun to leave.
  bool StartScreenShown() const;
  void FadeInAndOut(float duration, float delay);
  /// Fades to black after `delay` seconds, then restarts the game scene.
  void Restart(float delay);
  /// Refreshes one currency label; `value` −1 stands for the current balance.
  void UpdateMoneyText(bool counter, bool ruby, int value, float counterTime);
  /// An on-screen countdown of `time` seconds.
  void RunTimer(int time, std::function<void()> onTimerEnd);
  /// The nickname field's edit handler.
  void InputName(const std::string& text);
  /// A light pulse every time the calls add up to more than `delay` seconds
  /// of physics steps.
  static void ContinuousTaptic(float delay, const std::function<void()>& onTaptic);

  /// The end-of-stage panel on screen: "revive", "win", "fail" or "none".
  std::string_view OpenPanel() const;

  /// Stage indices 6, 11, 16, ... are booster stages.
  static bool IsBoosterStage(int stageIndex) { return stageIndex >= 6 && (stageIndex - 6) % 5 == 0; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  bool startMenuLeaving_ = false;  ///< HideStartMenu has run
};
