// UIReviveScreen: the offer to continue a lost stage once by watching a
// rewarded video.
//
// Opened by User::ShowRevive when the Fighter is killed or a hostage dies. A
// six-second countdown drains a bar and a ring; the revive button pulses for
// attention; the decline link appears after 3 s and the offer closes by
// itself as a game over after 7 s. A granted video continues the stage (one
// revive per stage); a declined, timed-out or failed offer fails the stage
// and opens the fail panel at once. Without internet, or with the revive
// used up, no offer shows and the stage fails straight away. All motion runs
// on unscaled time, since the game is slowed or stopped behind it.
#pragma once

#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/tween/tween.h"

namespace platform {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace platform
class UIPerfectButton;

class UIReviveScreen : public platform::Component {
 public:
  static constexpr float kDeclineAfter = 3.0f;   ///< the decline link takes input from here
  static constexpr float kCloseAfter = 7.0f;     ///< the offer closes itself as a game over
  static constexpr float kCountdown = 6.0f;      ///< the bar and ring drain over this
  static constexpr float kCountdownDelay = 1.0f;

  platform::Ref<platform::CanvasGroup> group;
  platform::Ref<platform::Image> blackout;
  platform::Ref<platform::Image> counterProgressLine;
  platform::Ref<platform::Image> counterProgressCenter;
  platform::Ref<platform::Text> header;
  /// The decline link; its object carries a button.
  platform::Ref<platform::Text> noThanks;
  platform::Ref<UIPerfectButton> reviveButton;

  /// Runs when the player does not continue; set (replaced) by each offer.
  std::function<void()> onReviveFailed;
  /// The one revive of this stage has been used.
  bool reviveSucceed = false;
  /// Revives used on this stage (the level-finish report carries it).
  int revivesCount = 0;
  /// The pending automatic close.
  platform::TweenHandle closeTween;

  std::string_view TypeName() const override { return "UIReviveScreen"; }

  /// Opens the offer, or fails the stage at once when no revive is possible.
  void ShowReviveScreen();
  /// No revive used yet on this stage and the internet is reachable.
  bool isReviveReady() const;
  /// The offer is on screen (from ShowReviveScreen until it closes).
  bool IsOpen() const { return open_; }
  /// The revive button: plays the rewarded video.
  void Revive_Watch();
  void Revive_Callback(bool success);
  /// Closes the offer; with `gameOver` the stage fails and the fail panel
  /// opens without its fade.
  void CloseReviveScreen(bool gameOver);
  /// The scales the opening animation changes back to 1.
  void Reset();

 protected:
  void OnDestroy() override;

 private:
  platform::Button* declineButton() const;
  void InvokeReviveFailed();

  bool open_ = false;
};

/// The name the level-finish report and older callers use.
using UIRevive = UIReviveScreen;
