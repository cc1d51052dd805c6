// The ad manager against the local ad service: pacing, outcomes, pausing,
// the banner, load retries and the display-failure path.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/game_components.h"
#include "platform/ads/local_ads.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "services/ad_manager.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

constexpr float kFrame = 0.125f;  // sums exactly, so times compare as written

// A world with the local ad service and one ad manager in the first scene.
struct AdWorld {
  explicit AdWorld(LocalAdSettings settings = {}, bool enableAds = true) : world(kFrame) {
    RegisterGameComponents();  // the service settings' loader
    settings.autoCloseSeconds = -1.0f;  // the test closes what it opens
    // The service has to be in place before the first scene loads, because the manager created
    // there works with whatever service is in use.
    ads = &UseLocalAds(settings);
    SceneManager::RegisterScene(0, "Loading", [enableAds](Scene& scene) {
      scene.CreateObject("ADManager").AddComponent<ADManager>().enableAds = enableAds;
    });
    SceneManager::RegisterScene(1, "Game", [](Scene&) {});
    // LoadSceneNow builds the scene before it returns, so the manager's instance can be read on
    // the next line.
    SceneManager::LoadSceneNow(0);
    manager = ADManager::instance.Get();
  }
  // The service in use is global. Clearing it keeps the next test from finding this world's
  // service.
  ~AdWorld() { Ads::Use(nullptr); }

  /// "Events sended:" lines since the last call.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> out;
    // The prefix is 14 characters long, and the rest of the line is the event as the tests write
    // it.
    for (const std::string& line : log.Lines())
      if (line.find("Events sended:") != std::string::npos) out.push_back(line.substr(line.find("Events sended:") + 14));
    // Clearing makes each call return only what is new. It also removes the lines that LinesEqual
    // counts, so those counts have to be taken before this method is called.
    log.Clear();
    return out;
  }
  int LinesEqual(const std::string& text) const {
    return static_cast<int>(std::count(log.Lines().begin(), log.Lines().end(), text));
  }
  /// Until both full-screen formats are loaded.
  void UntilReady() {
    // At most 200 frames, or 25 s of game time. A format that never loads then fails the check
    // below instead of hanging the test.
    for (int i = 0; i < 200 && ads->ReadyFormats().size() < 2; ++i) world.Frame();
    ASSERT_EQ(ads->ReadyFormats().size(), 2u);
  }

  platform::testing::World world;
  log::Capture log;
  LocalAdService* ads = nullptr;
  ADManager* manager = nullptr;
};

TEST(ADManager, RetryDelaysDoubleUpToTheCap) {
  // The delay is 2 to the power of the attempt, at most 64: attempt 6 reaches 64 and attempt 7
  // would be 128. Attempt 40 shows that a long run of failures still gives the cap.
  const std::pair<int, float> cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {6, 64}, {7, 64}, {40, 64}};
  for (const auto& [attempt, seconds] : cases) EXPECT_FLOAT_EQ(ADManager::RetryDelay(attempt), seconds) << attempt;
}

