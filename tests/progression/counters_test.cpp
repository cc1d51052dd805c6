// The counters on their own: what a stored "UICounters" text restarts as
// (kinds, truncation, the closed-game time and a clock set back), counting
// and completion, the badge's label, and counting only while enabled.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/ui_counter.h"
#include "progression/ui_counter_manager.h"
#include "tests/support/world.h"

namespace {

using namespace platform;
using Kind = UICounterManager::CountType;

constexpr double kNow = 1'800'000'000.0;  // a fixed "now", in Unix seconds
constexpr double kDay = 86'400.0;

// A counter manager with a badge column whose badges carry a value label.
struct CounterWorld {
  CounterWorld() {
    SceneObject& root = world.Create("Counters");
    manager = &root.AddComponent<UICounterManager>();
    manager->timersLayout = root.AddComponent<RectTransform>();
    manager->timerPrefab = [this](RectTransform& layout) -> UICounter* {
      SceneObject& badge = world.Create("Counter", &layout.transform());
      badge.AddComponent<RectTransform>();
      auto& counter = badge.AddComponent<UICounter>();
      counter.timerTimeText = world.Create("Value", &badge.transform()).AddComponent<Text>();
      return &counter;
    };
    UICounterManager::countersEnabled = true;
  }
  ~CounterWorld() { UICounterManager::countersEnabled = true; }

  UICounterManager::CounterData& Add(Kind kind, float total) {
    return manager->AddTimer("Soul taker", kind, total, [this] { ++completions; });
  }
  UICounterManager::CounterData& record() { return *manager->timersData.front(); }
  /// The badge's label, or nothing when no badge is shown.
  std::optional<std::string> Badge() {
    UICounter* badge = record()._UITimer.Get();
    if (!badge) return std::nullopt;
    return badge->timerTimeText->text();
  }

