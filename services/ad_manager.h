// ADManager: the game's front to the advertisement and analytics services.
//
// One instance (ADManager::instance), made in the loading scene and kept
// across scene loads. When created it starts the ad service with the key and
// unit ids of ServiceSettings; once the service has started it hands consent
// to the loading screen when the service asks for it, then keeps one
// interstitial and one rewarded advertisement loaded (a failed load retries
// after 2, 4, 8 … seconds of game time, at most kMaxRetrySeconds apart) and
// puts the banner up on the first move into "Game".
// Callers ask for two things:
//   ADManager::ShowRewardedAd([](bool granted) { ... }, "revive_screen");
//   ADManager::ShowInterstitialAd("finish_screen", [] { /* continue */ });
// Every request is answered exactly once: the rewarded callback with true or
// false, the interstitial callback when the caller may go on (at once when
// nothing is shown, else when the advertisement closes or fails to display).
// No interstitial comes within 40 s of the last one asked for, nor within
// 30 s of a rewarded reward. While a full-screen advertisement is on screen
// the game is paused (time scale, music, tweens). With enableAds off every
// rewarded request is granted and every interstitial continues at once,
// without an event.
// The shared senders below report the game's progress and advertisements to
// the analytics service; each but the rating one writes an "Events sended:"
// line to the log. Event names and parameter keys are fixed.
// Does NOT: remember consent itself (the ad service does), pace rewarded
// advertisements, or queue a request while another advertisement shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ads/ads.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class Loading;

class ADManager : public platform::Component {
 public:
  /// Names of the advertisement events.
  enum class SendEventType { video_ads_available = 0, video_ads_started = 1, video_ads_watch = 2 };
  /// Values of "ad_type".
  enum class SendEventADType { interstitial = 0, rewarded = 1, banner = 2 };

  /// Longest wait between two load attempts of one format, seconds.
  static constexpr float kMaxRetrySeconds = 64.0f;
  /// No interstitial within these many unscaled seconds of the last one
  /// asked for, or of a rewarded reward.
  static constexpr float kInterstitialSeconds = 40.0f;
  static constexpr float kAfterRewardSeconds = 30.0f;

  // Tuning values (from ServiceSettings when created).
  bool verboseLogging = false;
  bool mediationDebug = false;
  /// Master switch for every advertisement (the debug panel toggles it).
  bool enableAds = true;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string bannerADUnitId;

  // State.
  static inline platform::Ref<ADManager> instance;
  /// Unscaled seconds before which no interstitial is shown.
  static inline float ADtimeStamp = 0.0f;
  /// A full-screen advertisement is on screen and the game is paused.
  static inline bool isADPlaying = false;
  /// What runs when the interstitial on screen closes; cleared once run.
  static inline std::function<void()> onInterstitialHideCallback;
  int retryAttempt = 0;
  int rewardedRetryAttempt = 0;
  std::string interstitialPlacement;
  bool interstitialLastEventFired = false;
  bool bannerShowed = false;
  std::string rewardVideoPlacement;
  bool rewardRecived = false;
  bool rewardLastEventFired = false;
  /// The outcome callback of the rewarded request in progress; cleared once
  /// it has been called.
  std::function<void(bool)> rewardedCallback;
  /// The loading screen found when created (empty once it is gone).
  platform::Ref<Loading> loading;

  std::string_view TypeName() const override { return "ADManager"; }

  static void ShowRewardedAd(std::function<void(bool)> callback, const std::string& adPlacement);
  static void ShowInterstitialAd(const std::string& adPlacement, std::function<void()> onHideCallback);
  void CreateBanner();
  void DisableBanner();
  static void PauseGame();
  static void ContinueGame();

  void InitializeInterstitialAds();
  void LoadInterstitial();
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void InitializeBannerAds();

  // The ad service's notifications.
  void OnInterstitialWatched(const std::string& adID);
  void OnInterstitialClicked(const std::string& adID);
  void OnRewardedClicked(const std::string& adID);
  void OnRewardedHidden(const std::string& adUnitId);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const platform::AdReward& reward);
  void OnBannerClicked(const std::string& id);

  /// Seconds before load attempt number `attempt` + 1 after `attempt`
  /// failures in a row: 2^attempt, at most kMaxRetrySeconds.
  static float RetryDelay(int attempt);

  // --- analytics senders ------------------------------------------------------
  static void SendEvent_ads(SendEventType eventType, SendEventADType adType, const std::string& adPlacement,
                            const std::string& result);
  static void SendEvent_LevelStart(int level, const std::string& levelName, int levelCount,
                                   const std::string& levelDiff, int levelLoop, bool levelRandom,
                                   const std::string& levelType);
  static void SendEvent_LevelFinish(int level, const std::string& levelName, int levelCount,
                                    const std::string& levelDiff, int levelLoop, bool levelRandom,
                                    const std::string& levelType, const std::string& result, int progress, int time,
                                    int continueCount);
  static void SendEvent_unlockSkin(const std::string& skinType, const std::string& skinName,
                                   const std::string& skinRarity, const std::string& unlockType);
  static void SendEvent_rateUs(const std::string& showReason, int rateResult);
  static void SendEvent_giftOpened(const std::string& giftType, const std::string& reward, int level);
  static void SendEvent_upgradeUnlock(const std::string& upgradeName, int upgradeLevel, const std::string& unlockType);

  static const char* Name(SendEventType type);
  static const char* Name(SendEventADType type);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnServiceStarted(const platform::AdStartInfo& info);
  /// The handlers of one full-screen format, for its own unit id only.
  void SubscribeFullscreen(platform::AdFormat format);
  void OnLoadFailed(platform::AdFormat format);
  void OnDisplayFailed(platform::AdFormat format);
  /// Loads `format` again after `seconds` of game time.
  platform::Routine RetryLoad(platform::AdFormat format, float seconds);
  /// Takes the stored callback out and calls it (nothing when empty).
  static void RunInterstitialHide();
  void FinishRewarded(bool granted);

  std::uint64_t sceneListener_ = 0;
};
