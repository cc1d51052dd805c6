// The settings switches, the rating prompt's schedule and the toggle row, in
// the real game scene over a prepared store.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/audio_handler.h"
#include "core/persistent_keys.h"
#include "core/utilities.h"
#include "platform/analytics/analytics.h"
#include "platform/haptics/haptics.h"
#include "platform/os/browser.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "tests/progression/restarting_game.h"
#include "ui/ui_manager.h"
#include "ui/ui_rate_us.h"
#include "ui/ui_settings.h"
#include "ui/ui_toggles.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;

// Preference entries to put in the store before the game loads. A key that is not listed is never
// written, so the game meets a missing value there, which is different from a stored 0.
struct Stored {
  std::vector<std::pair<const char*, int>> ints;
  std::vector<std::pair<const char*, std::string>> strings;
};

// The game scene started over a store that was filled beforehand, as if an earlier session had
// left the values. Without an argument nothing is written, which gives a fresh install.
struct SceneOver : game_testing::RestartingGame {
  explicit SceneOver(const Stored& stored = {}) {
    Prefs::Open(dir.path());
    for (const auto& [key, value] : stored.ints) Prefs::SetInt(key, value);
    for (const auto& [key, value] : stored.strings) Prefs::SetString(key, value);
    // The values have to be in the store, and the store closed again, before Start loads the
    // scene: the switches and the rating counts are checked as they stand after loading.
    Prefs::Flush();
    Prefs::Close();
    Start();
  }
  // The haptics switch is static and outlives the scene, so a case that turned it off would leave
  // it off for the tests that follow.
  ~SceneOver() { Haptics::SetEnabled(true); }
  UISettings& settings() { return *game->user().UIManager->settings; }
  UIRateUs& rateUs() { return *game->user().UIManager->rateUs; }
};

TEST(UISettings, SwitchesStartAsStored) {
  struct Case {
    std::optional<int> haptic, music, sounds;
    bool hapticOn, musicOn, soundsOn;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, true, true, true},  // a fresh install
      {0, 1, 1, false, true, true},
      {2, 0, 1, false, false, true},  // only a stored 1 switches haptics on
      {1, 1, 0, true, true, false},
  };
  for (const Case& c : cases) {
    Stored stored;
    // An empty optional adds no entry, so the first row tests absent keys and not zeros.
    if (c.haptic) stored.ints.emplace_back(PersistentKeys::kHaptic, *c.haptic);
    if (c.music) stored.ints.emplace_back(PersistentKeys::kMusic, *c.music);
    if (c.sounds) stored.ints.emplace_back(PersistentKeys::kSounds, *c.sounds);
    SceneOver w(stored);
    EXPECT_EQ(w.settings().hapticOn, c.hapticOn);
    EXPECT_EQ(Haptics::enabled(), c.hapticOn);
    EXPECT_EQ(w.settings().musicOn, c.musicOn);
    EXPECT_EQ(w.settings().soundsOn, c.soundsOn);
    // The knob sits on the side of its state.
    EXPECT_EQ(w.settings().hapticToggle.knob->anchoredPosition().x > 0, c.hapticOn);
    EXPECT_EQ(w.settings().musicToggle.knob->anchoredPosition().x > 0, c.musicOn);
  }
}

// Each pass turns one switch off and expects the other two to stay on, first in the running game
// and then again after a restart from the store.
TEST(UISettings, EachSwitchIsObeyedAtOnceAndStoredOnClose) {
  enum Which { kMusic, kSound, kHaptic };
  for (Which which : {kMusic, kSound, kHaptic}) {
    SceneOver w;
    UISettings& s = w.settings();
    s.Show();
    if (which == kMusic) s.SetMusic(false);
    if (which == kSound) s.SetSound(false);
    if (which == kHaptic) s.SetHaptic(false);
    EXPECT_EQ(AudioHandler::_musicOn, which != kMusic) << which;
    EXPECT_EQ(AudioHandler::soundsOn, which != kSound) << which;
    EXPECT_EQ(Haptics::enabled(), which != kHaptic) << which;
    if (which == kHaptic) {
      // The count is a running total, so it is compared with its value just before the pulse and
      // not with zero.
      const int before = Haptics::TotalCount();
      Haptics::Medium();
      EXPECT_EQ(Haptics::TotalCount(), before);  // dropped while off
    }
    // Closing is what stores the switches, so it has to come before the restart that reads them
    // back.
    s.Close();
    w.Restart();
    EXPECT_EQ(w.settings().musicOn, which != kMusic) << which;
    EXPECT_EQ(w.settings().soundsOn, which != kSound) << which;
    EXPECT_EQ(w.settings().hapticOn, which != kHaptic) << which;
    EXPECT_EQ(Haptics::enabled(), which != kHaptic) << which;
  }
}