  platform::testing::World world;
  UICounterManager* manager = nullptr;
  int completions = 0;
};

TEST(UICounterManager, AStoredEntryRestartsWithTheTimeThatPassedAndNeverBeyondItsBounds) {
  struct Case {
    const char* name;
    Kind kind;
    float total;
    std::string stored;  ///< "%s" stands for the save time
    double savedAgo;     ///< seconds between the save and now (negative: the clock was set back)
    bool running;        ///< after the first frame
    float left;          ///< timeEstimated at load
    int completions;     ///< by the end of the first frame
  };
  const Case cases[] = {
      {"timestamp, 10 s closed", Kind::timestamp, 60, "Soul taker+30+%s/", 10, true, 20, 0},
      {"timestamp, 100 s closed: done at once", Kind::timestamp, 60, "Soul taker+30+%s/", 100, false, 0, 1},
      {"timestamp, a day forward", Kind::timestamp, 60, "Soul taker+30+%s/", kDay, false, 0, 1},
      {"timestamp, clock set back a day: nothing passed", Kind::timestamp, 60, "Soul taker+30+%s/", -kDay, true, 30, 0},
      {"timestamp, value beyond its total", Kind::timestamp, 60, "Soul taker+99999+%s/", 0, true, 60, 0},
      {"timestamp, a save time that is not a number", Kind::timestamp, 60, "Soul taker+30+soon/", 0, true, 30, 0},
      {"realtime ignores the closed time", Kind::realtime, 60, "Soul taker+12+%s/", kDay, true, 12, 0},
      {"realtime, a negative value", Kind::realtime, 60, "Soul taker+-40+%s/", 0, false, 0, 1},
      {"manual, one stage counted", Kind::manual, 2, "Soul taker+1+%s/", kDay, true, 1, 0},
      {"manual, a count past its total completes", Kind::manual, 2, "Soul taker+7+%s/", 0, false, 0, 1},
      {"a name the game does not know", Kind::manual, 2, "Frost'em all+1+%s/", 0, false, 0, 0},
      {"a broken entry is skipped, the next one holds", Kind::manual, 2, "Soul taker+x+1/Soul taker+1+%s/", 0, true, 1, 0},
      {"an empty store", Kind::manual, 2, "", 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log::Capture log;
    CounterWorld w;
    w.Add(c.kind, c.total);
    std::string text = c.stored;
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, std::to_string(kNow - c.savedAgo));
    w.manager->LoadText(text, kNow);
    EXPECT_FLOAT_EQ(w.record().timeEstimated, c.left);
    w.world.Frame();
    EXPECT_EQ(w.record().timerActivated, c.running);
    EXPECT_GE(w.record().timeEstimated, 0.0f);
    EXPECT_LE(w.record().timeEstimated, c.total);
    EXPECT_EQ(w.completions, c.completions);
  }
}

TEST(UICounterManager, TheSavedValueIsTruncatedAndReadBackAsSaved) {
  CounterWorld w;
  w.Add(Kind::realtime, 60);
  w.manager->RunTimer("Soul taker", 12.7f);
  EXPECT_EQ(w.manager->SaveText(kNow), "Soul taker+12+1800000000.000000/");

  const std::string saved = w.manager->SaveText(kNow);
  // A counter that is not running is not stored.
  w.manager->FinishAllActiveTimers();
  EXPECT_EQ(w.manager->SaveText(kNow), "");
  w.manager->LoadText(saved, kNow + 5);
  EXPECT_FLOAT_EQ(w.record().timeEstimated, 12.0f);
  EXPECT_TRUE(w.record().timerActivated);
}

TEST(UICounterManager, AManualCounterCompletesOnItsSecondCountAndIgnoresStrayCounts) {
  CounterWorld w;
  w.Add(Kind::manual, 2);
  w.manager->ManualCountTimer(-1, 0);  // not running yet: ignored
  w.manager->RunTimer("Soul taker", 0);
  EXPECT_EQ(w.Badge(), "LVL 0/2");
  w.manager->ManualCountTimer(-1, 1);  // no such counter
  w.manager->ManualCountTimer(-1, -1);
  w.manager->ManualCountTimer(-1, 0);
  EXPECT_EQ(w.Badge(), "LVL 1/2");
  EXPECT_EQ(w.completions, 0);
  w.world.Simulate(10);  // time does not move a manual counter
  EXPECT_FLOAT_EQ(w.record().timeEstimated, 1.0f);
  w.manager->ManualCountTimer(-1, 0);
  EXPECT_EQ(w.completions, 1);
  EXPECT_FALSE(w.record().timerActivated);
  w.world.Frame();
  EXPECT_EQ(w.Badge(), std::nullopt) << "the badge goes with the counter";
  EXPECT_TRUE(w.manager->timers.empty());
  w.manager->ManualCountTimer(-1, 0);
  EXPECT_EQ(w.completions, 1);
}

TEST(UICounterManager, TimeCountersCountOnlyWhileEnabledAndCompleteAtZero) {
  CounterWorld w;
  w.Add(Kind::timestamp, 60);
  w.manager->RunTimer("Soul taker");
  EXPECT_EQ(w.Badge(), "01:00");
  w.world.Simulate(1.0f);
  EXPECT_EQ(w.Badge(), "00:59");
  UICounterManager::countersEnabled = false;  // the stage has ended
  w.world.Simulate(5.0f);
  EXPECT_EQ(w.Badge(), "00:59");
  UICounterManager::countersEnabled = true;
  w.world.Simulate(59.5f);
  EXPECT_EQ(w.completions, 1);
  EXPECT_FALSE(w.record().timerActivated);
}

TEST(UICounter, LabelsShowCountsOrMinutesAndSeconds) {
  const struct {
    Kind kind;
    float value, total;
    const char* label;
  } cases[] = {
      {Kind::manual, 0, 2, "LVL 0/2"},     {Kind::manual, 1, 2, "LVL 1/2"},
      {Kind::realtime, 249.9f, 300, "04:09"}, {Kind::timestamp, 0, 60, "00:00"},
      {Kind::realtime, -3, 60, "00:00"},   {Kind::timestamp, 3661, 7200, "01:01"},  // an hour wraps
  };
  for (const auto& c : cases) EXPECT_EQ(UICounter::Label(c.kind, c.value, c.total), c.label);
}

}  // namespace
