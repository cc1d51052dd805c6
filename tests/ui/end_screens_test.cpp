// The screens that close a stage, in the real game scene stepped by hand:
// the win and fail panels and the one-revive offer, and how each path ends
// in a reload of the game scene.
#include <gtest/gtest.h>

#include <string>

#include "platform/os/network.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "stages/level.h"
#include "tests/core/game_world.h"
#include "progression/ui_chest_room.h"
#include "progression/ui_skin_progress.h"
#include "ui/ui_finish.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"
#include "ui/ui_revive.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;

// A running stage on a fresh install, online unless told otherwise.
struct RunningStage {
  explicit RunningStage(bool online = true) : game(dir.path()) {
    Network::ForceReachable(online);
    game.world.Simulate(1.0f);  // past the start fade
    // The stage runs while the Fighter waits at the start, out of every
    // enemy's reach, so only the test ends it.
    user().gameIsRunning = true;
  }
  ~RunningStage() {
    Network::ForceReachable(std::nullopt);
    game.Quit();
  }
  User& user() { return game.user(); }
  UIManager& ui() { return *user().UIManager; }
  UIFinish& finish() { return *ui().finishModule; }
  UIReviveScreen& revive() { return *ui().reviveScreen; }
  std::string panel() { return std::string(ui().OpenPanel()); }
  Button& decline() { return *revive().noThanks->GetComponent<Button>(); }

  TempDataDir dir;
  GameWorld game;
};

TEST(UIFinish, TheWinCreditsFiveCoinsAKillAndShowsTheStageWon) {
  for (const int kills : {0, 1, 7}) {
    SCOPED_TRACE(kills);
    RunningStage stage;
    ASSERT_TRUE(Level::instance);
    Level::instance->countKillEnemy = kills;
    const int before = stage.user().moneys;
    stage.user().Finish(true);
    EXPECT_EQ(stage.panel(), "win");
    EXPECT_EQ(stage.finish().killsText->text(), "x" + std::to_string(kills));
    EXPECT_EQ(stage.finish().levelComplete->text(), "LEVEL 1 COMPLETED");
    // The bar fills towards the first level skin, had after three wins.
    EXPECT_TRUE(stage.finish().skinProgress->sceneObject().activeSelf());
    stage.game.world.Simulate(2.6f);
    EXPECT_EQ(stage.finish().skinProgress->itemProgress->text(), "33%");
    EXPECT_EQ(stage.user().moneys, before + 5 * kills);
    EXPECT_EQ(stage.finish().moneysText->text(), "+" + std::to_string(5 * kills));
    EXPECT_FLOAT_EQ(stage.finish().winButton->transform().localScale().x, 1.0f);
  }
}

// Every way out of the panels reloads the game scene: the next stage after a
// win, the same one after a loss.
TEST(UIFinish, ContinueAndRetryReloadTheScene) {
  struct Case {
    const char* name;
    bool win;
    int stageAfter;
  };
  for (const Case& c : {Case{"continue", true, 1}, Case{"retry", false, 0}}) {
    SCOPED_TRACE(c.name);
    RunningStage stage;
    const int loads = SceneManager::LoadCount();
    if (c.win) {
      stage.user().Finish(true);
      stage.game.world.Simulate(2.6f);
      stage.finish().winButton->Press();
      stage.finish().winButton->Press();  // a second tap while it leaves
    } else {
      stage.user().Fail(false);
      EXPECT_EQ(stage.panel(), "fail");
      EXPECT_EQ(stage.finish().levelComplete->text(), "LEVEL 1 FAILED");
      stage.game.world.Simulate(0.5f);
      stage.finish().loseButton->Press();
    }
    stage.game.world.Simulate(1.5f);
    EXPECT_EQ(SceneManager::LoadCount(), loads + 1);
    EXPECT_EQ(stage.user().currentStage, c.stageAfter);
    EXPECT_EQ(stage.panel(), "none");
    EXPECT_FALSE(stage.user().gameIsRunning);
  }
}

// Three keys held at a win: continue leads into the chest room, and the next
// stage loads only once the room has closed.
TEST(UIFinish, ThreeKeysTakeTheWinThroughTheChestRoomFirst) {
  RunningStage stage;
  stage.user().collectedKeys = 3;
  const int loads = SceneManager::LoadCount();
  stage.user().Finish(true);
  stage.game.world.Simulate(2.6f);
  stage.finish().winButton->Press();
  stage.game.world.Simulate(1.5f);
  ASSERT_TRUE(stage.ui().chestRoom);
  EXPECT_TRUE(stage.ui().chestRoom->IsOpen());
  EXPECT_EQ(SceneManager::LoadCount(), loads);
  stage.ui().chestRoom->CloseChestRoom();
  stage.game.world.Simulate(2.0f);
  EXPECT_EQ(SceneManager::LoadCount(), loads + 1);
  EXPECT_EQ(stage.user().currentStage, 1);
}

TEST(UIReviveScreen, DecliningOpensOnlyAfterThreeSecondsAndTheOfferTimesOutAtSeven) {
  RunningStage stage;
  int failed = 0;
  stage.user().ShowRevive([&failed] { ++failed; });
  EXPECT_EQ(stage.panel(), "revive");
  EXPECT_TRUE(stage.user().gameIsRunning);

  stage.game.world.Simulate(2.9f);
  EXPECT_FALSE(stage.decline().IsInteractable());
  EXPECT_FLOAT_EQ(stage.revive().noThanks->color().a, 0.0f);
  stage.decline().Press();
  EXPECT_EQ(stage.panel(), "revive");
  EXPECT_EQ(failed, 0);

  stage.game.world.Simulate(0.2f);
  EXPECT_TRUE(stage.decline().IsInteractable());
  EXPECT_TRUE(stage.revive().reviveButton->isPlaying);

  // Left alone, the offer closes itself as a game over at 7 s.
  stage.game.world.Simulate(3.8f);
  EXPECT_EQ(stage.panel(), "revive");
  stage.game.world.Simulate(0.2f);
  EXPECT_EQ(stage.panel(), "fail");
  EXPECT_FALSE(stage.user().gameIsRunning);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(stage.revive().reviveButton->isPlaying);
  EXPECT_EQ(stage.revive().revivesCount, 0);
}