TEST(UISettings, ASwitchChangedBeforeTheRunStartsIsStoredToo) {
  SceneOver w;
  w.settings().Show();
  w.settings().SetHaptic(false);
  w.game->user().RunGame();  // hides the open settings
  w.game->world.Simulate(0.5f);
  EXPECT_FALSE(w.settings().sceneObject().activeSelf());
  // The fallback is 1, so a key that was never written fails here; only a stored 0 passes.
  EXPECT_EQ(Prefs::GetInt(PersistentKeys::kHaptic, 1), 0);
}

TEST(UISettings, ThePolicyLinkOpensTheBrowser) {
  SceneOver w;
  std::vector<std::string> opened;
  // Stands in for starting a real browser and keeps the arguments it would have been given; the
  // address is the last of them.
  Browser::SetSpawner([&](const std::vector<std::string>& argv) {
    opened = argv;
    return true;
  });
  w.settings().Policy();
  // The spawner is static and its lambda refers to the local list, so it must be gone before the
  // test returns.
  Browser::SetSpawner(nullptr);
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "https://knifeline.example/privacy");
}

// Timestamps count in seconds: 25 hours ago is the present time less 90000.
std::string HoursAgo(double hours) { return Utilities::FormatTimestamp(Utilities::GetTimestamp() - hours * 3600.0); }

// A load counts at most one day, however long the gap, and moves the stamp to the present when it
// does. At 23 hours the old stamp stays, so the wait goes on from there and does not start again.
TEST(UIRateUs, DaysAreCountedAtLoadsMoreThanADayApart) {
  struct Case {
    const char* name;
    std::string stamp;
    int days;
    int daysAfter;
    bool stampKept;
  };
  const Case cases[] = {
      {"first launch starts the clock", "", 0, 0, false},
      {"23 hours later counts nothing", HoursAgo(23), 1, 1, true},
      {"25 hours later counts a day", HoursAgo(25), 1, 2, false},
      {"a week later still counts one", HoursAgo(24 * 7), 2, 3, false},
  };
  for (const Case& c : cases) {
    SceneOver w({{{PersistentKeys::kRateUsDaysPassed, c.days}}, {{PersistentKeys::kRateUsTimeStamp, c.stamp}}});
    EXPECT_EQ(w.rateUs().daysPassed, c.daysAfter) << c.name;
    EXPECT_FALSE(w.rateUs().timestamp.empty()) << c.name;
    EXPECT_EQ(w.rateUs().timestamp == c.stamp, c.stampKept) << c.name;
    // Every save of the game keeps the counts.
    w.game->user().SaveData();
    // The fallback of -1 matches no expected count, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(Prefs::GetInt(PersistentKeys::kRateUsDaysPassed, -1), c.daysAfter) << c.name;
    EXPECT_EQ(Prefs::GetString(PersistentKeys::kRateUsTimeStamp, ""), w.rateUs().timestamp) << c.name;
  }
}

TEST(UIRateUs, IsOfferedAfterTwoWinsAtMostThreeTimesThreeDaysApart) {
  struct Case {
    int wins, attempts, days;
    bool offered;
  };
  const Case cases[] = {
      {1, 0, 0, false}, {2, 0, 0, true},  {5, 0, 0, true},  // two wins since launch
      {2, 1, 2, false}, {2, 1, 3, true},  {2, 2, 3, true},  // three counted days after a close
      {2, 3, 9, false},                                     // never after the third
  };
  // One scene serves all the rows because each sets the three inputs anew before asking.
  SceneOver w;
  for (const Case& c : cases) {
    User::temporalGameFinishedCount = c.wins;
    w.rateUs().totalCount = c.attempts;
    w.rateUs().daysPassed = c.days;
    EXPECT_EQ(w.rateUs().RateUsAvaialble(), c.offered) << c.wins << " " << c.attempts << " " << c.days;
  }
  // The win count is static, so it is put back for the tests that follow.
  User::temporalGameFinishedCount = 0;
}

// Records the events the game reports.
class Recorder final : public AnalyticsService {
 public:
  // Only a reference is kept, so the list has to outlive the recorder.
  explicit Recorder(std::vector<std::string>& lines) : lines_(lines) {}
  void Report(std::string_view event, const AnalyticsParams& params) override {
    lines_.push_back(AnalyticsFile::Line(0, event, params));
  }
  bool Flush() override { return true; }

