// UiAdView: the advertisement overlay a player sees, built of interface
// elements.
//
// Models: the AdView of windowed runs. On a canvas of its own, sorted above
// every game canvas and kept across scene loads, it shows
//   "AdOverlay"      a dimmed full-screen backdrop that holds the pointer, with
//   "AdPicture"      the promo card: a gradient picture drawn from vector
//                    shapes (sun, hills, a round little hero, sparkles), the
//                    made-up game's title, tagline and call to action, and an
//                    "AD" tag; pressing it is a click on the advertisement;
//   "AdCloseButton"  top right: the seconds left inside a draining ring, and
//                    the ✕ once the countdown is over (pressable all along);
//                    rewarded advertisements add a line saying when the
//                    reward comes;
//   "AdBanner"       a strip at the bottom (or top) in the banner's colour,
//                    under the full-screen card when both are up.
// Presses go to the AdViewInput the service gives, so the script line
// "click AdCloseButton" closes an advertisement as a finger would.
// Use: UseLocalAds(settings, std::make_unique<UiAdView>());
// The elements are made on first use and again after a reset clears the
// scenes; each promo picture is drawn once per creative and kept.
// Does NOT: time anything or decide what a press means (the service does),
// or animate the card in and out.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ads/ad_view.h"
#include "platform/scene/ref.h"

namespace platform {

class Canvas;
class Image;
class SceneObject;
class Text;
struct Sprite;

class UiAdView final : public AdView {
 public:
  /// Sorting order of the overlay's canvas: above any game canvas.
  static constexpr int kSortingOrder = 32000;

  UiAdView();
  ~UiAdView() override;

  void SetInput(AdViewInput input) override;
  void OpenFullscreen(AdFormat format, const AdCreative& creative, float countdownSeconds) override;
  void SetCountdown(float remainingSeconds) override;
  void CloseFullscreen() override;
  void ShowBanner(BannerPosition position, const Color& background) override;
  void HideBanner() override;

  /// The overlay's canvas, made when needed (tests and captures).
  Canvas& canvas();

 private:
  struct Elements;
  void Build();
  bool Built() const;
  void ShowCreative(const AdCreative& creative);
  const std::shared_ptr<const Sprite>& PromoPicture(const AdCreative& creative);

  std::shared_ptr<AdViewInput> input_;  // buttons hold it weakly: the view may go first
  std::unique_ptr<Elements> ui_;
  std::map<std::string, std::shared_ptr<const Sprite>> pictures_;  // by title
  AdFormat format_ = AdFormat::Interstitial;
  float countdownLength_ = 0.0f;  // seconds, for the ring
  int shownSeconds_ = -1;
};

}  // namespace platform
