// UIFinish: the screen that closes a stage, with two panels.
//
// The win panel shows the stage just won, the kills and their coin reward
// (5 coins a kill, counted up and credited), then the continue button; the
// fail panel shows the stage lost and the retry button. Both leave through a
// possible interstitial and UIManager::Restart, which reloads the game scene
// on the stage User has saved (the next one after a win, the same after a
// loss). The bar towards the next level skin (a skin had for won stages)
// shows only while such a skin is pending: it starts where the stages won
// before this one leave it and fills by one win's share. When it fills up,
// the gift screen follows in place of the continue button and hands the
// skin over; the next stage loads once the gift closes. The panel moves on
// once, whichever of the continue button and the gift comes first. After
// the win panel and any gift, a player holding three keys visits the chest
// room before the next stage loads.
#pragma once

#include <string_view>

#include "progression/ui_exposed_gift.h"
#include "progression/ui_skin_progress.h"
#include "ui/ui_screen.h"

namespace platform {
class Button;
class RectTransform;
class Text;
}  // namespace platform

class UIFinish : public UIScreen {
 public:
  static constexpr int kCoinsPerKill = 5;

  /// The bar towards the next level skin.
  platform::Ref<UISkinProgress> skinProgress;
  /// The gift that hands the level skin over once the bar is full.
  platform::Ref<UIExposedGift> skinScreen;
  platform::Ref<platform::RectTransform> killsGroup;
  platform::Ref<platform::Text> killsText;
  platform::Ref<platform::RectTransform> moneysGroup;
  platform::Ref<platform::Text> moneysText;
  platform::Ref<platform::RectTransform> winScreen;
  platform::Ref<platform::RectTransform> failScreen;
  platform::Ref<platform::Button> winButton;
  platform::Ref<platform::Button> loseButton;
  platform::Ref<platform::Text> levelComplete;
  /// Holder of the confetti pieces thrown over a win (optional).
  platform::Ref<platform::RectTransform> confetti;
  /// Holder of the coins that fly from the reward into the coin balance
  /// (optional; stretched over the screen).
  platform::Ref<platform::RectTransform> flyingCoins;

  std::string_view TypeName() const override { return "UIFinish"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// The coin reward of a won stage with `kills` enemies killed.
  static int RewardFor(int kills) { return kills * kCoinsPerKill; }

  /// Opens the win panel (User::Finish, after the stage counter moved on).
  void FinishMenu();
  /// Opens the fail panel; `instant` when it replaces the revive offer.
  void FailMenu(bool instant);
  /// The continue button of the win panel.
  void WinNext();
  /// The retry button of the fail panel.
  void FailNext();
  /// Sets the skin bar up for the next level skin, or hides it when every
  /// level skin has been had.
  void InitializeSkinUnlock();
  /// The skin bar is full: the gift screen takes over, and the next stage
  /// follows once it closes.
  void GetTreasure(HC::Core::ISkin& skin);
  /// Pops the kills and the reward in, counts and credits `moneys` coins,
  /// then pops the continue button in.
  void WinSequence(int moneys);

  /// "win", "fail" or "none": the panel on screen.
  std::string_view OpenPanel() const;

 private:
  void ShowFaded(float seconds);
  void FadeOutGameDisplay(float seconds);
  void ThrowConfetti();
  void FlyCoins();
  void PopInWinButton(float seconds);
  /// True the first time only: the panel leaves once.
  bool MoveOn();
  /// After the win panel and any gift: the chest room when the player holds
  /// three keys, then the interstitial and the next stage.
  static void LeaveWin(float restartDelay);

  bool movingOn_ = false;
  bool listensToBar_ = false;
};