 private:
  std::vector<std::string>& lines_;
};

// Each row starts from one earlier attempt. Closing without a star makes it 2, so another prompt
// can still come; with any star, confirmed or not, it becomes 3, the number at which prompts end.
// Of the two confirmed ratings, 4 leaves the store shut and 5 opens it.
TEST(UIRateUs, ClosingCountsAnAttemptAndAnyStarEndsThePrompts) {
  struct Case {
    int stars;
    bool confirm;
    int attemptsAfter;
    bool storeOpened;
  };
  const Case cases[] = {{0, false, 2, false}, {4, true, 3, false}, {5, true, 3, true}, {3, false, 3, false}};
  for (const Case& c : cases) {
    // One attempt, three counted days and the two wins set below are just enough for the prompt to
    // be due.
    SceneOver w({{{PersistentKeys::kRateUsAttempts, 1}, {PersistentKeys::kRateUsDaysPassed, 3}}, {}});
    User::temporalGameFinishedCount = 2;
    std::vector<std::string> events;
    // Put in place after the scene has loaded, so events reported during loading stay out of the
    // list.
    Analytics::Use(std::make_unique<Recorder>(events));
    std::vector<std::string> opened;
    Browser::SetSpawner([&](const std::vector<std::string>& argv) {
      opened = argv;
      return true;
    });
    UIRateUs& r = w.rateUs();
    r.Show();
    ASSERT_TRUE(r.sceneObject().activeSelf()) << c.stars;
    if (c.stars > 0) r.SetStar(c.stars);
    if (c.confirm) {
      r.RateUs();
    } else {
      r.Hide();
    }
    r.Hide();  // a second close while it fades counts nothing
    // Both hooks refer to vectors of this pass and are removed before those go away.
    Browser::SetSpawner(nullptr);
    Analytics::Use(nullptr);
    User::temporalGameFinishedCount = 0;
    EXPECT_EQ(r.totalCount, c.attemptsAfter) << c.stars;
    EXPECT_EQ(r.daysPassed, 0) << c.stars;
    EXPECT_EQ(r.rating, 0) << c.stars;
    EXPECT_EQ(!opened.empty(), c.storeOpened) << c.stars;
    if (c.storeOpened) {
      EXPECT_EQ(opened.back(), "https://knifeline.example/store");
    }
    // One event in all, although the prompt was closed twice.
    ASSERT_EQ(events.size(), 1u) << c.stars;
    EXPECT_NE(events[0].find("\"rate_us\""), std::string::npos) << events[0];
    // The event carries the stars as chosen, although the rating itself is back at 0 by now.
    EXPECT_NE(events[0].find("\"rate_result\":" + std::to_string(c.stars)), std::string::npos) << events[0];
  }
}

TEST(UIRateUs, AStarShowsThatManyAndEnablesTheConfirmButton) {
  SceneOver w;
  UIRateUs& r = w.rateUs();
  // Going from 5 down to 1 checks that stars lit earlier are switched off again. For 3, indices 0
  // to 2 are lit.
  for (int n : {3, 5, 1}) {
    r.SetStar(n);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.stars[static_cast<std::size_t>(i)]->activeSelf(), i < n) << n;
    EXPECT_EQ(r.rating, n);
  }
}

TEST(UIToggles, OneToggleIsSelectedAndReported) {
  platform::testing::World world;
  auto& row = world.Create("Tabs").AddComponent<UIToggles>();
  for (int i = 0; i < 3; ++i) {
    // The two lists are matched by index: entry i of one shows while toggle i is selected, entry i
    // of the other while it is not.
    row.activeToggle.emplace_back(world.Create("On" + std::to_string(i)));
    row.notActiveToggle.emplace_back(world.Create("Off" + std::to_string(i)));
  }
  std::vector<int> reported;
  // Added before the first simulated step, so that the selection made at the start is reported too
  // and the list ends as 0, 2.
  row.OnSwitch.Add([&](int index) { reported.push_back(index); });
  world.Simulate(0.1f);  // start selects the first
  row.SwitchToggle(2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(row.activeToggle[static_cast<std::size_t>(i)]->activeSelf(), i == 2);
    EXPECT_EQ(row.notActiveToggle[static_cast<std::size_t>(i)]->activeSelf(), i != 2);
  }
  EXPECT_EQ(row.current, 2);
  EXPECT_EQ(reported, (std::vector<int>{0, 2}));
}

}  // namespace
