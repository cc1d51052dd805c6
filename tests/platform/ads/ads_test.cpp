/*
 * Drives a LocalAdService through simulated frames and compares the notifications it sends, with
 * their times, against written-out lists. A testing::World supplies the clock, UseLocalAds
 * installs the service, and a Journal hooked to its events turns them into text lines that Take
 * hands over and clears. The world has to exist before the service, and the journal has to be
 * attached before the step it is to record. Calls such as ShowAd or PressClose act at once, but
 * their notification arrives on the next frame, so expected times often lie one frame of 0.125 s
 * after the call. The later tests swap in a UiAdView and press its elements by script.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/ads/local_ads.h"
#include "platform/ads/ui_ad_view.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_script.h"
#include "platform/engine/script.h"
#include "platform/engine/state_report.h"
#include "platform/log/log.h"
#include "platform/time/time.h"
#include "tests/support/world.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;
constexpr AdFormat kInterstitial = AdFormat::Interstitial;
constexpr AdFormat kRewarded = AdFormat::Rewarded;
// A frame length that sums exactly, so times print as written below.
constexpr float kFrame = 0.125f;
const std::string kKey = "Zq7w-" + std::string(76, 'k') + "_Last";  // 86 characters, like a real one

// Any format other than Rewarded gets the interstitial unit.
std::string UnitOf(AdFormat format) { return format == kRewarded ? "rew0000000000001" : "int0000000000001"; }

// Every notification, as "seconds-since-the-phase-began name".
class Journal {
 public:
  // The listeners capture this and are not removed here, so a journal must stay where it was built
  // and outlive the last notification its service sends.
  explicit Journal(AdService& ads) : origin_(Time::unscaledTime()) {
    ads.onInitialized.Add([this](const AdStartInfo& info) {
      Note(fmt::format("initialized applies={} given={}", info.consentApplies, info.consentGiven));
    });
    for (AdFormat format : {kInterstitial, kRewarded}) {
      FullscreenAdEvents& e = ads.Events(format);
      // Captured by value below: the listeners run long after this loop's variables are gone.
      const std::string n(AdFormatName(format));
      e.onLoaded.Add([this, n](const std::string&) { Note(n + ".loaded"); });
      e.onLoadFailed.Add([this, n](const std::string&, const AdError& error) {
        Note(fmt::format("{}.load_failed({})", n, error.code));
      });
      e.onDisplayed.Add([this, n](const std::string&) { Note(n + ".displayed"); });
      e.onDisplayFailed.Add([this, n](const std::string&, const AdError& error) {
        Note(fmt::format("{}.display_failed({})", n, error.code));
      });
      e.onClicked.Add([this, n](const std::string&) { Note(n + ".clicked"); });
      e.onHidden.Add([this, n](const std::string&) { Note(n + ".hidden"); });
      e.onRewardReceived.Add([this, n](const std::string&, const AdReward& reward) {
        Note(fmt::format("{}.reward({} x{})", n, reward.label, reward.amount));
      });
    }
    ads.banner.onLoaded.Add([this](const std::string&) { Note("banner.loaded"); });
    ads.banner.onLoadFailed.Add([this](const std::string&, const AdError& error) {
      Note(fmt::format("banner.load_failed({})", error.code));
    });
    ads.banner.onClicked.Add([this](const std::string&) { Note("banner.clicked"); });
  }
  /// What was noted since the last Take; the next phase starts now.
  Lines Take() {
    // A moved-from vector has no promised content, so the clear makes the next phase start from an
    // empty list.
    Lines out = std::move(lines_);
    lines_.clear();
    origin_ = Time::unscaledTime();
    return out;
  }

 private:
  // The g format drops trailing zeros, so eight seconds reads "8" and one frame "0.125"; the
  // expected lines depend on that spelling.
  void Note(const std::string& what) { lines_.push_back(fmt::format("{:g} {}", Time::unscaledTime() - origin_, what)); }
  Lines lines_;
  double origin_;
};

// One run's notifications, a list for each phase, timed from that phase's start. The policy table
// fills the members by position, so their order must match its rows.
struct Phases {
  Lines init, load, interstitialEarly, interstitialWatched, rewardedEarly, rewardedWatched;
};

// The same player-side story under every policy: start, load both formats,
// then show each format twice, closing it after one second and leaving it to
// run out.
Phases Play(AdPolicy policy) {
  testing::World world(kFrame);
  LocalAdService& ads = UseLocalAds({.policy = policy});
  // Attached before Start, so the initialized notification is caught and timed from the start
  // call.
  Journal journal(ads);
  Phases out;
  ads.Start(kKey);
  world.Simulate(1.0f);
  out.init = journal.Take();
  ads.LoadAd(kInterstitial, UnitOf(kInterstitial));
  ads.LoadAd(kRewarded, UnitOf(kRewarded));
  // Nine seconds outlast the slowest load in the table, 8 s under Slow, so late loads still land
  // in this phase.
  world.Simulate(9.0f);
  out.load = journal.Take();
  auto show = [&](AdFormat format, bool closeEarly) {
    // Showing an advertisement uses it up, so the second show of a format needs a fresh load.
    ads.LoadAd(format, UnitOf(format));
    world.Simulate(9.0f);
    // Drops the load notices and restarts the clock, so the times returned below count from the
    // ShowAd call.
    journal.Take();
    ads.ShowAd(format, UnitOf(format), "some_placement");
    if (closeEarly) {
      world.Simulate(1.0f);
      // Pressed at 1 s, reported one frame later: hence "1.125 ... hidden". Where the display
      // failed there is nothing to close, and the press must add no line.
      ads.PressClose();
      world.Simulate(1.0f);
    } else {
      // Long enough for the slowest self-closing case, a rewarded advertisement that hides at 13
      // s.
      world.Simulate(14.0f);
    }
    return journal.Take();
  };
  out.interstitialEarly = show(kInterstitial, true);
  out.interstitialWatched = show(kInterstitial, false);
  out.rewardedEarly = show(kRewarded, true);
  out.rewardedWatched = show(kRewarded, false);
  return out;
}

TEST(LocalAdService, NotificationsOverTimeForEveryPolicy) {
  const Lines started = {"0.5 initialized applies=false given=false"};
  const Lines loaded = {"0.75 interstitial.loaded", "0.75 rewarded.loaded"};
  const Lines iEarly = {"0.125 interstitial.displayed", "1.125 interstitial.hidden"};
  // An interstitial counts down 5 s and a rewarded one 10 s; left alone, both hide 3 s after the
  // count ends, at 8 s and 13 s.
  const Lines iWatched = {"0.125 interstitial.displayed", "8 interstitial.hidden"};
  const Lines rEarly = {"0.125 rewarded.displayed", "1.125 rewarded.hidden"};
  const Lines rWatched = {"0.125 rewarded.displayed", "10 rewarded.reward(coins x1)", "13 rewarded.hidden"};
  // Code 3 answers a show with no advertisement ready, whatever the cause: the load found nothing
  // or the service did not start. Code 5 below is a loaded one that fails to display.
  const Lines iNotReady = {"0.125 interstitial.display_failed(3)"};
  const Lines rNotReady = {"0.125 rewarded.display_failed(3)"};
  const Lines iFailed = {"0.125 interstitial.display_failed(5)"};
  const Lines rFailed = {"0.125 rewarded.display_failed(5)"};

  struct Row {
    AdPolicy policy;
    Phases expected;
  };
  // The braces follow the member order of Phases. Policies that affect only loading share the show
  // results of Fill, and those that leave nothing loaded share the not-ready lines.
  const Row table[] = {
      {AdPolicy::Fill, {started, loaded, iEarly, iWatched, rEarly, rWatched}},
      {AdPolicy::NoFill,
       {started, {"0.75 interstitial.load_failed(1)", "0.75 rewarded.load_failed(1)"}, iNotReady, iNotReady, rNotReady,
        rNotReady}},
      {AdPolicy::FailDisplay, {started, loaded, iFailed, iFailed, rFailed, rFailed}},
      {AdPolicy::Slow, {started, {"8 interstitial.loaded", "8 rewarded.loaded"}, iEarly, iWatched, rEarly, rWatched}},
      {AdPolicy::NeverInit,
       {{}, {"0.125 interstitial.load_failed(2)", "0.125 rewarded.load_failed(2)"}, iNotReady, iNotReady, rNotReady,
        rNotReady}},
      {AdPolicy::Consent,
       {{"0.5 initialized applies=true given=false"}, loaded, iEarly, iWatched, rEarly, rWatched}},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(std::string(AdPolicyName(row.policy)));
    // Play builds its own world and service, so no row inherits advertisements or time from the
    // one before.
    const Phases got = Play(row.policy);
    EXPECT_EQ(got.init, row.expected.init) << "init";
    EXPECT_EQ(got.load, row.expected.load) << "load";
    EXPECT_EQ(got.interstitialEarly, row.expected.interstitialEarly) << "interstitial closed early";
    EXPECT_EQ(got.interstitialWatched, row.expected.interstitialWatched) << "interstitial watched";
    EXPECT_EQ(got.rewardedEarly, row.expected.rewardedEarly) << "rewarded closed early";
    EXPECT_EQ(got.rewardedWatched, row.expected.rewardedWatched) << "rewarded watched";
  }
}

TEST(LocalAdService, PolicyNamesRoundTrip) {
  for (AdPolicy p : {AdPolicy::Fill, AdPolicy::NoFill, AdPolicy::FailDisplay, AdPolicy::Slow, AdPolicy::NeverInit,
                     AdPolicy::Consent})
    EXPECT_EQ(ParseAdPolicy(AdPolicyName(p)), p);
  // Names match by case: "fill" is the stored spelling, so the enumerator's own spelling is
  // refused, as is empty text.
  EXPECT_FALSE(ParseAdPolicy("Fill").has_value());
  EXPECT_FALSE(ParseAdPolicy("").has_value());
}

// A started, ready service under `policy`.
LocalAdService& Ready(testing::World& world, AdPolicy policy = AdPolicy::Fill, std::unique_ptr<AdView> view = nullptr) {
  // A null view leaves the service with its headless one, which the tests below read through
  // headlessView().
  LocalAdService& ads = UseLocalAds({.policy = policy}, std::move(view));
  ads.Start(kKey);
  // Start-up takes 0.5 s and has to finish first: a load requested before that fails with code 2.
  world.Simulate(1.0f);
  ads.LoadAd(kInterstitial, UnitOf(kInterstitial));
  ads.LoadAd(kRewarded, UnitOf(kRewarded));
  // Covers the usual 0.75 s load but not the 8 s of Slow, so under that policy the advertisements
  // would still be loading on return.
  world.Simulate(1.0f);
  return ads;
}

TEST(LocalAdService, ConsentAppliesOnlyUnderItsPolicyAndLastsForTheRun) {
  {
    // The inner scope ends this world before the next one is built, which is what makes the second
    // half a new run.
    testing::World world(kFrame);
    LocalAdService& ads = UseLocalAds({.policy = AdPolicy::Consent});
    Journal journal(ads);
    EXPECT_TRUE(ads.ConsentApplies());
    EXPECT_FALSE(ads.HasUserConsent());
    ads.Start(kKey);
    // Start-up completes at 0.5 s, and the notification carries the consent known then, not at the
    // Start call; hence given=true.
    ads.SetHasUserConsent(true);  // answered while the service starts
    world.Simulate(1.0f);
    EXPECT_EQ(journal.Take(), Lines{"0.5 initialized applies=true given=true"});
    EXPECT_TRUE(ads.HasUserConsent());
  }
  testing::World world(kFrame);
  // Nothing has called UseLocalAds in this world yet, so the checks look at the service a new
  // world starts with.
  LocalAdService* ads = LocalAds();
  ASSERT_NE(ads, nullptr);
  EXPECT_FALSE(ads->HasUserConsent());  // a new run asks again
  EXPECT_FALSE(ads->IsInitialized());
  EXPECT_TRUE(ads->onInitialized.Empty());  // the old run's listeners are gone
  EXPECT_TRUE(ads->rewarded.onHidden.Empty());
  EXPECT_FALSE(UseLocalAds({.policy = AdPolicy::Fill}).ConsentApplies());
}

TEST(LocalAdService, TheCountdownRunsOnUnscaledTimeAndOnlyTheEndRewards) {
  testing::World world(kFrame);
  LocalAdService& ads = Ready(world);
  Journal journal(ads);
  ads.ShowAd(kRewarded, UnitOf(kRewarded), "revive");
  Time::SetTimeScale(0.0f);  // the game pauses itself for the advertisement
  // Read after the time scale drops to zero; the equality check further down proves that the whole
  // advertisement passed without game time moving.
  const double gameTime = Time::time();
  ASSERT_NE(ads.headlessView(), nullptr);
  // A reference to the view's own optional, so the later checks see the remaining time change
  // without fetching it again.
  const auto& screen = ads.headlessView()->fullscreen();
  ASSERT_TRUE(screen.has_value());
  EXPECT_EQ(screen->format, kRewarded);
  EXPECT_FALSE(screen->creative.title.empty());
  // The full count shows before any frame has run, although the displayed notification is still to
  // come.
  EXPECT_EQ(screen->remainingSeconds, 10.0f);

  world.Simulate(4.0f);
  EXPECT_FLOAT_EQ(screen->remainingSeconds, 6.0f);
  EXPECT_FALSE(screen->closeIsCross());
  world.Simulate(6.0f);
  EXPECT_TRUE(screen->closeIsCross());
  // The reward comes when the count reaches zero, before the close press, so it does not depend on
  // how the player leaves.
  EXPECT_EQ(journal.Take(), (Lines{"0.125 rewarded.displayed", "10 rewarded.reward(coins x1)"}));
  EXPECT_TRUE(ads.PressClose());
  world.Frame();
  EXPECT_EQ(journal.Take(), Lines{"0.125 rewarded.hidden"});
  EXPECT_FALSE(ads.headlessView()->fullscreen().has_value());
  EXPECT_EQ(Time::time(), gameTime);

  // Closed in the last frame before the end: nothing is granted.
  ads.LoadAd(kRewarded, UnitOf(kRewarded));
  // The time scale is still zero here, so this load also has to run on unscaled time.
  world.Simulate(1.0f);
  journal.Take();
  ads.ShowAd(kRewarded, UnitOf(kRewarded), "gift");
  // 79 frames, 9.875 s, leave one frame on the count. The close is then reported at 10 s, the very
  // moment a full watch would have been rewarded, and must win.
  world.Simulate(10.0f - kFrame);
  ads.PressClose();
  world.Simulate(5.0f);
  EXPECT_EQ(journal.Take(), (Lines{"0.125 rewarded.displayed", "10 rewarded.hidden"}));
}

TEST(LocalAdService, OneFullscreenAtATimeAndClicksAreReported) {
  testing::World world(kFrame);
  LocalAdService& ads = Ready(world);
  Journal journal(ads);
  ads.ShowAd(kInterstitial, UnitOf(kInterstitial), "finish_screen");
  // Readiness drops inside ShowAd itself, without waiting for a frame.
  EXPECT_FALSE(ads.IsAdReady(kInterstitial, UnitOf(kInterstitial)));  // used up
  EXPECT_TRUE(ads.IsShowingFullscreen());
  ads.ShowAd(kRewarded, UnitOf(kRewarded), "revive");
  EXPECT_TRUE(ads.IsAdReady(kRewarded, UnitOf(kRewarded)));  // the refused one is kept
  EXPECT_TRUE(ads.PressPicture());
  world.Frame();
  // All three arrive on the same frame, in the order of the calls that caused them. Code 4 is a
  // show refused because another advertisement is on screen.
  EXPECT_EQ(journal.Take(), (Lines{"0.125 interstitial.displayed", "0.125 rewarded.display_failed(4)",
                                   "0.125 interstitial.clicked"}));
  world.Simulate(8.0f);
  // Hidden 8 s after the show; the Take above restarted the clock one frame in, so 8 - 0.125 =
  // 7.875.
  EXPECT_EQ(journal.Take(), Lines{"7.875 interstitial.hidden"});
  EXPECT_FALSE(ads.PressPicture());
  EXPECT_FALSE(ads.PressClose());
}

TEST(LocalAdService, BannerLoadsShowsUnderFullscreenAndGoes) {
  testing::World world(kFrame);
  LocalAdService& early = UseLocalAds();
  Journal journalEarly(early);
  // Requested before Start, so the banner fails with code 2 on the next frame instead of waiting
  // for start-up.
  early.CreateBanner("ban0000000000001", BannerPosition::BottomCenter, Color(0, 0, 0, 1));
  world.Frame();
  EXPECT_EQ(journalEarly.Take(), Lines{"0.125 banner.load_failed(2)"});

  LocalAdService& ads = Ready(world);
  const HeadlessAdView& view = *ads.headlessView();
  Journal journal(ads);
  ads.CreateBanner("ban0000000000001", BannerPosition::BottomCenter, Color(0, 0, 0, 1));
  world.Simulate(1.0f);
  EXPECT_EQ(journal.Take(), Lines{"0.75 banner.loaded"});
  EXPECT_FALSE(view.banner().has_value());  // created hidden
  ads.ShowBanner("ban0000000000001");
  ASSERT_TRUE(view.banner().has_value());
  EXPECT_EQ(view.banner()->position, BannerPosition::BottomCenter);
  EXPECT_EQ(view.banner()->background, Color(0, 0, 0, 1));

  ads.ShowAd(kInterstitial, UnitOf(kInterstitial), "fail_screen");
  EXPECT_FALSE(ads.PressBanner());  // covered
  // Closed before a single frame has run, so displayed and hidden are both reported at 0.125 s,
  // still in that order. The banner takes presses again afterwards.
  ads.PressClose();
  world.Frame();
  EXPECT_TRUE(ads.PressBanner());
  world.Frame();
  EXPECT_EQ(journal.Take(),
            (Lines{"0.125 interstitial.displayed", "0.125 interstitial.hidden", "0.25 banner.clicked"}));

  ads.HideBanner("ban0000000000001");
  EXPECT_FALSE(view.banner().has_value());
  ads.ShowBanner("ban0000000000001");
  ads.DestroyBanner("ban0000000000001");
  EXPECT_FALSE(view.banner().has_value());
  EXPECT_FALSE(ads.PressBanner());

  // Destroyed while loading: its load never arrives.
  ads.CreateBanner("ban0000000000002", BannerPosition::BottomCenter, Color(0, 0, 0, 1));
  // A late result for this banner, loaded or failed, would add a second line to the list checked
  // below.
  ads.DestroyBanner("ban0000000000002");
  // Applies to loads requested from here on, so the third banner fails with code 1 without a new
  // service.
  ads.SetPolicy(AdPolicy::NoFill);
  ads.CreateBanner("ban0000000000003", BannerPosition::BottomCenter, Color(0, 0, 0, 1));
  world.Simulate(1.0f);
  EXPECT_EQ(journal.Take(), Lines{"0.75 banner.load_failed(1)"});
}

TEST(LocalAdService, TheStartKeyIsRequiredAndNeverLoggedInFull) {
  testing::World world(kFrame);
  log::Capture log;
  LocalAdService& ads = UseLocalAds();
  ads.Start("");
  // Four times the usual start-up time, so a start that was merely slow would show. The refused
  // call must not block the proper one below.
  world.Simulate(2.0f);
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_TRUE(log.Contains("no start-up key"));

  ads.Start(kKey);
  ads.ShowDebugger();
  world.Simulate(1.0f);
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_TRUE(log.Contains("Zq7w...(86 characters)"));
  // The mask keeps the first four characters, so the search begins at index 4: the masked form
  // passes and a longer piece of the key is caught.
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kKey.substr(4, 20)), std::string::npos) << line;
  // A short secret shows its length alone, since four characters would give away a third of it.
  EXPECT_EQ(MaskSecret("short-secret"), "(12 characters)");
}

// Runs a script to its end, a frame at a time: "ok" or the failure.
std::string RunScript(testing::World& world, const std::string& text) {
  // The world must step by kFrame too: Tick is told that length, and script waits would otherwise
  // drift from the service's clock. The loop has no limit of its own and ends when the runner
  // reports an outcome.
  ScriptRunner script;
  if (auto error = script.LoadText(text, "test.txt")) return *error;
  ScriptRunner::Outcome outcome = ScriptRunner::Outcome::Running;
  while (outcome == ScriptRunner::Outcome::Running) {
    world.Frame();
    outcome = script.Tick(kFrame);
  }
  return outcome == ScriptRunner::Outcome::Failed ? script.failure() : std::string("ok");
}

Lines WithoutTimes(const Lines& lines) {
  Lines names;
  // Cuts at the first space alone, so "10 rewarded.reward(coins x1)" keeps the space inside its
  // brackets. Scripted steps take a varying number of frames, which is why these tests compare
  // names and order, not times.
  for (const std::string& line : lines) names.push_back(line.substr(line.find(' ') + 1));
  return names;
}

TEST(LocalAdService, ScriptsPressTheOverlayAndTheStateLineShowsIt) {
  testing::World world(kFrame);
  LocalAdService& ads = Ready(world);
  Journal journal(ads);
  auto run = [&](const std::string& text) { return RunScript(world, text); };
  // A failing command names the script and its line, and an unknown word is answered with the
  // accepted ones.
  EXPECT_EQ(run("ad close\n"), "test.txt:1: ad close: no advertisement on screen");
  EXPECT_NE(run("ad wave\n").find("ad takes one of close, click, banner-click"), std::string::npos);

  // A snapshot, so it has to be built again after the service changes.
  nlohmann::json state = StateReport::Build()["ads"];
  EXPECT_EQ(state["policy"], "fill");
  EXPECT_EQ(state["ready"], (nlohmann::json{"interstitial", "rewarded"}));
  EXPECT_TRUE(state["showing"].is_null());

  ads.ShowAd(kRewarded, UnitOf(kRewarded), "shop");
  world.Simulate(2.0f);
  state = StateReport::Build()["ads"];
  EXPECT_EQ(state["showing"]["format"], "rewarded");
  EXPECT_EQ(state["showing"]["placement"], "shop");
  EXPECT_EQ(state["showing"]["remaining"], 8.0);
  // The braces make a one-element array, not a plain string. The rewarded entry is gone because
  // showing it used it up.
  EXPECT_EQ(state["ready"], nlohmann::json{"interstitial"});

  EXPECT_EQ(run("ad click\nwait 1\nad close\n"), "ok");
  // The script may end on the tick that presses close; one more frame delivers the hidden
  // notification.
  world.Frame();
  EXPECT_EQ(WithoutTimes(journal.Take()), (Lines{"rewarded.displayed", "rewarded.clicked", "rewarded.hidden"}));
}

// --- the on-screen overlay ------------------------------------------------------

struct OverlayWorld {
  // A ready service drawn by UiAdView on a 540 by 960 screen, the size the banner position checks
  // assume. Both formats are already loaded, so a test can show either at once.
  OverlayWorld() {
    Input::SetScreenSize(540, 960);
    RegisterUiScriptCommands();
    ads = &Ready(world, AdPolicy::Fill, std::make_unique<UiAdView>());
  }
  // True while the element has a place on screen; the tests use it to tell shown elements from
  // hidden or absent ones.
  bool Active(const char* name) const { return FindUiElementScreenCentre(name).has_value(); }
  std::string Seconds() const {
    // The cast holds because the constructor installed a UiAdView.
    const Canvas& canvas = static_cast<UiAdView&>(ads->view()).canvas();
    const Transform* label = canvas.transform().Find("AdOverlay/AdCloseButton/AdCountdown");
    // A missing or inactive label gives empty text, which is how a test sees that the countdown
    // has made way for the cross.
    return label && label->sceneObject().activeInHierarchy() ? label->sceneObject().GetComponent<Text>()->text() : "";
  }
  testing::World world{kFrame};
  LocalAdService* ads = nullptr;
};

TEST(UiAdView, ThePlayersPressesReachTheService) {
  struct Row {
    const char* name;
    AdFormat format;
    std::string script;
    Lines expected;
  };
  // The last wait of 10.5 s falls after the reward at 10 s and before the self-close at 13 s, so
  // the click is what closes it.
  const Row table[] = {
      {"interstitial closed early", kInterstitial, "wait 1\nclick AdCloseButton\n",
       {"interstitial.displayed", "interstitial.hidden"}},
      {"interstitial clicked, then closed", kInterstitial, "wait 1\nclick AdPicture\nclick AdCloseButton\n",
       {"interstitial.displayed", "interstitial.clicked", "interstitial.hidden"}},
      {"rewarded closed early", kRewarded, "wait 2\nclick AdCloseButton\n", {"rewarded.displayed", "rewarded.hidden"}},
      {"rewarded watched to the end", kRewarded, "wait 10.5\nclick AdCloseButton\n",
       {"rewarded.displayed", "rewarded.reward(coins x1)", "rewarded.hidden"}},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    // A new world for each row, because the previous row used up its advertisement.
    OverlayWorld w;
    Journal journal(*w.ads);
    EXPECT_FALSE(w.Active(kAdOverlayName));
    w.ads->ShowAd(row.format, UnitOf(row.format), "test");
    EXPECT_TRUE(w.Active(kAdPictureName));
    EXPECT_EQ(RunScript(w.world, row.script), "ok");
    w.world.Frame();
    EXPECT_EQ(WithoutTimes(journal.Take()), row.expected);
    EXPECT_FALSE(w.ads->IsShowingFullscreen());
    EXPECT_FALSE(w.Active(kAdOverlayName));
  }
}

TEST(UiAdView, TheCloseButtonCountsDownThenShowsTheCross) {
  OverlayWorld w;
  w.ads->ShowAd(kInterstitial, UnitOf(kInterstitial), "test");
  EXPECT_EQ(w.Seconds(), "5");
  EXPECT_FALSE(w.Active("AdRewardNote"));  // interstitials promise nothing
  w.world.Simulate(1.5f);
  EXPECT_EQ(w.Seconds(), "4");  // 3.5 s left: whole seconds rounded up
  EXPECT_FALSE(w.Active("AdCloseIcon"));
  // 1.5 s and 3.5 s make the full 5 s count. The click below has to come within the next 3 s,
  // before the advertisement hides itself.
  w.world.Simulate(3.5f);
  EXPECT_EQ(w.Seconds(), "");
  EXPECT_TRUE(w.Active("AdCloseIcon"));
  // Closed, the next advertisement starts counting from the top again.
  EXPECT_EQ(RunScript(w.world, "click AdCloseButton\n"), "ok");
  // Still loaded from the set-up, as the interstitial used up only its own format.
  w.ads->ShowAd(kRewarded, UnitOf(kRewarded), "test");
  EXPECT_EQ(w.Seconds(), "10");
  EXPECT_TRUE(w.Active("AdRewardNote"));
  EXPECT_FALSE(w.Active("AdCloseIcon"));
}

TEST(UiAdView, TheBannerSitsAtItsEdgeUnderTheFullscreenCard) {
  OverlayWorld w;
  Journal journal(*w.ads);
  w.ads->CreateBanner("ban0000000000001", BannerPosition::BottomCenter, Color(1, 1, 1, 1));
  w.ads->ShowBanner("ban0000000000001");
  EXPECT_FALSE(w.Active(kAdBannerName));  // not loaded yet
  w.world.Simulate(1.0f);
  // No second ShowBanner: the request made before the load is kept and takes effect once the
  // banner arrives.
  ASSERT_TRUE(w.Active(kAdBannerName));
  // Screen y grows upwards, so a bottom banner has a small y and the top one further down lies
  // above 900 of 960.
  EXPECT_LT(FindUiElementScreenCentre(kAdBannerName)->y, 60.0f);
  EXPECT_EQ(RunScript(w.world, "click AdBanner\n"), "ok");
  w.world.Frame();
  EXPECT_EQ(WithoutTimes(journal.Take()), (Lines{"banner.loaded", "banner.clicked"}));

  // Under a full-screen advertisement the press lands on the card's backdrop.
  w.ads->ShowAd(kInterstitial, UnitOf(kInterstitial), "test");
  // The script succeeds because the banner element can still be found; the missing banner.clicked
  // line is what shows that the press was stopped.
  EXPECT_EQ(RunScript(w.world, "click AdBanner\n"), "ok");
  w.world.Frame();
  EXPECT_EQ(WithoutTimes(journal.Take()), Lines{"interstitial.displayed"});
  EXPECT_EQ(RunScript(w.world, "click AdCloseButton\n"), "ok");

  w.ads->DestroyBanner("ban0000000000001");
  EXPECT_FALSE(w.Active(kAdBannerName));
  w.ads->CreateBanner("ban0000000000002", BannerPosition::TopCenter, Color(0, 0, 0, 1));
  w.ads->ShowBanner("ban0000000000002");
  w.world.Simulate(1.0f);
  ASSERT_TRUE(w.Active(kAdBannerName));
  EXPECT_GT(FindUiElementScreenCentre(kAdBannerName)->y, 900.0f);
}

}  // namespace
}  // namespace platform
