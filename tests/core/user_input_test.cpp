#include <gtest/gtest.h>

#include "core/user_input.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "stages/stage.h"
#include "stages/stage_manager.h"
#include "tests/core/game_world.h"
#include "ui/tutorial.h"
#include "ui/ui_manager.h"

namespace {

using namespace platform;

struct TapLog {
  int count = 0;
  Vec3 point{0.0f};
  bool hold = false;
  Collider* collider = nullptr;
};

TEST(UserInput, TapsCastIntoTheStageAndStopAtTheInterface) {
  game_testing::TempDataDir dir;
  game_testing::GameWorld game(dir.path());
  UserInput& input = *game.user().userInput;
  TapLog taps;
  input.onTapPosition.Add([&](Vec3 p, bool hold, Collider* c) {
    ++taps.count;
    taps.point = p;
    taps.hold = hold;
    taps.collider = c;
  });
  auto tap = [&](Vec2 at, float holdSeconds) {
    Input::InjectPress(at.x, at.y);
    game.world.Frame();
    game.world.Simulate(holdSeconds);
    Input::InjectRelease();
    game.world.Frame();
  };
  const Vec2 open(270, 480);  // no interface element there
  // The stage's floor and props are put away, so that the first tap misses.
  game.user().stageManager->currentStage->sceneObject().SetActive(false);

  // A miss reports a point 100 units along the ray, held, no collider.
  tap(open, 0.1f);
  ASSERT_EQ(taps.count, 1);
  EXPECT_TRUE(taps.hold);
  EXPECT_EQ(taps.collider, nullptr);
  const Vec3 eye = game.user().UIManager->mainCamera->transform().position();
  EXPECT_NEAR(glm::length(taps.point - eye), 100.0f, 0.5f);

  // A short tap on a collider reports the point on it, not held.
  SceneObject& wall = game.world.Create("Wall");
  wall.transform().SetPosition(eye + (taps.point - eye) * 0.1f);
  wall.AddComponent<BoxCollider>().SetSize({4, 4, 0.5f});
  tap(open, 0.1f);
  ASSERT_EQ(taps.count, 2);
  EXPECT_FALSE(taps.hold);
  EXPECT_EQ(taps.collider, wall.GetComponent<BoxCollider>());
  EXPECT_LT(glm::length(taps.point - eye), 12.0f);

  // A long hold counts about a second and no more.
  tap(open, 1.5f);
  ASSERT_EQ(taps.count, 3);
  EXPECT_TRUE(taps.hold);
  EXPECT_LT(input.timer, 1.0f);  // reset after the tap

  // A release over a button raises nothing and keeps the hold time.
  Button* play = nullptr;
  for (auto* b : game.user().UIManager->sceneObject().GetComponentsInChildren<Button>())
    if (b->sceneObject().name() == "PlayButton") play = b;
  ASSERT_NE(play, nullptr);
  const auto corners = play->GetComponent<RectTransform>()->GetWorldCorners();
  const Vec2 onButton((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
  input.timer = 0.0f;
  tap(onButton, 0.3f);
  EXPECT_EQ(taps.count, 3);
  EXPECT_GT(input.timer, 0.25f);
  game.Quit();
}

TEST(UserInput, TheFirstReleaseOfARunOnlyArmsTheInputAndReleasesInARunHideTheHints) {
  struct Case {
    const char* name;
    bool doubleFirstActivate;
    bool running;
    int firstTaps;  ///< taps raised by the first release
    bool armed;
    bool hintHidden;
  };
  for (const Case& c : {Case{"swallowed in a run", true, true, 0, true, false},
                        Case{"on the start screen", true, false, 1, false, false},
                        Case{"without double activation", false, true, 1, false, true}}) {
    SCOPED_TRACE(c.name);
    game_testing::TempDataDir dir;
    game_testing::GameWorld game(dir.path());
    UserInput& input = *game.user().userInput;
    input.doubleFirstActivate = c.doubleFirstActivate;
    SceneObject& hint = game.world.Create("Hint");
    game.user().UIManager->tutorial->hints.push_back(hint);
    int taps = 0;
    input.onTapPosition.Add([&taps](Vec3, bool, Collider*) { ++taps; });
    game.world.Frame();
    if (c.running) game.user().RunGame();
    auto release = [&] {
      Input::InjectPress(270, 480);
      game.world.Frame();
      Input::InjectRelease();
      game.world.Frame();
    };
    release();
    EXPECT_EQ(taps, c.firstTaps);
    EXPECT_EQ(input.activateInput, c.armed);
    EXPECT_EQ(!hint.activeSelf(), c.hintHidden);
    // The next release always taps.
    release();
    EXPECT_EQ(taps, c.firstTaps + 1);
    EXPECT_EQ(!hint.activeSelf(), c.running);
    game.Quit();
  }
}

}  // namespace
