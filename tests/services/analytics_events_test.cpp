// The analytics senders: their log lines and the events the service gets,
// on their own and as the game controller sends them for a run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/persistent_keys.h"
#include "platform/analytics/analytics.h"
#include "platform/log/log.h"
#include "platform/os/network.h"
#include "services/ad_manager.h"
#include "stages/level.h"
#include "tests/core/game_world.h"
#include "ui/ui_manager.h"
#include "ui/ui_revive.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;

// Keeps what it is handed as the JSON lines the local service would write
// (with the time left out) and counts the flushes.
class Recorder final : public AnalyticsService {
 public:
  // Both vectors are held by reference and belong to Sent, so this object must not outlive them.
  explicit Recorder(std::vector<std::string>& lines, std::vector<std::string>& log) : lines_(lines), log_(log) {}
  void Report(std::string_view event, const AnalyticsParams& params) override {
    lines_.push_back(AnalyticsFile::Line(0, event, params));
    log_.push_back("report");
  }
  bool Flush() override {
    log_.push_back("flush");
    return true;
  }

 private:
  std::vector<std::string>& lines_;
  std::vector<std::string>& log_;
};

// Puts a Recorder in place for its own lifetime. Reports and flushes share one list, so a flush
// that came before its report would show as a wrong order.
struct Sent {
  std::vector<std::string> lines;  ///< JSON lines, "t" 0
  std::vector<std::string> calls;  ///< "report" and "flush" in order
  log::Capture log;

  Sent() { Analytics::Use(std::make_unique<Recorder>(lines, calls)); }
  // Takes the recorder out while the vectors it refers to still exist, since members are destroyed
  // after this body. The nullopt ends the answer forced by the two advertisement cases, which
  // would otherwise carry over to the next case.
  ~Sent() {
    Analytics::Use(nullptr);
    Network::ForceReachable(std::nullopt);
  }
  /// The "Events sended:" lines, whole.
  std::vector<std::string> Logged() const {
    std::vector<std::string> out;
    // Drops whatever stands before the marker on the line, so the expected text needs no log
    // prefix.
    for (const std::string& line : log.Lines())
      if (line.find("Events sended:") != std::string::npos) out.push_back(line.substr(line.find("Events sended:")));
    return out;
  }
};

