// The loading scene: how long it holds the game back with the ad service
// ready early, late or never, and with the consent panel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_components.h"
#include "core/loading.h"
#include "core/loading_scene.h"
#include "platform/ads/local_ads.h"
#include "platform/log/log.h"
#include "platform/os/browser.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "services/ad_manager.h"
#include "services/service_settings.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

// The fixed step of the world. Times in the cases are compared with a tolerance of 0.1 s, which is
// six of these frames.
constexpr float kFrame = 1.0f / 60.0f;

// Runs the real loading scene against a local ad service, with a nearly empty scene as the game it
// leads to. The service is put in place before the scene loads. `log` is built before the
// constructor body runs, so it already captures while the first scene starts.
struct LoadingWorld {
  explicit LoadingWorld(LocalAdSettings settings) : world(kFrame) {
    RegisterGameComponents();
    ads = &UseLocalAds(settings);
    SceneManager::RegisterScene(0, "Loading", [](Scene& scene) { BuildLoadingScene(scene); });
    SceneManager::RegisterScene(1, "Game", [](Scene& scene) { scene.CreateObject("Stage"); });
    SceneManager::LoadSceneNow(0);
  }
  // Runs before the members are destroyed, so the service is taken out of use while the world
  // still exists.
  ~LoadingWorld() { Ads::Use(nullptr); }

  // Null once the game scene is active, so callbacks and checks that may run that late test it
  // first.
  Loading* loading() { return SceneManager::ActiveScene().FindFirst<Loading>(); }
  bool inGame() const { return SceneManager::ActiveScene().name() == "Game"; }

  /// Frames until the game scene is active or `limit` seconds have passed;
  /// `each` runs before every frame with the seconds so far.
  float UntilGame(float limit, const std::function<void(float)>& each = {}) {
    // `each` sees the state left by the previous frame, and its time is that of the frame's start.
    for (int frame = 0; frame * kFrame < limit; ++frame) {
      if (each) each(frame * kFrame);
      world.Frame();
      if (inGame()) return static_cast<float>(Time::unscaledTime());
    }
    // A negative time stands for "never", the same convention the cases use.
    return -1.0f;
  }

  platform::testing::World world;
  LocalAdService* ads = nullptr;
  log::Capture log;
};

