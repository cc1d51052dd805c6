/*
 * Checks the league progress bar, first as plain arithmetic on a bare component and then inside a
 * complete headless game. The game tests write the stage index with StoreInts before they build
 * GameWorld, because its constructor opens that store and loads the scene from it. Labels are
 * placed by the interface root during a frame, so tests that look at them step the world first.
 * Stage and league indices count from 0, levels within a league from 1. The game tests end with
 * Quit, which clears the class-wide values for the next one.
 */
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/ui_leagues_progress.h"
#include "tests/core/game_world.h"
#include "ui/ui_manager.h"

namespace {

using namespace platform;
namespace ptest = platform::testing;

// There are fewer lengths than emblems, so the last length serves again: the first round is 10 +
// 15 + 15 = 40 stages. From the second round on each league takes 15, which puts stage 70 = 40 +
// 15 + 15 at the first level of league 2.
TEST(Leagues, ArithmeticWithTwoLengthsAndThreeEmblems) {
  struct Case {
    int stage;
    int league, level, loops;
  };
  // Each pair of neighbours straddles a boundary. Stage 24 is 14 past the start of league 1 at
  // stage 10, hence level 15, and stage 25 opens league 2.
  const Case cases[] = {
      {0, 0, 1, 0},  {9, 0, 10, 0},  {10, 1, 1, 0},  {24, 1, 15, 0},
      {25, 2, 1, 0}, {39, 2, 15, 0}, {40, 0, 1, 1},  {70, 2, 1, 1},
  };
  for (const Case& c : cases) {
    ptest::World world;
    auto& bar = world.Create("Bar").AddComponent<UILeaguesProgress>();
    bar.stagesInLeague = {10, 15};
    bar.stageSkins = {std::make_shared<Sprite>(), std::make_shared<Sprite>(), std::make_shared<Sprite>()};
    bar.CalculateLeagues(c.stage);
    EXPECT_EQ(bar.league, c.league) << c.stage;
    EXPECT_EQ(bar.level, c.level) << c.stage;
    EXPECT_EQ(bar.loops, c.loops) << c.stage;
    const auto& numbers = bar.LevelNumbersInCurrentLeague();
    ASSERT_FALSE(numbers.empty());
    // The list holds stage indices, not levels: for stage 24 its entry 14 is 24.
    EXPECT_EQ(numbers[static_cast<std::size_t>(c.level - 1)], c.stage) << c.stage;
    EXPECT_EQ(bar.GetLevelInLeague(c.stage), c.level);
  }
}

// The stored index 24 is shown to the player as 25, while the emblems are picked by league index:
// 1 for the current and 2 for the next.
TEST(Leagues, TheBarShowsTheLeagueKeysAndEmblems) {
  game_testing::TempDataDir dir;
  game_testing::StoreInts(dir.path(), {{"Stage", 24}});  // league 1, its 15th stage
  game_testing::GameWorld game(dir.path());
  UILeaguesProgress& bar = *game.user().UIManager->leaguesProgress;
  EXPECT_EQ(bar.levelText->text(), "LEVEL 25");
  EXPECT_EQ(bar.league, 1);
  EXPECT_EQ(bar.level, 15);
  EXPECT_EQ(game.user().stageManager->currentPackID, 1);  // the league picks the pack
  EXPECT_EQ(bar.currentSkin->sprite(), bar.stageSkins[1]);
  EXPECT_EQ(bar.nextSkin->sprite(), bar.stageSkins[2]);
  int shownPoints = 0;
  // A point is hidden by switching off the parent of its fill image, so the parent's flag is
  // counted and not the fill's own.
  for (auto& point : bar.levelsPointsFill)
    if (point->transform().parent()->sceneObject().activeSelf()) ++shownPoints;
  EXPECT_EQ(shownPoints, 15);
  for (auto& key : bar.keysDone) EXPECT_FLOAT_EQ(key->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(bar.levelsPointsFill[13]->color().a, 1.0f);  // behind: opaque
  EXPECT_FLOAT_EQ(bar.levelsPointsFill[14]->color().a, 0.5f);  // current: starts its blink
  game.Quit();
}

TEST(Leagues, ShortLeaguesShowNoKeysAndLabelsMarkBoosterStagesAhead) {
  game_testing::TempDataDir dir;
  game_testing::GameWorld game(dir.path());  // stage 0: league 0 of 10
  UILeaguesProgress& bar = *game.user().UIManager->leaguesProgress;
  // Keys are hidden by a scale of zero, not by switching the object off.
  for (auto& key : bar.keysDone) EXPECT_FLOAT_EQ(key->transform().localScale().x, 0.0f);
  game.world.Frame();  // starts run: the interface root places the labels
  int labels = 0;
  for (auto* rect : game.user().UIManager->sceneObject().GetComponentsInChildren<RectTransform>())
    if (rect->sceneObject().name() == "BoosterLabel" && rect->sceneObject().activeSelf()) ++labels;
  EXPECT_EQ(labels, 1);  // stage index 6 lies ahead in the first league of 10
  game.Quit();
}

}  // namespace

namespace {

// `point` counts from 0, unlike the positions listed in the cases below, so callers holding such a
// position subtract 1.
RectTransform& HolderOf(UILeaguesProgress& bar, int point) {
  Transform* holder = bar.levelsPointsFill[static_cast<std::size_t>(point)]->transform().parent();
  return *holder->sceneObject().GetComponent<RectTransform>();
}

TEST(Leagues, BoosterLabelsSitAboveTheirPointsOutsideTheRow) {
  struct Case {
    int stage;
    std::vector<int> points;  // 1-based positions of the booster stages ahead
  };
  // Stage 10 opens league 1, so points 2, 7 and 12 are stages 11, 16 and 21. Stage 6 is a booster
  // stage itself but no longer ahead, and the next one, 11, belongs to the following league, so no
  // label is left.
  const Case cases[] = {{0, {7}}, {10, {2, 7, 12}}, {6, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    game_testing::TempDataDir dir;
    game_testing::StoreInts(dir.path(), {{"Stage", c.stage}});
    game_testing::GameWorld game(dir.path());
    UILeaguesProgress& bar = *game.user().UIManager->leaguesProgress;
    // Placing and layout alternate for several rounds, so a label that was laid out as part of the
    // row, or moved a little on each pass, would show up in the positions below.
    for (int frame = 0; frame < 3; ++frame) {
      game.world.Frame();  // the interface root places the labels
      LayoutRebuilder::ForceRebuildLayoutImmediate(*bar.layout);  // as every frame's interface pass does
    }
    std::vector<RectTransform*> labels;
    for (auto* rect : game.user().UIManager->sceneObject().GetComponentsInChildren<RectTransform>())
      if (rect->sceneObject().name() == "BoosterLabel" && rect->sceneObject().activeSelf()) labels.push_back(rect);
    // Must stop on a mismatch, since the loop uses one index for both lists. It also relies on the
    // labels being found in the order of their points.
    ASSERT_EQ(labels.size(), c.points.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const RectTransform& holder = HolderOf(bar, c.points[i] - 1);
      EXPECT_EQ(labels[i]->anchoredPosition(), holder.anchoredPosition() + Vec2(0.0f, 25.0f)) << c.points[i];
      EXPECT_EQ(labels[i]->anchorMin(), holder.anchorMin());
    }
    // The points are spaced as if the labels were not there.
    const float step = HolderOf(bar, 1).anchoredPosition().x - HolderOf(bar, 0).anchoredPosition().x;
    // Nine gaps lie between the first and the tenth point; a label taking up room in between would
    // make them uneven.
    EXPECT_FLOAT_EQ(HolderOf(bar, 9).anchoredPosition().x - HolderOf(bar, 0).anchoredPosition().x, 9 * step);
    game.Quit();
  }
}

// ProgressTo changes some things at once and the rest over time, so the checks come in two groups,
// before and after the simulated 1.1 seconds. Stage 4 is point index 4, and the one after it is
// index 5.
TEST(Leagues, ProgressToCompletesThePointAndTheNextBlinksFromItsOwnAlpha) {
  game_testing::TempDataDir dir;
  game_testing::StoreInts(dir.path(), {{"Stage", 4}});  // the fifth point: its completion shows the first key
  game_testing::GameWorld game(dir.path());
  UILeaguesProgress& bar = *game.user().UIManager->leaguesProgress;
  Image& next = *bar.levelsPointsFill[5];
  ASSERT_FLOAT_EQ(next.color().a, 0.0f);  // ahead: transparent
  bar.ProgressTo();
  // The finished point drops to transparent straight away, then fades in to full alpha with the
  // complete sprite.
  EXPECT_FLOAT_EQ(bar.levelsPointsFill[4]->color().a, 0.0f);
  EXPECT_EQ(bar.currentLevelImage.Get(), &next);
  game.world.Simulate(1.1f);  // the next point's blink began 0.1 s ago
  EXPECT_FLOAT_EQ(bar.levelsPointsFill[4]->color().a, 1.0f);
  EXPECT_EQ(bar.levelsPointsFill[4]->sprite(), bar.completeSprite);
  EXPECT_FLOAT_EQ(bar.keysDone[0]->transform().localScale().x, 1.0f);
  EXPECT_EQ(next.sprite(), bar.currentSprite);
  EXPECT_GT(next.color().a, 0.05f);
  // The lower bound shows that the blink has begun, the upper one that it did not jump to the 0.5
  // a current point has when the bar is first built.
  EXPECT_LT(next.color().a, 0.3f);  // on its way up from 0, not from 0.5
  game.Quit();
}

}  // namespace
