// The hint overlay in the real game scene: the glove on the player's first
// stage only, put away with the target sign at the first lift of a finger in
// a run, and the swipe hint's own first-stage rule.
#include <gtest/gtest.h>

#include "core/persistent_keys.h"
#include "core/user_input.h"
#include "environment/start_cursor_target.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/core/game_world.h"
#include "ui/tutorial.h"
#include "ui/ui_manager.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;

struct Stage {
  explicit Stage(int wonStages) {
    game_testing::StoreInts(dir.path(), {{PersistentKeys::kStage, wonStages}});
    game.emplace(dir.path());
    game->world.Simulate(1.0f);
  }
  ~Stage() { game->Quit(); }
  User& user() { return game->user(); }
  UITutorial& tutorial() { return *user().UIManager->tutorial; }
  bool handShown() {
    CanvasGroup& group = *tutorial().clickAnimationGroup;
    return group.sceneObject().activeInHierarchy() && group.alpha() > 0.0f &&
           tutorial().cursorGuide->sceneObject().activeSelf();
  }
  SceneObject* sign() {
    StartCursorTarget* target = StartCursorTarget::instance.Get();
    return target ? target->targetToHead.Get() : nullptr;
  }
  void Lift() {
    Input::InjectPress(270, 480);
    game->world.Frame();
    Input::InjectRelease();
    game->world.Frame();
  }

  TempDataDir dir;
  std::optional<GameWorld> game;
};

// The glove comes with the run on the first stage; the sign shows on every
// stage; the first lift in a run puts both away, a lift before it does not.
TEST(UITutorial, TheGloveShowsOnTheFirstStageOnlyUntilTheFirstTap) {
  for (const int won : {0, 1, 4}) {
    SCOPED_TRACE(won);
    Stage stage(won);
    ASSERT_TRUE(stage.sign());
    stage.user().userInput->doubleFirstActivate = false;
    EXPECT_FALSE(stage.handShown());  // the start menu covers the stage
    stage.Lift();                     // not in a run: nothing is put away
    EXPECT_TRUE(stage.sign()->activeSelf());
    stage.user().RunGame();
    stage.game->world.Simulate(1.0f);
    EXPECT_EQ(stage.handShown(), won == 0);
    EXPECT_TRUE(stage.tutorial().running);
    stage.Lift();
    EXPECT_FALSE(stage.tutorial().running);
    EXPECT_FALSE(stage.sign()->activeSelf());
    EXPECT_FALSE(stage.tutorial().sequence.IsActive());
    stage.game->world.Simulate(1.0f);
    EXPECT_FALSE(stage.handShown());
  }
}

// The release that presses PLAY starts the run; it is no tap on the stage.
TEST(UITutorial, TheStartControlsOwnReleaseLeavesTheGlove) {
  Stage stage(0);
  stage.game->world.Simulate(1.0f);
  Transform* play = stage.user().UIManager->startMenu->transform().Find("PlayButton");
  ASSERT_TRUE(play);
  const Vec3 at = play->position();
  Input::InjectPress(at.x, at.y);
  stage.game->world.Frame();
  Input::InjectRelease();
  stage.game->world.Frame();
  ASSERT_TRUE(stage.user().gameIsRunning);
  stage.game->world.Simulate(1.0f);
  EXPECT_TRUE(stage.handShown());
  EXPECT_TRUE(stage.sign()->activeSelf());
}

// With the glove's group already clear HideAll skips the fade but still ends
// the loop and puts the glove and the sign away; a second call does nothing.
TEST(UITutorial, HideAllActsOnceEvenWithTheGroupClear) {
  Stage stage(0);
  stage.user().RunGame();
  stage.game->world.Simulate(1.0f);
  UITutorial& tutorial = stage.tutorial();
  ASSERT_TRUE(tutorial.sequence.IsActive());
  tutorial.clickAnimationGroup->SetAlpha(0.0f);
  tutorial.HideAll();
  EXPECT_FALSE(tutorial.sequence.IsActive());
  EXPECT_FALSE(tutorial.cursorGuide->sceneObject().activeSelf());
  EXPECT_FALSE(stage.sign()->activeSelf());
  stage.sign()->SetActive(true);
  tutorial.HideAll();
  EXPECT_TRUE(stage.sign()->activeSelf());
}

TEST(UITutorial, TheOneWaySwipeHintIsForTheFirstStage) {
  {
    Stage later(1);
    UITutorial& tutorial = later.tutorial();
    tutorial.HideAll();
    tutorial.SwipeOneDirection(true);
    EXPECT_FALSE(tutorial.running);
    EXPECT_FALSE(tutorial.swipeSeque.IsActive());
    EXPECT_FALSE(tutorial.cursorSwipe->transform().parent()->sceneObject().activeSelf());
  }
  Stage first(0);
  UITutorial& tutorial = first.tutorial();
  tutorial.SwipeOneDirection(true);
  EXPECT_EQ(tutorial.tutorText->text(), "Swipe right to match");
  const Sequence firstLoop = tutorial.swipeSeque;
  tutorial.SwipeOneDirection(false);  // replaces the loop, never runs two
  EXPECT_EQ(tutorial.tutorText->text(), "Swipe left to reject");
  EXPECT_FALSE(firstLoop.IsActive());
  EXPECT_TRUE(tutorial.swipeSeque.IsActive());
  first.game->world.Simulate(0.6f);
  EXPECT_GT(tutorial.cursorSwipe->anchoredPosition().x, -200.0f);
  EXPECT_LT(tutorial.cursorSwipe->anchoredPosition().x, -20.0f);
  EXPECT_TRUE(tutorial.running);
}

}  // namespace
