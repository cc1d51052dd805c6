// LocalAdService: the advertisement service of desktop and headless builds.
//
// Models: an ad-mediation service played out locally, steered by a policy:
//   fill          starts, loads succeed after loadSeconds (the default)
//   nofill        starts, every load fails with AdError::kNoFill
//   fail-display  loads succeed, every show fails with onDisplayFailed
//   slow          loads succeed after slowLoadSeconds
//   never-init    Start never completes, so nothing ever loads
//   consent       as fill, but consent applies and has not been given
// A shown advertisement is a real one on screen (AdView): a promo card, a
// countdown and a close button. The close button shows the seconds left and
// may be pressed at any time: pressed early, the advertisement closes at once
// (onHidden, and a rewarded one grants nothing); when the countdown ends a
// rewarded advertisement grants its reward (onRewardReceived) and the button
// turns into the ✕. An advertisement left open closes by itself
// autoCloseSeconds after the countdown, so an unattended run goes on.
// All timing is unscaled time, read once per frame in a FrameLoop hook
// (Input phase): a game paused with time scale 0 still sees the countdown run.
// Notifications are queued and delivered from that hook, in the order they
// fell due; one that falls due during a delivery waits for the next frame.
// Loads and shows before the service has started fail (kNotStarted/kNotReady);
// Start with an empty key logs an error and never completes.
// FrameLoop::ResetAll() returns the service to "not started" with no units,
// no listeners and the policy's consent state.
// Use:
//   UseLocalAds({.policy = AdPolicy::Consent},   // app start-up (--ads POLICY);
//               std::make_unique<UiAdView>());  // on screen (ui_ad_view.h)
//   world.Simulate(1);                            // tests: time moves it on
//   LocalAds()->PressClose();                     // as the player would
// Script lines (registered by UseLocalAds): "ad close", "ad click",
// "ad banner-click" press the overlay's elements and fail the run when the
// element is not on screen. The state line gains an "ads" section.
// Does NOT: reach the network, refresh banners, remember consent across runs,
// or show more than one full-screen advertisement at a time.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_view.h"
#include "platform/ads/ads.h"

namespace platform {

enum class AdPolicy { Fill, NoFill, FailDisplay, Slow, NeverInit, Consent };
/// "fill", "nofill", "fail-display", "slow", "never-init", "consent".
std::string_view AdPolicyName(AdPolicy policy);
std::optional<AdPolicy> ParseAdPolicy(std::string_view name);

/// Installs the `ad` script command and the "ads" state section. Idempotent;
/// UseLocalAds calls it, --help calls it to list the command.
void RegisterAdScriptCommands();

/// Defaults as written. Seconds are unscaled time.
struct LocalAdSettings {
  AdPolicy policy = AdPolicy::Fill;
  float startSeconds = 0.5f;          ///< Start → onInitialized
  float loadSeconds = 0.75f;          ///< load → onLoaded/onLoadFailed
  float slowLoadSeconds = 8.0f;       ///< load → onLoaded under "slow"
  float interstitialSeconds = 5.0f;   ///< countdown of an interstitial
  float rewardedSeconds = 10.0f;      ///< countdown of a rewarded advertisement
  float autoCloseSeconds = 3.0f;      ///< after the countdown; < 0: stays open
  AdReward reward{"coins", 1};
};

class LocalAdService final : public AdService {
 public:
  /// `view` nullptr: a HeadlessAdView.
  explicit LocalAdService(LocalAdSettings settings = {}, std::unique_ptr<AdView> view = nullptr);
  ~LocalAdService() override;

  void SetVerboseLogging(bool verbose) override { verbose_ = verbose; }
  void Start(std::string_view key) override;
  bool IsInitialized() const override { return initialized_; }
  void ShowDebugger() override;

  bool ConsentApplies() const override;
  bool HasUserConsent() const override { return consentGiven_; }
  void SetHasUserConsent(bool given) override;

  void LoadAd(AdFormat format, const std::string& adUnitId) override;
  bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
  void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) override;
  bool IsShowingFullscreen() const override { return showing_.has_value(); }

  void CreateBanner(const std::string& adUnitId, BannerPosition position, const Color& background) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void DestroyBanner(const std::string& adUnitId) override;

  // --- steering and inspection (tests, scripts, the state line) ------------
  const LocalAdSettings& settings() const { return settings_; }
  /// Applies to starts, loads and shows asked for from now on.
  void SetPolicy(AdPolicy policy);
  AdView& view() { return *view_; }
  /// The view when it is the headless one (tests), else nullptr.
  HeadlessAdView* headlessView() { return dynamic_cast<HeadlessAdView*>(view_.get()); }

  /// The player's presses (the view's buttons and scripts call these).
  /// False, and nothing happens, when the element is not on screen.
  bool PressClose();
  bool PressPicture();
  bool PressBanner();

  struct Showing {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string placement;
    float elapsed = 0.0f;   ///< unscaled seconds on screen
    float length = 0.0f;    ///< countdown length
    bool finished = false;  ///< countdown over (reward granted if rewarded)
  };
  const std::optional<Showing>& showing() const { return showing_; }
  /// "interstitial"/"rewarded" for each ready unit, sorted, one per format.
  std::vector<std::string> ReadyFormats() const;
  /// The "ads" section of the state line.
  nlohmann::json Report() const;

 private:
  enum class UnitState { Idle, Loading, Ready };
  struct BannerUnit {
    BannerPosition position = BannerPosition::BottomCenter;
    Color background{0, 0, 0, 1};
    bool loaded = false;
    bool visible = false;
    std::uint64_t generation = 0;  // a destroy cancels its pending load
  };
  struct Pending {
    double due = 0.0;
    std::uint64_t sequence = 0;
    std::function<void()> deliver;
  };

  void Queue(float delaySeconds, std::function<void()> deliver);
  void OnFrame();
  void Deliver();
  void AdvanceShowing(float unscaledDelta);
  void Close();
  void RefreshBanner();
  void Reset();
  float LoadDelay() const;
  const AdCreative& NextCreative();
  static std::string UnitKey(AdFormat format, const std::string& adUnitId);

  LocalAdSettings settings_;
  std::unique_ptr<AdView> view_;
  bool verbose_ = false;
  bool starting_ = false;
  bool initialized_ = false;
  bool consentGiven_ = false;
  std::map<std::string, UnitState> units_;  // by UnitKey
  std::map<std::string, BannerUnit> banners_;
  std::uint64_t generation_ = 0;
  std::optional<Showing> showing_;
  std::vector<Pending> pending_;
  std::uint64_t nextSequence_ = 0;
  std::size_t creativeIndex_ = 0;
  std::uint64_t frameHook_ = 0;
  std::uint64_t resetHook_ = 0;
};

/// Installs a LocalAdService as the process's service, adds the script lines
/// and the "ads" state section, and returns it.
LocalAdService& UseLocalAds(LocalAdSettings settings = {}, std::unique_ptr<AdView> view = nullptr);
/// The installed service when it is the local one, else nullptr.
LocalAdService* LocalAds();

}  // namespace platform