// Runs each sender on its own and compares the log text, the JSON line and the order of calls as
// whole lists, so an extra event or a surplus flush fails as well as a missing one.
TEST(AnalyticsEvents, EachSenderWritesItsLineAndEvent) {
  struct Case {
    const char* name;
    std::function<void()> send;
    const char* logLine;  ///< nullptr: none
    const char* json;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> reportOnly{"report"};
  const std::vector<std::string> reportFlush{"report", "flush"};
  // The log line and the event do not carry the same fields: the connection state and the gift's
  // level 12 are in the JSON alone, and a flag is written True in the log but true in the JSON. In
  // this table level_start is the one event that must be flushed at once.
  const Case cases[] = {
      {"advertisement, offline",
       [] {
         // Forced before the send, because the event carries the state as "connection"; otherwise
         // the result would hang on the machine's own network.
         Network::ForceReachable(false);
         ADManager::SendEvent_ads(ADManager::SendEventType::video_ads_watch, ADManager::SendEventADType::rewarded,
                                  "revive_screen", "canceled");
       },
       "Events sended:video_ads_watch & rewarded & revive_screen & canceled",
       R"({"t":0,"event":"video_ads_watch","params":{"ad_type":"rewarded","placement":"revive_screen","result":"canceled","connection":false}})",
       reportOnly},
      {"advertisement, online",
       [] {
         Network::ForceReachable(true);
         ADManager::SendEvent_ads(ADManager::SendEventType::video_ads_available,
                                  ADManager::SendEventADType::banner, "main_screen", "success");
       },
       "Events sended:video_ads_available & banner & main_screen & success",
       R"({"t":0,"event":"video_ads_available","params":{"ad_type":"banner","placement":"main_screen","result":"success","connection":true}})",
       reportOnly},
      {"skin unlock: lower case but the unlock type",
       [] { ADManager::SendEvent_unlockSkin("Weapon_Skin", "Golden DRAGON", "Epic", "Level Passed"); },
       "Events sended:unlockSkin weapon_skin & golden dragon & epic & Level Passed",
       R"({"t":0,"event":"skin_unlock","params":{"skin_type":"weapon_skin","skin_name":"golden dragon","skin_rarity":"epic","unlock_type":"Level Passed"}})",
       reportOnly},
      {"rating: no log line", [] { ADManager::SendEvent_rateUs("new_version", 0); }, nullptr,
       R"({"t":0,"event":"rate_us","params":{"show_reason":"new_version","rate_result":0}})", reportOnly},
      {"gift", [] { ADManager::SendEvent_giftOpened("skin", "Axe", 12); }, "Events sended:giftOpened & skin & Axe",
       R"({"t":0,"event":"gift_opened","params":{"gift_type":"skin","reward":"Axe","level":12}})", reportOnly},
      {"upgrade", [] { ADManager::SendEvent_upgradeUnlock("power", 3, "random_currency"); },
       "Events sended:upgradeUnlock & power & 3 & random_currency",
       R"({"t":0,"event":"upgrade_unlock","params":{"upgrade_name":"power","upgrade_level":3,"unlock_type":"random_currency"}})",
       reportOnly},
      {"level start",
       [] { ADManager::SendEvent_LevelStart(4, "stage_4_city", 9, "default", 1, true, "normal"); },
       "Events sended:level_start & 4 & stage_4_city & 9 & default & 1 & True & normal",
       R"({"t":0,"event":"level_start","params":{"level_number":4,"level_name":"stage_4_city","level_count":9,"level_diff":"default","level_loop":1,"level_random":true,"level_type":"normal"}})",
       reportFlush},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent;
    c.send();
    // A null logLine becomes an empty list, so the rating case fails if a line is logged at all.
    EXPECT_EQ(sent.Logged(), c.logLine ? std::vector<std::string>{c.logLine} : std::vector<std::string>{});
    EXPECT_EQ(sent.lines, std::vector<std::string>{c.json});
    EXPECT_EQ(sent.calls, c.calls);
  }
}

// A run of the real game scene, ended by `end`, with the time it lasted.
struct GameRun {
  const char* name;
  // Either empty or two entries, since the test reads the first two by index. A stored stage of 3
  // gives level 4, and 7 levels started give a count of 8.
  std::vector<std::pair<const char*, int>> stored;
  float seconds;
  std::function<void(User&)> end;
  const char* logLine;
  const char* json;
};

TEST(AnalyticsEvents, TheGameReportsARunFromStartToEnd) {
  const GameRun runs[] = {
      {"a win reports 100 whatever the kills; 2.5 s rounds to 2", {}, 2.5f,
       [](User& user) {
         // A share of 0.3 would show as 30, so the expected 100 must come from the win.
         if (Level::instance) Level::instance->currentLevelProgress = 0.3f;
         user.Finish(true);
       },
       "Events sended:level_finish & 1 & stage_1_classic&1 & default & 1 & False & win & 2 & 100 & normal & 0",
       R"({"t":0,"event":"level_finish","params":{"level_number":1,"level_name":"stage_1_classic","level_count":1,"level_diff":"default","level_loop":1,"level_random":false,"level_type":"normal","result":"win","time":2,"progress":100,"continue":0}})"},
      {"a loss reports the kill share, halves to even, and the revives used", {{PersistentKeys::kStage, 3}, {PersistentKeys::kTotalLevelsStarted, 7}},
       3.5f,
       [](User& user) {
         ASSERT_TRUE(Level::instance);
         // This is 12.5 per cent, exact in binary, and must come out as 12; rounding halves up
         // would give 13. The time follows the same rule: 3.5 s gives 4.
         Level::instance->currentLevelProgress = 0.125f;
         auto& revive = user.UIManager->sceneObject().AddComponent<UIRevive>();
         revive.revivesCount = 1;
         // The revive count of 1 is reached through this screen and ends up as "continue":1.
         user.UIManager->reviveScreen = revive;
         user.Fail(false);
       },
       "Events sended:level_finish & 4 & stage_4_classic&8 & default & 1 & False & lose & 4 & 12 & normal & 1",
       R"({"t":0,"event":"level_finish","params":{"level_number":4,"level_name":"stage_4_classic","level_count":8,"level_diff":"default","level_loop":1,"level_random":false,"level_type":"normal","result":"lose","time":4,"progress":12,"continue":1}})"},
  };
  for (const GameRun& run : runs) {
    SCOPED_TRACE(run.name);
    TempDataDir dir;
    if (!run.stored.empty()) game_testing::StoreInts(dir.path(), {run.stored[0], run.stored[1]});
    GameWorld game(dir.path());
    // Set up after the world, so it is destroyed before it, and nothing sent while the world was
    // being built is in the lists.
    Sent sent;
    game.user().RunGame();
    // A quarter second has an exact binary form, so 2.5 s takes exactly 10 frames and lands on the
    // half that the rounding is checked with.
    for (float t = 0.0f; t < run.seconds; t += 0.25f) game.world.Frame(0.25f);  // sums exactly
    run.end(game.user());
    const std::vector<std::string> logged = sent.Logged();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1], run.logLine);
    ASSERT_EQ(sent.lines.size(), 2u);
    EXPECT_EQ(sent.lines[1], run.json);
    EXPECT_EQ(sent.calls, (std::vector<std::string>{"report", "flush", "report", "flush"}));
    game.Quit();
  }
}

// No frame runs between start and finish, hence the time 0; nothing but the stage is stored, hence
// the count 1.
TEST(AnalyticsEvents, ARunBeyondTheCatalogueIsRandom) {
  TempDataDir dir;
  game_testing::StoreInts(dir.path(), {{PersistentKeys::kStage, 95}});
  GameWorld game(dir.path());
  Sent sent;
  game.user().RunGame();
  game.user().Finish(true);
  const std::vector<std::string> logged = sent.Logged();
  ASSERT_EQ(logged.size(), 2u);
  // Beyond the catalogue the stage is drawn at random; its number and pack
  // vary, the rest of each line does not.
  const std::regex start(R"(Events sended:level_start & (\d+) & stage_\1_[a-z]+ & 1 & default & 1 & True & normal)");
  // The \1 makes the number in the stage name repeat the level number of the same line; the two
  // lines are not compared with each other.
  const std::regex finish(
      R"(Events sended:level_finish & (\d+) & stage_\1_[a-z]+&1 & default & 1 & True & win & 0 & 100 & normal & 0)");
  EXPECT_TRUE(std::regex_match(logged[0], start)) << logged[0];
  EXPECT_TRUE(std::regex_match(logged[1], finish)) << logged[1];
  ASSERT_EQ(sent.lines.size(), 2u);
  // Matches the tail up to the end of the line and leaves out the random number and name in front.
  EXPECT_TRUE(std::regex_search(sent.lines[0], std::regex(R"("level_count":1,"level_diff":"default","level_loop":1,"level_random":true,"level_type":"normal"\}\}$)")))
      << sent.lines[0];
  EXPECT_TRUE(std::regex_search(sent.lines[1], std::regex(R"("level_random":true,"level_type":"normal","result":"win","time":0,"progress":100,"continue":0\}\}$)")))
      << sent.lines[1];
  game.Quit();
}

}  // namespace