TEST(ADManager, InterstitialPacing) {
  struct Case {
    const char* name;
    AdPolicy policy;
    // Runs before the request under test; the world's service is ready.
    std::function<void(AdWorld&)> before;
    float wait;  ///< seconds between `before` and the request
    std::vector<std::string> events;
  };
  // The first three requests come too soon and must send no event. A finished rewarded video
  // starts the pause as well, and so does a request that found nothing loaded. In the last case 1
  // s on screen and a wait of 40 s make up the 41 s.
  const Case cases[] = {
      {"a second request 10 s after the first", AdPolicy::Fill,
       [](AdWorld& w) {
         ADManager::ShowInterstitialAd("finish_screen", nullptr);
         w.world.Simulate(1);
         w.ads->PressClose();
       },
       10, {}},
      {"20 s after a rewarded reward", AdPolicy::Fill,
       [](AdWorld& w) {
         ADManager::ShowRewardedAd([](bool) {}, "revive_screen");
         w.world.Simulate(w.ads->settings().rewardedSeconds + 0.5f);
         w.ads->PressClose();
       },
       20, {}},
      {"10 s after one asked for with none loaded", AdPolicy::NoFill,
       [](AdWorld& w) {
         ADManager::ShowInterstitialAd("fail_screen", nullptr);
         EXPECT_EQ(w.TakeEvents(), std::vector<std::string>{"video_ads_available & interstitial & fail_screen & not_available"});
         w.ads->SetPolicy(AdPolicy::Fill);
       },
       10, {}},
      {"41 s after the last one", AdPolicy::Fill,
       [](AdWorld& w) {
         ADManager::ShowInterstitialAd("finish_screen", nullptr);
         w.world.Simulate(1);
         w.ads->PressClose();
       },
       40,
       {"video_ads_available & interstitial & finish_screen & success",
        "video_ads_started & interstitial & finish_screen & start"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdWorld w({.policy = c.policy});
    if (c.policy == AdPolicy::Fill) w.UntilReady();
    // With NoFill nothing ever loads, so UntilReady would fail. Two seconds let the service start
    // and answer instead.
    if (c.policy != AdPolicy::Fill) w.world.Simulate(2);
    c.before(w);
    w.world.Simulate(c.wait);
    if (c.policy == AdPolicy::NoFill) {
      // By now a retry has loaded an advertisement, so the missing events below come from the
      // pacing and not from an empty service.
      ASSERT_FALSE(w.ads->ReadyFormats().empty());
    }
    w.TakeEvents();
    int continued = 0;
    ADManager::ShowInterstitialAd("finish_screen", [&] { ++continued; });
    EXPECT_EQ(w.TakeEvents(), c.events);
    // A request turned down by the pacing runs the callback inside the call. With an advertisement
    // on screen it waits for the close, so the count is still 0.
    EXPECT_EQ(continued, c.events.empty() ? 1 : 0) << "continues at once only without an advertisement";
    EXPECT_EQ(w.ads->showing().has_value(), !c.events.empty());
  }
}

TEST(ADManager, InterstitialPausesTheGameUntilItCloses) {
  AdWorld w;
  w.UntilReady();
  float tweened = 0.0f;
  // SetUpdate(true) runs the tween on unscaled time, so a time scale of 0 alone would not stop it.
  // The manager has to pause it separately.
  Tweens::To([&] { return tweened; }, [&](float v) { tweened = v; }, 1.0f, 10.0f).SetUpdate(true);
  int continued = 0;
  ADManager::ShowInterstitialAd("finish_screen", [&] { ++continued; });
  // The flag and the time scale change inside the request, before the next frame, so no game time
  // passes under the advertisement.
  EXPECT_TRUE(ADManager::isADPlaying);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  const float before = tweened;
  w.world.Simulate(2);
  EXPECT_FLOAT_EQ(tweened, before) << "a playing tween stands still";
  EXPECT_EQ(continued, 0);
  w.ads->PressPicture();
  w.world.Simulate(1);
  w.ads->PressClose();
  w.world.Frame();
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(ADManager::isADPlaying);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  w.world.Simulate(1);
  EXPECT_GT(tweened, before);
  // The click is the final event; the close sends no "watched" after it.
  EXPECT_EQ(w.TakeEvents(), (std::vector<std::string>{"video_ads_available & interstitial & finish_screen & success",
                                                       "video_ads_started & interstitial & finish_screen & start",
                                                       "video_ads_watch & interstitial & finish_screen & clicked"}));
}

TEST(ADManager, RewardedOutcomeComesOnce) {
  struct Case {
    const char* name;
    float watchSeconds;  ///< before the close button is pressed
    bool granted;
    const char* last;
  };
  // Watching time decides the outcome: closing after 3 s comes before the reward, and after 10.5 s
  // the reward has already been earned.
  const Case cases[] = {
      {"closed early", 3.0f, false, "video_ads_watch & rewarded & revive & canceled"},
      {"watched to the end", 10.5f, true, "video_ads_watch & rewarded & revive & watched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdWorld w;
    w.UntilReady();
    w.TakeEvents();
    std::vector<bool> outcomes;
    ADManager::ShowRewardedAd([&](bool granted) { outcomes.push_back(granted); }, "revive");
    w.world.Simulate(c.watchSeconds);
    w.ads->PressClose();
    w.world.Simulate(1);
    // Comparing the whole list also catches a second answer. The extra second before it gives a
    // late callback time to arrive.
    EXPECT_EQ(outcomes, std::vector<bool>{c.granted});
    EXPECT_EQ(w.TakeEvents(), (std::vector<std::string>{"video_ads_available & rewarded & revive & success",
                                                         "video_ads_started & rewarded & revive & start", c.last}));
    EXPECT_FALSE(ADManager::isADPlaying);
  }
}

TEST(ADManager, ARewardAfterTheCloseDoesNotAnswerTwice) {
  AdWorld w;
  w.UntilReady();
  std::vector<bool> outcomes;
  ADManager::ShowRewardedAd([&](bool granted) { outcomes.push_back(granted); }, "gift");
  // The handlers are called directly to force the order, with the close first. The close answers
  // false and uses up the request, so the reward that follows finds nobody to answer.
  w.manager->OnRewardedHidden(w.manager->rewardedAdUnitId);
  w.manager->OnRewardedAdReceivedRewardEvent(w.manager->rewardedAdUnitId, {});
  EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST(ADManager, WithAdsOffEveryRequestIsGrantedWithoutAnEvent) {
  AdWorld w({}, /*enableAds=*/false);
  w.world.Simulate(3);
  EXPECT_TRUE(w.ads->IsInitialized());
  // The service itself did start, and three seconds would have been time to load, so the empty
  // list shows that no load was asked for.
  EXPECT_TRUE(w.ads->ReadyFormats().empty()) << "nothing is loaded";
  std::vector<bool> outcomes;
  for (const char* placement : {"revive", "shop", "gift"})
    ADManager::ShowRewardedAd([&](bool granted) { outcomes.push_back(granted); }, placement);
  int continued = 0;
  ADManager::ShowInterstitialAd("finish_screen", [&] { ++continued; });
  // Callers get their answer inside the call, as if the video had been watched, so the rest of the
  // game needs no separate path for ads being off.
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(continued, 1);
  // Entering the game scene is what brings the banner when ads are on, so the move is made here to
  // show that it stays away.
  SceneManager::LoadScene(1);
  w.world.Simulate(2);
  EXPECT_FALSE(w.manager->bannerShowed);
  EXPECT_TRUE(w.TakeEvents().empty());
}

TEST(ADManager, TheBannerComesOnceOnTheFirstMoveIntoTheGame) {
  AdWorld w;
  w.world.Simulate(2);
  EXPECT_EQ(w.ads->Report()["banner"], "none") << "none on the loading screen";
  // The first load is the move into the game. The reload, the return to the loading scene and the
  // second entry must not ask for another banner.
  for (int load : {1, 1, 0, 1}) {
    SceneManager::LoadScene(load);
    w.world.Simulate(2);
  }
  ASSERT_TRUE(ADManager::instance) << "kept across loads";
  // Counted before TakeEvents, which clears the log.
  EXPECT_EQ(w.LinesEqual("banner"), 1);
  EXPECT_EQ(w.LinesEqual("bannerLoaded"), 1);
  EXPECT_EQ(w.ads->Report()["banner"], "shown");
  const std::vector<std::string> events = w.TakeEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "video_ads_watch & banner & main_screen & watched"), 1);

  w.manager->DisableBanner();
  w.manager->DisableBanner();
  // The second DisableBanner finds no banner left and does nothing, so the line appears once.
  EXPECT_EQ(w.LinesEqual("destroy"), 1);
  EXPECT_EQ(w.ads->Report()["banner"], "none");
}

// Load failures, as the seconds between one failed attempt and the next
// (each retry's answer comes a frame after the retry).
std::vector<float> FailureGaps(AdWorld& w, float seconds, const std::function<void(float)>& during = {}) {
  std::vector<float> failures;
  // Unscaled time keeps running while the game is paused, so a pause shows up as a longer gap.
  Ads::Get().interstitial.onLoadFailed.Add(
      [&](const std::string&, const AdError&) { failures.push_back(static_cast<float>(Time::unscaledTime())); });
  for (float t = 0; t < seconds; t += kFrame) {
    // The hook runs before its frame, so a pause set at time t already holds for that frame.
    if (during) during(t);
    w.world.Frame();
  }
  std::vector<float> gaps;
  for (std::size_t i = 1; i < failures.size(); ++i) gaps.push_back(failures[i] - failures[i - 1]);
  return gaps;
}

TEST(ADManager, FailedLoadsRetryOnGameTime) {
  {
    AdWorld w({.policy = AdPolicy::NoFill, .startSeconds = 0.0f, .loadSeconds = 0.0f});
    // The count goes up before the delay is taken, so the first wait is RetryDelay(1) = 2 s. The
    // waits of 2, 4 and 8 s fit into 16 s, and the next one would need another 16.
    EXPECT_EQ(FailureGaps(w, 16), (std::vector<float>{2 + kFrame, 4 + kFrame, 8 + kFrame}));
    EXPECT_EQ(w.manager->retryAttempt, 4);
  }
  {
    // Paused for 5 s during the 4 s wait: that wait lasts 9 s.
    AdWorld w({.policy = AdPolicy::NoFill, .startSeconds = 0.0f, .loadSeconds = 0.0f});
    // Comparing t with == works because multiples of an eighth are exact in floating point.
    const auto gaps = FailureGaps(w, 12, [](float t) {
      if (t == 3.0f) ADManager::PauseGame();
      if (t == 8.0f) ADManager::ContinueGame();
    });
    // 4 s of waiting and 5 s of pause make 9. The wait of 8 s that follows doesn't end within the
    // 12 s watched.
    EXPECT_EQ(gaps, (std::vector<float>{2 + kFrame, 9 + kFrame}));
  }
  {
    // A fill after failures sets the count back.
    AdWorld w({.policy = AdPolicy::NoFill, .startSeconds = 0.0f, .loadSeconds = 0.0f});
    w.world.Simulate(4);
    w.ads->SetPolicy(AdPolicy::Fill);
    // The new policy takes effect at the next retry. The wait running at this point is 4 s, so 8 s
    // are enough for the retry and its answer.
    w.world.Simulate(8);
    EXPECT_EQ(w.manager->retryAttempt, 0);
    EXPECT_FALSE(w.ads->ReadyFormats().empty());
  }
}

TEST(ADManager, AnAdvertisementThatFailsToDisplayStillAnswersTheCaller) {
  AdWorld w({.policy = AdPolicy::FailDisplay});
  // Loading succeeds under this policy and only the display fails, so both formats can become
  // ready.
  w.UntilReady();
  w.TakeEvents();
  int continued = 0;
  ADManager::ShowInterstitialAd("fail_screen", [&] { ++continued; });
  std::vector<bool> outcomes;
  ADManager::ShowRewardedAd([&](bool granted) { outcomes.push_back(granted); }, "booster_screen");
  // No frame has run since the two requests. The failures are reported later, and until then the
  // game counts as showing an advertisement.
  EXPECT_TRUE(ADManager::isADPlaying);
  w.world.Simulate(0.5f);
  EXPECT_EQ(continued, 1);
  // A rewarded video that could not be shown grants nothing, but the caller is still told, so its
  // screen can go on.
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_FALSE(ADManager::isADPlaying);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

  // The next interstitial, with no callback of its own, must not run the old one.
  w.ads->SetPolicy(AdPolicy::Fill);
  // 41 s get past the pacing and leave time to load again. A shorter wait would have the request
  // turned down.
  w.world.Simulate(41);
  ASSERT_FALSE(w.ads->ReadyFormats().empty()) << "loaded again after the failure";
  ADManager::ShowInterstitialAd("finish_screen", nullptr);
  w.world.Simulate(1);
  w.ads->PressClose();
  w.world.Simulate(1);
  // The null callback has to replace the stored one. If the old one had been left in place,
  // closing this advertisement would have raised the count to 2.
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(outcomes.size(), 1u);
}

}  // namespace
