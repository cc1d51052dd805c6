// Ads: the advertisement service the game's ad manager talks to.
//
// Models: an ad-mediation service behind one interface, AdService. It starts
// with a start-up key and reports when it has started (with the consent
// state); it knows whether consent applies to this player and whether it has
// been given; it loads, readies and shows interstitial and rewarded
// advertisements per ad unit id, and creates, shows, hides and destroys a
// banner. Everything it has to say comes back as notifications (the Event
// members below), always on the main thread, between frames.
// The one service of the process is reached through Ads::Get(). The local
// implementation (ads/local_ads.h) is installed by default; a phone build
// installs one that forwards to a real service with Ads::Use().
// Use:
//   AdService& ads = Ads::Get();
//   ads.onInitialized.Add(*this, [this](const AdStartInfo& info) { ... });
//   ads.Start(AdStartKeyFromEnvironment());
//   ads.interstitial.onLoaded.Add(*this, [this](const std::string& unit) { ... });
//   ads.LoadAd(AdFormat::Interstitial, unitId);
//   if (ads.IsAdReady(AdFormat::Interstitial, unitId))
//     ads.ShowAd(AdFormat::Interstitial, unitId, "finish_screen");
//   ads.CreateBanner(bannerId, BannerPosition::BottomCenter, Color(0, 0, 0, 1));
//   ads.ShowBanner(bannerId);
// Subscribe with an owner (Event::Add(*this, ...)) so a destroyed component's
// handlers drop out on their own.
// The start-up key is a setting, never a constant in the code: it is passed
// to Start() and never written anywhere in full (MaskSecret).
// Does NOT: pace, retry or pause anything (the game's ad manager does), keep
// consent across runs, or deliver a notification from inside the call that
// caused it (even an immediate answer waits for the next delivery point).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/event.h"
#include "platform/math/types.h"

namespace platform {

enum class AdFormat { Interstitial, Rewarded };
/// "interstitial" or "rewarded".
std::string_view AdFormatName(AdFormat format);

/// Why a load or a show did not succeed.
struct AdError {
  enum Code : int {
    kNone = 0,
    kNoFill = 1,          ///< no advertisement available for the unit
    kNotStarted = 2,      ///< the service has not finished starting
    kNotReady = 3,        ///< show asked for a unit with nothing loaded
    kAlreadyShowing = 4,  ///< another full-screen advertisement is on screen
    kDisplayFailed = 5,   ///< the advertisement could not be put on screen
  };
  int code = kNone;
  std::string message;
};

/// What a rewarded advertisement grants when watched to the end.
struct AdReward {
  std::string label;
  int amount = 0;
};

/// Carried by onInitialized: the consent state when the service started.
struct AdStartInfo {
  bool consentApplies = false;  ///< the player must be asked for consent
  bool consentGiven = false;    ///< the service already holds consent
};

enum class BannerPosition { BottomCenter, TopCenter };

/// Notifications of one full-screen format. The string is the ad unit id.
struct FullscreenAdEvents {
  Event<const std::string&> onLoaded;
  Event<const std::string&, const AdError&> onLoadFailed;
  Event<const std::string&> onDisplayed;
  Event<const std::string&, const AdError&> onDisplayFailed;
  Event<const std::string&> onClicked;
  /// The advertisement closed (watched, skipped or closed early).
  Event<const std::string&> onHidden;
  /// Rewarded only: watched to the end; comes before onHidden.
  Event<const std::string&, const AdReward&> onRewardReceived;
};

/// Notifications of banners. The string is the ad unit id.
struct BannerEvents {
  Event<const std::string&> onLoaded;
  Event<const std::string&, const AdError&> onLoadFailed;
  Event<const std::string&> onClicked;
};

class AdService {
 public:
  AdService() = default;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;
  virtual ~AdService() = default;

  // --- start-up -------------------------------------------------------------
  /// More detail in the log; set before Start().
  virtual void SetVerboseLogging(bool verbose) = 0;
  /// Starts the service with the start-up key; onInitialized follows.
  virtual void Start(std::string_view key) = 0;
  virtual bool IsInitialized() const = 0;
  /// Shows the service's own diagnostics (the local service logs them).
  virtual void ShowDebugger() = 0;
  Event<const AdStartInfo&> onInitialized;

  // --- consent --------------------------------------------------------------
  virtual bool ConsentApplies() const = 0;
  virtual bool HasUserConsent() const = 0;
  /// Records the player's answer (the consent panel's agree button).
  virtual void SetHasUserConsent(bool given) = 0;

  // --- interstitial and rewarded -------------------------------------------
  /// Starts loading; onLoaded or onLoadFailed follows. Loading a unit that is
  /// loading or ready changes nothing.
  virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
  /// Shows the loaded advertisement (it is used up); onDisplayed or
  /// onDisplayFailed follows, then onClicked/onRewardReceived/onHidden.
  virtual void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;
  /// A full-screen advertisement is on screen.
  virtual bool IsShowingFullscreen() const = 0;
  FullscreenAdEvents interstitial;
  FullscreenAdEvents rewarded;
  FullscreenAdEvents& Events(AdFormat format) { return format == AdFormat::Rewarded ? rewarded : interstitial; }

  // --- banner ---------------------------------------------------------------
  /// Creates the banner and starts loading it; banner.onLoaded follows.
  /// A banner is created hidden; ShowBanner puts it on screen once loaded.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position, const Color& background) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual void DestroyBanner(const std::string& adUnitId) = 0;
  BannerEvents banner;

 protected:
  /// Drops every listener (a new run or test starts with none).
  void ClearListeners();
};

/// The process's advertisement service.
class Ads {
 public:
  /// The installed service (the local one with default settings if none).
  static AdService& Get();
  /// Installs a service; the previous one is destroyed.
  static void Use(std::unique_ptr<AdService> service);
};

/// The start-up key from the environment variable KNIFELINE_ADS_KEY (empty
/// when unset). Builds that keep the key elsewhere pass it to Start directly.
std::string AdStartKeyFromEnvironment();

/// A secret as it may appear in a log: its first four characters and its
/// length ("AbCd…(86 characters)"); short secrets show only their length.
std::string MaskSecret(std::string_view secret);

}  // namespace platform
