/*
 * Runs User and UIManager inside a GameWorld whose store lies in a temporary directory, and checks
 * money, stage progress, keys, time scale, the start screen and the countdown. Starting state goes
 * into the store before the world is built, since the user's values are loaded during its start.
 * The tests then call User or press buttons, and let frames pass for whatever fades, counts or
 * reloads over time. Results are read from the live objects, from Prefs, from captured log lines
 * and from the haptics counters. StageRange and IsBoosterStage are static and are checked from
 * tables without a world.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/persistent_keys.h"
#include "platform/haptics/haptics.h"
#include "platform/log/log.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "progression/ui_leagues_progress.h"
#include "tests/core/game_world.h"
#include "ui/ui_manager.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;

// The catalogue size decides where the window changes: the first half maps to 0..9, the second to
// 9..18, and a counter at or past the size has no window. With 90 stages, 44 is the last counter
// of the first half and 45 the first of the second.
TEST(User, StageRangeFollowsTheHalvesOfTheCatalogue) {
  struct Case {
    int stage, all;
    std::optional<IVec2> range;
  };
  const Case cases[] = {
      {0, 18, IVec2(0, 9)},  {8, 18, IVec2(0, 9)},  {9, 18, IVec2(9, 18)}, {17, 18, IVec2(9, 18)},
      {18, 18, std::nullopt}, {40, 18, std::nullopt}, {0, 90, IVec2(0, 9)}, {44, 90, IVec2(0, 9)},
      {45, 90, IVec2(9, 18)}, {89, 90, IVec2(9, 18)}, {90, 90, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(User::StageRange(c.stage, c.all), c.range) << c.stage << " of " << c.all;
}

TEST(User, FreshInstallStartsFromTheDefaults) {
  TempDataDir dir;
  GameWorld game(dir.path());
  User& user = game.user();
  EXPECT_EQ(user.moneys, 50);
  EXPECT_EQ(user.secondoryMoneys, 0);
  EXPECT_EQ(user.currentStage, 0);
  EXPECT_EQ(user.nickname, "Player");
  // -1 stands for no drawn stage, because 0 is a valid draw.
  EXPECT_EQ(StageManager::savedLastLevelPassed, -1);
  EXPECT_FALSE(user.gameIsRunning);
  ASSERT_TRUE(user.stageManager);
  EXPECT_EQ(user.stageManager->allStagesCount(), 90);
  EXPECT_EQ(user.stageManager->stagesPacks.size(), 5u);
  game.Quit();
}

TEST(User, WinSavesTheOldStageUntilTheNextSave) {
  TempDataDir dir;
  GameWorld game(dir.path());
  User& user = game.user();
  log::Capture log;
  user.RunGame();
  EXPECT_TRUE(user.gameIsRunning);
  EXPECT_TRUE(log.Contains("Events sended:level_start & 1 & stage_1_classic & 1 & default & 1 & False & normal"));
  user.Finish(true);
  EXPECT_EQ(user.currentStage, 1);
  // The fallback of -5 cannot be mistaken for a stored 0, so this fails if the win wrote nothing.
  EXPECT_EQ(Prefs::GetInt(PersistentKeys::kStage, -5), 0);  // saved before it moved on
  // The event names the stage just played, index 0 shown as 1, although currentStage has already
  // advanced. Building it from the new counter would give 2.
  EXPECT_TRUE(log.Contains("Events sended:level_finish & 1 & stage_1_classic&1 & default & 1 & False & win"));

  // Finish and Fail act once per run.
  user.Finish(true);
  // A loss right after the win must not undo or repeat anything: the stage stays at 1 and only one
  // level_finish line is logged.
  user.Fail(false);
  EXPECT_EQ(user.currentStage, 1);
  EXPECT_EQ(log.Count("level_finish"), 1);

  user.Restart();  // saves, then reloads the scene
  EXPECT_EQ(Prefs::GetInt(PersistentKeys::kStage, -5), 1);
  // The reload takes effect within the frame. From here the user is fetched through game.user()
  // again, because the reference above belongs to the scene that was replaced.
  game.world.Frame();
  EXPECT_EQ(SceneManager::LoadCount(), 2);
  EXPECT_EQ(game.user().currentStage, 1);
  game.Quit();
}

// Winning the 5th, 10th and 14th stage of a league earns a key each, stored
// with the win; the stages between earn none.
TEST(User, KeyStagesOfALeagueEarnAKeyWithTheWin) {
  struct Case {
    int stage;  // stored stage index; the first league has 10 stages, the next 15
    int keysAfter;
  };
  // Positions count within the league. Index 13 is 13 - 10 = 3, the 4th stage of the second
  // league, and earns nothing; 14 is its 5th and 23 its 14th, which both earn a key; 24 is its
  // 15th and does not. Only the stage is stored beforehand, so keys start at 0 in each case.
  for (const Case& c : {Case{3, 0}, Case{4, 1}, Case{9, 1}, Case{13, 0}, Case{14, 1}, Case{23, 1}, Case{24, 0}}) {
    SCOPED_TRACE(c.stage);
    TempDataDir dir;
    game_testing::StoreInts(dir.path(), {{PersistentKeys::kStage, c.stage}});
    GameWorld game(dir.path());
    User& user = game.user();
    user.RunGame();
    user.Finish(true);
    EXPECT_EQ(user.collectedKeys, c.keysAfter);
    EXPECT_EQ(Prefs::GetInt(PersistentKeys::kKeys, -1), c.keysAfter);
    game.Quit();
  }
}

// Returns null when no button has that name, so the caller has to check before pressing.
Button* FindPlayButton(User& user) {
  for (Button* button : user.UIManager->sceneObject().GetComponentsInChildren<Button>(true))
    if (button->sceneObject().name() == "PlayButton") return button;
  return nullptr;
}

TEST(User, TheStartControlWaitsForTheFadeAndStartsOneRun) {
  TempDataDir dir;
  GameWorld game(dir.path());
  User& user = game.user();
  UIManager& ui = *user.UIManager;
  Button* play = FindPlayButton(user);
  ASSERT_NE(play, nullptr);
  log::Capture log;

  // Under the black fade the menu cannot be seen, so it takes no press.
  game.world.Frame();
  EXPECT_FALSE(ui.StartScreenShown());
  play->Press();
  EXPECT_FALSE(user.gameIsRunning);

  // The start screen counts as shown from the first frame the fade is clear.
  float shownAt = -1.0f;
  // If the screen is not shown within 120 frames, shownAt keeps its -1 and the comparison below
  // fails instead of the loop running forever.
  for (int frame = 0; frame < 120 && shownAt < 0.0f; ++frame) {
    game.world.Frame();
    if (ui.StartScreenShown()) shownAt = static_cast<float>(Time::unscaledTime());
  }
  EXPECT_NEAR(shownAt, UIManager::kFadeOnStartDelay + UIManager::kFadeOnStartSeconds, 0.05f);
  EXPECT_FLOAT_EQ(ui.cameraBlackFade->color().a, 0.0f);
  EXPECT_TRUE(play->IsInteractable());

  // A double tap: the second press lands while the menu fades out.
  play->Press();
  game.world.Simulate(0.1f);
  play->Press();
  user.RunGame();  // and a call from code changes nothing either
  EXPECT_TRUE(user.gameIsRunning);
  EXPECT_FALSE(ui.StartScreenShown());
  EXPECT_EQ(log.Count("Events sended:level_start"), 1);
  EXPECT_EQ(user.totalLevelsStarted, 1);
  game.world.Simulate(0.5f);
  EXPECT_FALSE(ui.startMenu->sceneObject().activeSelf());
  game.Quit();
}

TEST(User, StoredCountsOutOfRangeAreClampedOnLoad) {
  using namespace PersistentKeys;
  struct Case {
    int stored;
    int moneys, stage, lastLevel, total;
  };
  // Negative values rise to 0, except for the last level number, whose lower bound is -1 because
  // that value means no stage is drawn.
  const Case cases[] = {
      {INT_MAX, kMaxAmount, kMaxStage, kMaxStage, kMaxAmount},
      {INT_MIN, 0, 0, -1, 0},
      {-7, 0, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // A new directory per case keeps what one world saves on quitting out of the next case.
    TempDataDir dir;
    game_testing::StoreInts(dir.path(), {{kMoneys, c.stored}, {kSecondoryMoneys, c.stored}, {kKeys, c.stored},
                                         {kStage, c.stored}, {kLastLevelNumber, c.stored},
                                         {kTotalLevelsStarted, c.stored}});

    GameWorld game(dir.path());
    User& user = game.user();
    EXPECT_EQ(user.moneys, c.moneys);
    EXPECT_EQ(user.secondoryMoneys, c.moneys);
    EXPECT_EQ(user.collectedKeys, c.moneys);
    EXPECT_EQ(user.currentStage, c.stage);
    EXPECT_EQ(StageManager::savedLastLevelPassed, c.lastLevel);
    EXPECT_EQ(user.totalLevelsStarted, c.total);
    EXPECT_EQ(user.UIManager->leaguesProgress->levelText->text(), "LEVEL " + std::to_string(c.stage + 1));

    // A whole run on top of the clamped values stays in range.
    game.world.Frame();
    user.RunGame();
    // The limits apply on load and not during play: kMaxAmount plus 1000 coins must come out as
    // exactly that sum. The maximum therefore has to leave room below INT_MAX for what a run can
    // add.
    user.AddCoins(1000);
    user.AddMoneys(1000, MoneyType::SecondoryCurrency, 0.0f);
    user.Finish(false);
    EXPECT_EQ(user.currentStage, c.stage + 1);
    EXPECT_EQ(user.moneys, c.moneys + 1000);
    game.Quit();
  }
}

TEST(User, SlowmotionSetsTheTimeScaleAndTheStep) {
  TempDataDir dir;
  GameWorld game(dir.path());
  User& user = game.user();

  user.Slowmotion(0.3f, 0.0f, false, 0.0f);  // at once: the step stays 0.02 s
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

  // The scale is 0.3 at this moment, yet the tween begins at 1: halfway it reads 1 - 0.8 * 0.5 =
  // 0.6, where a start from 0.3 would give less than 0.3. The step drops to 0.01 at the call, not
  // as the tween proceeds.
  user.Slowmotion(0.2f, 1.0f, false, 0.0f);  // from 1 down to 0.2 over a real second
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  game.world.Simulate(0.5f);
  EXPECT_NEAR(Time::timeScale(), 0.6f, 0.03f);

  // A new call completes the old tween first (end value, and its callback,
  // which leaves the step alone as that tween did not end at 1).
  user.Slowmotion(1.0f, 0.5f, false, 0.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  game.world.Simulate(0.6f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);  // ended at 1: back to the normal step

  // The curve form comes back to where it started and restores the step.
  user.Slowmotion(0.25f, 1.0f, true, 0.2f);
  game.world.Simulate(0.7f);
  EXPECT_LT(Time::timeScale(), 0.5f);
  game.world.Simulate(0.7f);
  EXPECT_NEAR(Time::timeScale(), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  game.Quit();
}

TEST(User, CurrencyOperationsMoveTheRightTotals) {
  TempDataDir dir;
  GameWorld game(dir.path());
  User& user = game.user();
  struct Case {
    const char* name;
    std::function<void(User&)> op;
    int moneys, rubies, stageMoneys, stageRubies;
    Haptics::Strength pulse;
    bool pulses;
  };
  // AddCoins raises only the balance, while AddRuby, AddMoneys and RemoveMoneys move the stage
  // total too. Nothing stops at zero: taking 2 rubies from 0 leaves -2. An unknown currency
  // changes no total but still pulses.
  const Case cases[] = {
      {"AddCoins", [](User& u) { u.AddCoins(10); }, 60, 0, 0, 0, Haptics::Strength::Medium, true},
      {"AddRuby", [](User& u) { u.AddRuby(3, false); }, 50, 3, 0, 3, Haptics::Strength::Light, true},
      {"TakeCoins", [](User& u) { u.TakeCoins(20, 0.5f); }, 30, 0, 0, 0, Haptics::Strength::Light, false},
      {"TakeRubies", [](User& u) { u.TakeRubies(2); }, 50, -2, 0, 0, Haptics::Strength::Light, false},
      {"AddMoneys coins", [](User& u) { u.AddMoneys(7, MoneyType::MainCurrency, 0); }, 57, 0, 7, 0,
       Haptics::Strength::Light, true},
      {"AddMoneys rubies", [](User& u) { u.AddMoneys(4, MoneyType::SecondoryCurrency, 1); }, 50, 4, 0, 4,
       Haptics::Strength::Light, true},
      {"RemoveMoneys coins", [](User& u) { u.RemoveMoneys(5, MoneyType::MainCurrency, 0); }, 45, 0, -5, 0,
       Haptics::Strength::Light, true},
      {"RemoveMoneys other", [](User& u) { u.RemoveMoneys(5, static_cast<MoneyType>(7), 0); }, 50, 0, 0, 0,
       Haptics::Strength::Light, true},
  };
  for (const Case& c : cases) {
    // All cases share one world, so totals and pulse counts are reset to keep each row independent
    // of the one before.
    user.moneys = 50;
    user.secondoryMoneys = 0;
    user.currentStageMoneys = 0;
    user.currentStageSecondoryMoneys = 0;
    Haptics::ResetCounts();
    c.op(user);
    EXPECT_EQ(user.moneys, c.moneys) << c.name;
    EXPECT_EQ(user.secondoryMoneys, c.rubies) << c.name;
    EXPECT_EQ(user.GetMoneys(true, MoneyType::MainCurrency), c.stageMoneys) << c.name;
    EXPECT_EQ(user.GetMoneys(true, MoneyType::SecondoryCurrency), c.stageRubies) << c.name;
    // A total of one together with one pulse of the expected strength rules out a second pulse of
    // another strength.
    EXPECT_EQ(Haptics::TotalCount(), c.pulses ? 1 : 0) << c.name;
    if (c.pulses) {
      EXPECT_EQ(Haptics::Count(c.pulse), 1) << c.name;
    }
  }
  EXPECT_EQ(user.GetMoneys(false, static_cast<MoneyType>(7)), 0);
  game.Quit();
}

TEST(User, ProgressSurvivesAQuitAndARestartOfTheProcess) {
  TempDataDir dir;
  {
    GameWorld game(dir.path());
    game.user().RunGame();
    game.user().AddCoins(25);
    game.user().nickname = "Ace";
    game.user().Finish(false);
    game.Quit();  // the quit save stores the advanced stage counter
  }
  // The first world has to be gone before this one opens the same directory, so these values can
  // only come from the store: 50 coins at the start plus 25 make 75.
  GameWorld again(dir.path());
  EXPECT_EQ(again.user().currentStage, 1);
  EXPECT_EQ(again.user().moneys, 75);
  EXPECT_EQ(again.user().nickname, "Ace");
  EXPECT_EQ(again.user().totalLevelsStarted, 1);
  EXPECT_FALSE(Prefs::GetString(PersistentKeys::kPreviousTime).empty());
  again.Quit();
}

TEST(UIManager, FirstRefreshWithAZeroBalanceLeavesTheLabel) {
  TempDataDir dir;
  GameWorld game(dir.path());
  UIManager& ui = *game.user().UIManager;
  EXPECT_EQ(ui.coinsText->text(), "50");
  EXPECT_EQ(ui.rubiesText->text(), "0");  // as built: 0 equals the last shown value
  // The icons are the coin and ruby pictures the flying-coin effects aim at.
  EXPECT_EQ(ui.coinsIcon->sprite(), UiSprites::Icon(UiIcon::Coin));
  EXPECT_EQ(ui.rubyIcon->sprite(), UiSprites::Icon(UiIcon::Ruby));
  game.user().secondoryMoneys = 0;
  // A marker text shows whether the label was written at all; a refresh to "0" would look the same
  // as no refresh.
  ui.rubiesText->SetText("scene text");
  ui.UpdateMoneyText(false, true, -1, 1.0f);
  EXPECT_EQ(ui.rubiesText->text(), "scene text");
  // Counting moves the label over time and remembers the value at once.
  game.user().moneys = 150;
  ui.UpdateMoneyText(true, false, -1, 0.5f);
  EXPECT_EQ(ui.tempCoinsCount, 150);
  game.world.Simulate(0.6f);
  EXPECT_EQ(ui.coinsText->text(), "150");
  game.Quit();
}

TEST(UIManager, TheCountdownShowsEveryWholeSecondAndEndsOnOne) {
  TempDataDir dir;
  GameWorld game(dir.path());
  UIManager& ui = *game.user().UIManager;
  int ended = 0;
  ui.RunTimer(3, [&ended] { ++ended; });
  std::vector<std::string> shown;
  float endedAt = -1.0f;
  const float start = static_cast<float>(Time::unscaledTime());
  // Four seconds' worth of frames for a three-second timer, so a late "0" or a second callback
  // would still be caught.
  for (int frame = 0; frame < 4 * 60; ++frame) {
    game.world.Frame();
    const std::string& text = ui.timer->text();
    // Records a text only when it differs from the last one, which turns many frames of "3" into
    // one entry. Empty text is skipped.
    if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
    if (ended && endedAt < 0.0f) endedAt = static_cast<float>(Time::unscaledTime()) - start;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(ended, 1);
  EXPECT_NEAR(endedAt, 3.0f, 0.05f);
  game.Quit();
}

TEST(UIManager, BoosterStagesAreSixElevenSixteen) {
  struct Case {
    int stage;
    bool booster;
  };
  // 5 and 7 guard against being off by one around 6.
  for (const Case& c : {Case{5, false}, Case{6, true}, Case{7, false}, Case{11, true}, Case{16, true}, Case{0, false}})
    EXPECT_EQ(UIManager::IsBoosterStage(c.stage), c.booster) << c.stage;
}

}  // namespace
