/*
 * Loads, shows and paces advertisements, and stops the game while a full-screen one is up.
 * OnCreate starts the ad service; once that reports ready, OnServiceStarted subscribes to the
 * events of each format and requests the first advertisements. From then on a cycle runs per
 * full-screen format: a Show call uses the loaded one and pauses the game, and the events that
 * follow resume it, answer the caller and load the next. The Show functions work through instance
 * and share the pause flag and the time before which interstitials are skipped.
 */
#include "services/ad_manager.h"

#include <algorithm>
#include <cmath>

#include "core/audio_handler.h"
#include "core/loading.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "services/service_settings.h"

using namespace platform;

namespace {

constexpr const char* kBannerPlacement = "main_screen";

}  // namespace

// Doubles with each failure: the first waits 2 s and the third 8 s, unless kMaxRetrySeconds is
// lower. The exponent is clamped to 0 … 30, so the power stays between 1 and 2^30 before the cap
// applies.
float ADManager::RetryDelay(int attempt) {
  return std::min(std::ldexp(1.0f, std::clamp(attempt, 0, 30)), kMaxRetrySeconds);
}

// --- start-up ----------------------------------------------------------------------

void ADManager::OnCreate() {
  // A second manager stops here, without settings or subscriptions, so events are not handled
  // twice.
  if (instance && instance.Get() != this) {
    log::Error("A second ADManager was created; the first one keeps serving");
    return;
  }
  instance = *this;
  // A new run of the application: nothing is paced, paused or waiting yet.
  ADtimeStamp = 0.0f;
  isADPlaying = false;
  onInterstitialHideCallback = nullptr;

  const ServiceSettings settings = ServiceSettings::Get();
  interstitialAdUnitId = settings.interstitialAdUnitId;
  rewardedAdUnitId = settings.rewardedAdUnitId;
  bannerADUnitId = settings.bannerADUnitId;
  // Either source can switch a debug option on; the settings cannot switch off what the component
  // already has on.
  verboseLogging = verboseLogging || settings.verboseLogging;
  mediationDebug = mediationDebug || settings.mediationDebug;

  AdService& ads = Ads::Get();
  if (verboseLogging) ads.SetVerboseLogging(true);
  if (Loading* found = SceneManager::FindFirst<Loading>()) loading = *found;
  // Subscribed before Start, so the notification is not missed even if the service is ready at
  // once.
  ads.onInitialized.Add(*this, [this](const AdStartInfo& info) { OnServiceStarted(info); });
  // A build that keeps the key outside its data files passes it in the environment.
  const std::string key = AdStartKeyFromEnvironment();
  ads.Start(key.empty() ? settings.sdkKey : key);
  SceneManager::KeepAcrossLoads(sceneObject());
}

void ADManager::OnDestroy() {
  if (sceneListener_) SceneManager::RemoveActiveSceneChanged(sceneListener_);
  sceneListener_ = 0;
  // A refused second manager must not clear the registration of the first one.
  if (instance.Get() == this) instance = {};
}

void ADManager::OnServiceStarted(const AdStartInfo& info) {
  AdService& ads = Ads::Get();
  if (mediationDebug) ads.ShowDebugger();
  if (info.consentApplies && !ads.HasUserConsent()) {
    // The service may finish starting after the loading screen has gone;
    // consent is then asked for on the next launch.
    if (loading) {
      loading->ShowGDPR();
    } else {
      log::Info("ads: consent applies but the loading screen is gone; it is asked for on the next launch");
    }
  }
  // With ads off the service has still started and consent may have been asked for, but nothing is
  // subscribed or loaded.
  if (!enableAds) return;
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
}

// --- loading with retry -----------------------------------------------------------------

void ADManager::SubscribeFullscreen(AdFormat format) {
  FullscreenAdEvents& events = Ads::Get().Events(format);
  const bool rewarded = format == AdFormat::Rewarded;
  // Events carry the id of an ad unit, so each handler first checks that it is the one this
  // manager uses for the format.
  auto mine = [this, rewarded](const std::string& id) {
    return id == (rewarded ? rewardedAdUnitId : interstitialAdUnitId);
  };
  events.onLoaded.Add(*this, [this, mine, rewarded](const std::string& id) {
    if (mine(id)) (rewarded ? rewardedRetryAttempt : retryAttempt) = 0;
  });
  events.onLoadFailed.Add(*this, [this, mine, format](const std::string& id, const AdError&) {
    if (mine(id)) OnLoadFailed(format);
  });
  events.onDisplayFailed.Add(*this, [this, mine, format](const std::string& id, const AdError&) {
    if (mine(id)) OnDisplayFailed(format);
  });
  events.onHidden.Add(*this, [this, mine, rewarded](const std::string& id) {
    if (!mine(id)) return;
    if (rewarded) {
      OnRewardedHidden(id);
    } else {
      OnInterstitialWatched(id);
    }
  });
  events.onClicked.Add(*this, [this, mine, rewarded](const std::string& id) {
    if (!mine(id)) return;
    if (rewarded) {
      OnRewardedClicked(id);
    } else {
      OnInterstitialClicked(id);
    }
  });
  // The rewarded "displayed" notification needs nothing.
  if (rewarded) {
    events.onRewardReceived.Add(*this, [this, mine](const std::string& id, const AdReward& reward) {
      if (mine(id)) OnRewardedAdReceivedRewardEvent(id, reward);
    });
  }
}