TEST(Loading, WaitsForTheAdServiceAtMostThreeSeconds) {
  struct Case {
    const char* name;
    AdPolicy policy;
    float startSeconds;
    float gameAt;      ///< when "Game" becomes active
    float pausedBar;   ///< the bar while the loading waits; < 0: never waits
  };
  // Without a wait the game comes at 3.5 s. A service ready at 2.1 s moves that to 4.5 s, so the
  // wait began at about 1.1 s; one that never starts costs the full three seconds, 3.5 + 3 = 6.5.
  const Case cases[] = {
      {"ready before the bar reaches the pause", AdPolicy::Fill, 0.3f, 3.5f, -1.0f},
      {"ready one second late", AdPolicy::Fill, 2.1f, 4.5f, 0.42f},
      {"never ready", AdPolicy::NeverInit, 0.5f, 6.5f, 0.42f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadingWorld w({.policy = c.policy, .startSeconds = c.startSeconds});
    float lastBar = -1.0f;
    int stillFrames = 0;  // frames of phase one in which the bar did not move
    float stillAt = -1.0f;
    const float gameAt = w.UntilGame(10, [&](float) {
      Loading* loading = w.loading();
      if (!loading || !loading->loadingSlider) return;
      const float bar = loading->loadingSlider->value();
      // Exact equality is meant: a slider nobody moved returns the same float. The open range
      // leaves out the empty bar at the start and the stop at the end of phase one, which is a
      // different hold.
      if (bar > 0.0f && bar < Loading::kFirstShare && bar == lastBar) {
        ++stillFrames;
        stillAt = bar;
      }
      lastBar = bar;
    });
    EXPECT_NEAR(gameAt, c.gameAt, 0.1f);
    if (c.pausedBar < 0.0f) {
      EXPECT_EQ(stillFrames, 0);
    } else {
      EXPECT_NEAR(stillAt, c.pausedBar, 0.02f);
      // For the two waiting cases this expects 4.5 - 3.5 = 1 s and 6.5 - 3.5 = 3 s of standing
      // still.
      EXPECT_NEAR(stillFrames * kFrame, c.gameAt - 3.5f, 0.1f) << "the pause lasts as long as the delay";
    }
  }
}

TEST(Loading, TheConsentPanelHoldsTheGameUntilAgreed) {
  struct Case {
    const char* name;
    float showAt;   ///< < 0: the ad service opens it when it starts
    float agreeAt;  ///< < 0: never
    float gameAt;   ///< < 0: never
  };
  // An answer at 5 s to a panel opened by the service gives 5 + 0.5 + 1 + 0.5 = 7 s, as phase two
  // still has to run. With the panel opened in phase two, an answer at 2.7 s costs nothing, while
  // one at 4 s leads to the game half a second later.
  const Case cases[] = {
      {"asked for by the ad service, never answered", -1.0f, -1.0f, -1.0f},
      {"asked for by the ad service, answered after 5 s", -1.0f, 5.0f, 5.0f + 0.5f + 1.0f + 0.5f},
      {"opened and answered in phase two", 2.3f, 2.7f, 3.5f},
      {"opened in phase two, answered after the bar is full", 2.3f, 4.0f, 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadingWorld w({.policy = c.showAt < 0.0f ? AdPolicy::Consent : AdPolicy::Fill, .startSeconds = 0.3f});
    const float gameAt = w.UntilGame(20, [&](float t) {
      // Frame times are multiples of 1/60 s, so a window of half a frame on either side matches a
      // single frame. The -1 of an unused time never matches, as `t` starts at 0.
      if (std::abs(t - c.showAt) < kFrame / 2) w.loading()->ShowGDPR();
      if (std::abs(t - c.agreeAt) < kFrame / 2) {
        EXPECT_FLOAT_EQ(w.loading()->gdpr->alpha(), 1.0f) << "faded in";
        w.loading()->AgreeGDPR();
      }
    });
    if (c.gameAt < 0.0f) {
      EXPECT_LT(gameAt, 0.0f);
      // Stops if the loading is gone, since the lines below go through its pointer.
      ASSERT_NE(w.loading(), nullptr);
      EXPECT_TRUE(w.loading()->waitForGdpr);
      EXPECT_TRUE(w.loading()->gdpr->sceneObject().activeSelf());
      EXPECT_FLOAT_EQ(w.loading()->loadingSlider->value(), Loading::kFirstShare) << "held before phase two";
      EXPECT_FALSE(w.ads->HasUserConsent());
    } else {
      EXPECT_NEAR(gameAt, c.gameAt, 0.1f);
      // Consent is checked just where the service asked for it; in the other cases the test opens
      // the panel itself under the Fill policy.
      if (c.showAt < 0.0f) {
        EXPECT_TRUE(w.ads->HasUserConsent());
      }
    }
  }
}

TEST(Loading, ThePolicyLinkOpensTheAddressFromTheSettings) {
  LoadingWorld w({.policy = AdPolicy::Consent});
  std::vector<std::string> opened;
  // Takes the place of starting a browser: it keeps the command line and reports success.
  Browser::SetSpawner([&](const std::vector<std::string>& argv) {
    opened = argv;
    return true;
  });
  w.world.Simulate(1);
  ASSERT_TRUE(w.loading()->waitForGdpr);
  w.loading()->GDPRLinks();
  // The spawner holds a reference to the local `opened`, so it must not stay installed after this
  // test.
  Browser::SetSpawner(nullptr);
  EXPECT_EQ(opened, Browser::Command(ServiceSettings::Get().privacyPolicyUrl));
  EXPECT_TRUE(ServiceSettings::Get().privacyPolicyUrl.starts_with("https://"));
  EXPECT_TRUE(w.loading()->waitForGdpr) << "the panel stays until agreed";
}

// The service starts at 8 s, after the longest wait has let the game in at about 6.5 s. The three
// further seconds carry the clock past that start, when no loading screen is left to show the
// panel.
TEST(Loading, AServiceThatStartsAfterTheLoadingScreenAsksOnTheNextLaunch) {
  LoadingWorld w({.policy = AdPolicy::Consent, .startSeconds = 8.0f});
  EXPECT_GT(w.UntilGame(10), 0.0f);
  w.world.Simulate(3);
  EXPECT_TRUE(w.ads->IsInitialized());
  EXPECT_TRUE(w.log.Contains("it is asked for on the next launch"));
  EXPECT_FALSE(w.ads->HasUserConsent());
  ASSERT_TRUE(ADManager::instance);
  // The ad manager outlives the loading scene, so its reference to the loading must be empty by
  // now.
  EXPECT_FALSE(ADManager::instance->loading);
}

}  // namespace