TEST(UIReviveScreen, OneRevivePerStageThenASecondDeathFailsAtOnce) {
  RunningStage stage;
  int firstFailed = 0, secondFailed = 0;
  stage.user().ShowRevive([&firstFailed] { ++firstFailed; });
  stage.game.world.Simulate(1.5f);
  stage.revive().reviveButton->button->Press();  // ads off here: the video is granted
  EXPECT_TRUE(stage.revive().reviveSucceed);
  EXPECT_EQ(stage.revive().revivesCount, 1);
  EXPECT_FALSE(stage.revive().isReviveReady());
  stage.game.world.Simulate(1.5f);
  EXPECT_EQ(stage.panel(), "none");
  EXPECT_TRUE(stage.user().gameIsRunning);

  // Well past the first offer's 7 s: its auto-close must not fail the stage.
  stage.game.world.Simulate(6.0f);
  EXPECT_TRUE(stage.user().gameIsRunning);

  stage.user().ShowRevive([&secondFailed] { ++secondFailed; });
  EXPECT_EQ(stage.panel(), "fail");
  EXPECT_FALSE(stage.user().gameIsRunning);
  EXPECT_EQ(firstFailed, 0);  // the second offer replaced the first one's callback
  EXPECT_EQ(secondFailed, 1);
}

// ShowRevive acts only on a running stage with no offer open.
TEST(UIReviveScreen, ShowReviveIsIgnoredOffStageAndWhileAnOfferIsOpen) {
  struct Case {
    const char* name;
    void (*before)(RunningStage&);
    std::string panel;
  };
  const Case cases[] = {
      {"after a win", [](RunningStage& s) { s.user().Finish(true); }, "win"},
      {"after a loss", [](RunningStage& s) { s.user().Fail(false); }, "fail"},
      {"while an offer is open", [](RunningStage& s) { s.user().ShowRevive(nullptr); }, "revive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunningStage stage;
    c.before(stage);
    stage.game.world.Simulate(5.0f);
    int raised = 0, failed = 0;
    stage.user().onRevive.Add([&raised] { ++raised; });
    stage.user().ShowRevive([&failed] { ++failed; });
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(stage.panel(), c.panel);
    // An ignored second offer restarts no clock: the first closes at its 7 s.
    stage.game.world.Simulate(2.2f);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(stage.panel(), c.panel == "revive" ? "fail" : c.panel);
  }

  TempDataDir dir;
  GameWorld game(dir.path());
  game.world.Simulate(1.0f);
  int failed = 0;
  game.user().ShowRevive([&failed] { ++failed; });  // on the start screen
  EXPECT_EQ(game.user().UIManager->OpenPanel(), "none");
  EXPECT_EQ(failed, 0);
  game.Quit();
}

// Slow motion never outlives the stage: the offline fail, the declined offer
// and a scene load all bring normal speed back.
TEST(UIReviveScreen, EveryFailPathAndTheNextSceneRunAtNormalSpeed) {
  struct Case {
    const char* name;
    bool online;
    void (*end)(RunningStage&);
  };
  const Case cases[] = {
      {"offline: no offer", false, [](RunningStage&) {}},
      {"declined", true, [](RunningStage& s) {
         s.game.world.Simulate(3.2f);
         s.decline().Press();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunningStage stage(c.online);
    stage.user().Slowmotion(0.2f, 0.3f, false, 0.0f);
    stage.game.world.Simulate(0.1f);
    stage.user().ShowRevive(nullptr);
    c.end(stage);
    EXPECT_EQ(stage.panel(), "fail");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  }

  RunningStage stage;
  stage.user().Slowmotion(0.1f, 5.0f, false, 0.0f);
  stage.game.world.Simulate(0.5f);
  stage.user().Restart();  // kills the slow-motion tween half way
  stage.game.world.Frame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(UIPerfectButton, StoppingRestoresTheRestStateAndAnIdleStopOnlyLocksTheButton) {
  RunningStage stage;
  UIPerfectButton& pulse = *stage.revive().reviveButton;
  stage.revive().sceneObject().SetActive(true);
  pulse.StopAnimation(true);
  EXPECT_FALSE(pulse.button->interactable());
  EXPECT_FALSE(pulse.isPlaying);

  pulse.PlayAnimation(true);
  EXPECT_TRUE(pulse.button->interactable());
  stage.game.world.Simulate(0.45f);  // mid-pulse, mid-flash
  EXPECT_NE(pulse.transform().localScale().x, 1.0f);
  pulse.StopAnimation(false);
  EXPECT_TRUE(pulse.button->interactable());
  EXPECT_FLOAT_EQ(pulse.transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(pulse.flash->color().a, 0.0f);
  EXPECT_FLOAT_EQ(pulse.flare->rectTransform().anchoredPosition().x, -50.0f);
  stage.game.world.Simulate(1.0f);
  EXPECT_FLOAT_EQ(pulse.transform().localScale().x, 1.0f);  // nothing left running
}

}  // namespace