void ADManager::InitializeInterstitialAds() {
  SubscribeFullscreen(AdFormat::Interstitial);
  LoadInterstitial();
}

void ADManager::LoadInterstitial() { Ads::Get().LoadAd(AdFormat::Interstitial, interstitialAdUnitId); }

void ADManager::InitializeRewardedAds() {
  SubscribeFullscreen(AdFormat::Rewarded);
  LoadRewardedAd();
}

void ADManager::LoadRewardedAd() { Ads::Get().LoadAd(AdFormat::Rewarded, rewardedAdUnitId); }

void ADManager::OnLoadFailed(AdFormat format) {
  int& attempts = format == AdFormat::Rewarded ? rewardedRetryAttempt : retryAttempt;
  ++attempts;
  StartRoutine(*this, RetryLoad(format, RetryDelay(attempts)));
}

Routine ADManager::RetryLoad(AdFormat format, float seconds) {
  co_await Wait(seconds);  // game time: stands still while an advertisement pauses the game
  if (format == AdFormat::Rewarded) {
    LoadRewardedAd();
  } else {
    LoadInterstitial();
  }
}

void ADManager::OnDisplayFailed(AdFormat format) {
  ContinueGame();
  // The caller hears the outcome, so no screen waits for an advertisement
  // that never came up.
  if (format == AdFormat::Rewarded) {
    FinishRewarded(false);
    LoadRewardedAd();
  } else {
    RunInterstitialHide();
    LoadInterstitial();
  }
}

// --- interstitial -----------------------------------------------------------------------

void ADManager::RunInterstitialHide() {
  // Moved out and cleared before the call: the callback may itself show an advertisement and store
  // a new callback, which clearing afterwards would wipe. A second call finds nothing to run.
  std::function<void()> callback = std::move(onInterstitialHideCallback);
  onInterstitialHideCallback = nullptr;
  if (callback) callback();
}

// The callback is meant for the caller's next step, so it also runs when nothing is shown: at once
// when there is no manager, ads are off, it is too soon after the last one or none is loaded.
// Otherwise it waits until the advertisement is hidden or fails to show.
void ADManager::ShowInterstitialAd(const std::string& adPlacement, std::function<void()> onHideCallback) {
  ADManager* self = instance.Get();
  if (!self || !self->enableAds) {
    if (onHideCallback) onHideCallback();
    return;
  }
  // Unscaled, since PauseGame sets the time scale to 0 and game time would stand still.
  const float now = static_cast<float>(Time::unscaledTime());
  if (now < ADtimeStamp) {
    if (onHideCallback) onHideCallback();
    return;
  }
  ADtimeStamp = now + kInterstitialSeconds;
  // Cleared for each showing: the first of a click or the closing sends the video_ads_watch event
  // and sets the flag, so one showing is counted once.
  self->interstitialLastEventFired = false;
  self->interstitialPlacement = adPlacement;
  AdService& ads = Ads::Get();
  if (ads.IsAdReady(AdFormat::Interstitial, self->interstitialAdUnitId)) {
    // Always replaced, even by an empty one: an older caller's callback must
    // never run for this advertisement.
    onInterstitialHideCallback = std::move(onHideCallback);
    ads.ShowAd(AdFormat::Interstitial, self->interstitialAdUnitId, adPlacement);
    PauseGame();
    SendEvent_ads(SendEventType::video_ads_available, SendEventADType::interstitial, adPlacement, "success");
    SendEvent_ads(SendEventType::video_ads_started, SendEventADType::interstitial, adPlacement, "start");
    return;
  }
  if (onHideCallback) onHideCallback();
  SendEvent_ads(SendEventType::video_ads_available, SendEventADType::interstitial, adPlacement, "not_available");
}

void ADManager::OnInterstitialWatched(const std::string&) {
  RunInterstitialHide();
  ContinueGame();
  LoadInterstitial();
  if (!interstitialLastEventFired) {
    interstitialLastEventFired = true;
    SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::interstitial, interstitialPlacement, "watched");
  }
}

void ADManager::OnInterstitialClicked(const std::string&) {
  if (interstitialLastEventFired) return;
  interstitialLastEventFired = true;
  SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::interstitial, interstitialPlacement, "clicked");
}

// --- rewarded ---------------------------------------------------------------------------

void ADManager::FinishRewarded(bool granted) {
  // Taken and cleared before the call, so the caller hears one answer at most: after a granted
  // reward, a later FinishRewarded(false) finds no callback.
  std::function<void(bool)> callback = std::move(rewardedCallback);
  rewardedCallback = nullptr;
  if (callback) callback(granted);
}

