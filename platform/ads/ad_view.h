// AdView: what the local advertisement service puts on screen.
//
// Models: the full-screen advertisement (a promo card for a made-up game, a
// countdown and a close button) and the banner strip. The service tells the
// view what to show; the view reports the player's presses back through the
// AdViewInput it was given. Names of the on-screen elements, for scripts and
// screen lookups: "AdOverlay" (the full-screen advertisement), "AdPicture"
// (the card; pressing it is a click on the advertisement), "AdCloseButton"
// (shows the seconds left while the countdown runs, then the ✕) and
// "AdBanner" (the strip).
// UiAdView (ui_ad_view.h) draws it with the interface toolkit. HeadlessAdView
// keeps the same state without drawing, so tests and headless runs can read
// what a player would see.
// Use: LocalAdService owns its view; tests read it with service.view().
// Does NOT: time anything (the service runs the countdown and tells the view),
// or decide what a press means.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ads/ads.h"
#include "platform/math/types.h"

namespace platform {

/// Names of the overlay's elements.
inline constexpr const char* kAdOverlayName = "AdOverlay";
inline constexpr const char* kAdPictureName = "AdPicture";
inline constexpr const char* kAdCloseButtonName = "AdCloseButton";
inline constexpr const char* kAdBannerName = "AdBanner";

/// The picture of one advertisement: a promo card for a made-up game.
struct AdCreative {
  std::string title;       ///< the made-up game's name, large
  std::string tagline;     ///< one line under the title
  std::string callToAction;///< the button-like label on the card
  Color top{1, 1, 1, 1};   ///< card gradient, top colour
  Color bottom{1, 1, 1, 1};///< card gradient, bottom colour
  Color accent{1, 1, 1, 1};///< call-to-action and title outline
};

/// The player's presses, reported by the view.
struct AdViewInput {
  std::function<void()> pressClose;
  std::function<void()> pressPicture;
  std::function<void()> pressBanner;
};

class AdView {
 public:
  virtual ~AdView() = default;
  /// Given once by the service before anything is shown.
  virtual void SetInput(AdViewInput input) = 0;

  virtual void OpenFullscreen(AdFormat format, const AdCreative& creative, float countdownSeconds) = 0;
  /// Seconds left; at 0 the close button turns into the ✕.
  virtual void SetCountdown(float remainingSeconds) = 0;
  virtual void CloseFullscreen() = 0;

  /// Shows the banner strip (or changes its look), or removes it.
  virtual void ShowBanner(BannerPosition position, const Color& background) = 0;
  virtual void HideBanner() = 0;
};

/// The view of headless runs: state only, presses by call.
class HeadlessAdView final : public AdView {
 public:
  struct Fullscreen {
    AdFormat format = AdFormat::Interstitial;
    AdCreative creative;
    float remainingSeconds = 0.0f;
    bool closeIsCross() const { return remainingSeconds <= 0.0f; }
  };
  struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    Color background{0, 0, 0, 1};
  };

  // Nothing to press on: headless presses go straight to the service.
  void SetInput(AdViewInput) override {}
  void OpenFullscreen(AdFormat format, const AdCreative& creative, float countdownSeconds) override {
    fullscreen_ = Fullscreen{format, creative, countdownSeconds};
  }
  void SetCountdown(float remainingSeconds) override {
    if (fullscreen_) fullscreen_->remainingSeconds = remainingSeconds;
  }
  void CloseFullscreen() override { fullscreen_.reset(); }
  void ShowBanner(BannerPosition position, const Color& background) override { banner_ = Banner{position, background}; }
  void HideBanner() override { banner_.reset(); }

  const std::optional<Fullscreen>& fullscreen() const { return fullscreen_; }
  const std::optional<Banner>& banner() const { return banner_; }

 private:
  std::optional<Fullscreen> fullscreen_;
  std::optional<Banner> banner_;
};

}  // namespace platform