// The callback gets true when the reward is due. Without a manager or with ads off it gets true at
// once, so features behind an advertisement stay usable; with nothing loaded it gets false.
void ADManager::ShowRewardedAd(std::function<void(bool)> callback, const std::string& adPlacement) {
  ADManager* self = instance.Get();
  if (!self || !self->enableAds) {
    if (callback) callback(true);
    return;
  }
  self->rewardRecived = false;
  self->rewardLastEventFired = false;
  self->rewardVideoPlacement = adPlacement;
  AdService& ads = Ads::Get();
  if (ads.IsAdReady(AdFormat::Rewarded, self->rewardedAdUnitId)) {
    ads.ShowAd(AdFormat::Rewarded, self->rewardedAdUnitId, adPlacement);
    self->rewardedCallback = std::move(callback);
    PauseGame();
    SendEvent_ads(SendEventType::video_ads_available, SendEventADType::rewarded, adPlacement, "success");
    SendEvent_ads(SendEventType::video_ads_started, SendEventADType::rewarded, adPlacement, "start");
    return;
  }
  if (callback) callback(false);
  SendEvent_ads(SendEventType::video_ads_available, SendEventADType::rewarded, adPlacement, "not_available");
}

void ADManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&) {
  rewardRecived = true;
  // A reward also holds back interstitials: ShowInterstitialAd skips them until this time.
  ADtimeStamp = static_cast<float>(Time::unscaledTime()) + kAfterRewardSeconds;
  FinishRewarded(true);
  if (!rewardLastEventFired) {
    rewardLastEventFired = true;
    SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::rewarded, rewardVideoPlacement, "watched");
  }
}

void ADManager::OnRewardedHidden(const std::string&) {
  ContinueGame();
  LoadRewardedAd();
  // Once a reward was received the caller already has its true, so only a closing without one goes
  // on to answer false.
  if (rewardRecived) return;
  // An advertisement that was clicked has already sent its event, so "canceled" is left out, but
  // the caller is still told false.
  if (!rewardLastEventFired) {
    SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::rewarded, rewardVideoPlacement, "canceled");
    rewardLastEventFired = true;
  }
  FinishRewarded(false);
}

void ADManager::OnRewardedClicked(const std::string&) {
  if (rewardLastEventFired) return;
  rewardLastEventFired = true;
  SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::rewarded, rewardVideoPlacement, "clicked");
}

// --- banner -----------------------------------------------------------------------------

void ADManager::InitializeBannerAds() {
  BannerEvents& events = Ads::Get().banner;
  events.onLoaded.Add(*this, [this](const std::string& id) {
    if (id != bannerADUnitId) return;
    log::Info("bannerLoaded");
    // A banner can load while a full-screen advertisement is up; it is not counted as watched
    // then.
    if (!isADPlaying)
      SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::banner, kBannerPlacement, "watched");
  });
  events.onClicked.Add(*this, [this](const std::string& id) {
    if (id == bannerADUnitId) OnBannerClicked(id);
  });
  if (sceneListener_) return;
  // SceneManager holds this listener, so it checks through a Ref that the manager still exists.
  // Going from another scene to "Game" creates the banner; bannerShowed stops later entries from
  // making a second one.
  sceneListener_ = SceneManager::AddActiveSceneChanged([self = Ref<ADManager>(*this)](const std::string& from,
                                                                                       const std::string& to) {
    if (!self || to != "Game" || from == "Game" || self->bannerShowed) return;
    log::Info("banner");
    self->CreateBanner();
  });
}

void ADManager::OnBannerClicked(const std::string&) {
  SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::banner, kBannerPlacement, "clicked");
}

void ADManager::CreateBanner() {
  bannerShowed = true;
  AdService& ads = Ads::Get();
  ads.CreateBanner(bannerADUnitId, BannerPosition::BottomCenter, Color(0, 0, 0, 1));
  ads.ShowBanner(bannerADUnitId);
}

void ADManager::DisableBanner() {
  if (!bannerShowed) return;
  log::Info("destroy");
  Ads::Get().DestroyBanner(bannerADUnitId);
  // Lets the next entry into "Game" create a banner again.
  bannerShowed = false;
}

// --- pausing around a full-screen advertisement -----------------------------------------

void ADManager::PauseGame() {
  Time::SetTimeScale(0.0f);
  isADPlaying = true;
  // The music source cannot hold its place, so it stops and starts over.
  if (AudioHandler* audio = AudioHandler::instance.Get())
    if (audio->musicSource) audio->musicSource->Stop();
  // Tweens on unscaled time ignore the game's time scale, so the playing ones are halted through
  // their own.
  Tweens::ForEachPlaying([](Tween tween) { tween.SetTimeScale(0.0f); });
}

void ADManager::ContinueGame() {
  Time::SetTimeScale(1.0f);
  isADPlaying = false;
  // Music comes back only if it is switched on, and a source already playing is left alone so that
  // it does not start over.
  if (AudioHandler* audio = AudioHandler::instance.Get())
    if (audio->musicSource && !audio->musicSource->isPlaying() && audio->musicOn()) audio->musicSource->Play();
  Tweens::ForEachPlaying([](Tween tween) { tween.SetTimeScale(1.0f); });
}
