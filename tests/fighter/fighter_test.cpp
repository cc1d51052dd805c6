// The Fighter on a small stage: waiting at enemy stops, run and jump times,
// where the camera aims, the pace of throws and shots, and the kill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/enemy.h"
#include "fighter/fighter.h"
#include "fighter/follow.h"
#include "fighter/shell.h"
#include "platform/animation/animator.h"
#include "platform/math/functions.h"
#include "platform/os/network.h"
#include "platform/scene/scene.h"
#include "stages/waypoint.h"
#include "stages/waypoints_manager.h"
#include "tests/stages/stage_fixture.h"

namespace {

using namespace stage_testing;
using namespace platform;

// The tests size their simulated times to these values: half a second for each run between
// waypoints and 0.1 s for the throw delay. Changing them means revisiting those times.
Settings Tuning(float moveDuration = 0.5f) {
  Settings s;
  s.moveDuration = moveDuration;
  s.delayThrow = 0.1f;
  s.shellSpeed = 30.0f;
  return s;
}

/// A route far ahead of the Fighter, so that nothing on it is near.
json FarRoute() {
  return {WaypointNode("A", 0, 60), WaypointNode("B", 0, 62), WaypointNode("End", 0, 64, "Finish")};
}

struct FighterWorld {
  explicit FighterWorld(const json& stage, Settings tuning = Tuning()) : world(std::move(tuning)) {
    world.Load(stage);
    world.game.world.Frame();  // first frame: the route is read, the Fighter starts
  }
  Fighter& fighter() { return *world.game.user().fighter; }
  Follow& camera() { return *world.game.user().UIManager->userCamera; }
  void Simulate(float seconds) { world.game.world.Simulate(seconds); }
  // Counts the knife in the hand as well as those in flight. A normal throw therefore shows as one
  // more only once the hand has been refilled.
  int Knives() const { return static_cast<int>(SceneManager::FindAll<Shell>().size()); }

  StageWorld world;
};

// Treats the point as a direction from the origin, where the Fighter stands in the aiming tests:
// (15, 0, 0) gives 90 degrees.
float YawTowards(const Vec3& point) { return EulerFromQuat(LookRotation(point, kVec3Up)).y; }

TEST(Fighter, WaitsAtAnEnemyStopOnlyWhileItsEnemiesLive) {
  struct Case {
    const char* name;
    bool enemyInside;
  };
  for (const Case& c : {Case{"living enemy", true}, Case{"no enemy in the radius", false}}) {
    SCOPED_TRACE(c.name);
    json others = json::array();
    // The stop is at z 5, so a guard at z 6 is 1 away from it and one at z 20 is 15 away, outside
    // its radius.
    others.push_back({{"name", "Enemies"}, {"children", {EnemyNode("Guard", 0, c.enemyInside ? 6.0f : 20.0f)}}});
    FighterWorld f(StageNode({WaypointNode("A", 0, 0), WaypointNode("Stop", 0, 5, "Enemy"), WaypointNode("B", 0, 8),
                              WaypointNode("End", 0, 10, "Finish")},
                             others));
    f.world.game.user().RunGame();
    // Two seconds is time for four half-second runs, so a Fighter still at the start is being
    // held, not merely slow.
    f.Simulate(2.0f);
    const float z = f.fighter().transform().position().z;
    if (c.enemyInside) {
      // The wait takes place one waypoint early: numberWaypoint is already 1, the stop's index,
      // but the Fighter has not left A at z 0.
      EXPECT_NEAR(z, 0.0f, 1e-3f);
      EXPECT_EQ(WaypointsManager::instance->numberWaypoint, 1);
      // Its death clears the stop: the Fighter goes on.
      SceneManager::FindFirst<Enemy>()->Dead();
      // Just over one run of 0.5 s, enough to reach the stop at z 5. The Fighter may already be
      // past it, hence the one-sided check.
      f.Simulate(0.6f);
      EXPECT_GE(f.fighter().transform().position().z, 5.0f - 1e-3f);
    } else {
      EXPECT_GT(z, 5.0f - 1e-3f);
    }
  }
}

TEST(Fighter, ReachingTheFinishSendsTheTransportOffAndWinsTheStage) {
  json others = {TransportNode(), {{"name", "Enemies"}, {"children", {EnemyNode("Guard", 0, 6)}}}};
  FighterWorld f(StageNode({WaypointNode("A", 0, 0), WaypointNode("Stop", 0, 5, "Enemy"), WaypointNode("B", 0, 8),
                            WaypointNode("End", 0, 10, "Finish")},
                           others));
  User& user = f.world.game.user();
  user.RunGame();
  f.Simulate(3.0f);
  EXPECT_TRUE(user.gameIsRunning);
  // The state stays "running" while the Fighter stands waiting for the guard to die, so it cannot
  // be used to tell whether it is moving.
  EXPECT_EQ(f.fighter().StateName(), "running");
  SceneManager::FindFirst<Enemy>()->Dead();
  // The runs to the stop and on to B take 0.5 s each, leaving about half a second for the finish
  // to begin at B, before the End waypoint.
  f.Simulate(1.5f);  // on to B, and the finish begins
  EXPECT_EQ(f.fighter().StateName(), "finished");
  f.Simulate(2.0f);  // the take-off and its report
  EXPECT_FALSE(user.gameIsRunning);
  EXPECT_EQ(user.currentStage, 1);
  // The Fighter ends up at the End waypoint's z of 10, although its own last run stopped at B, z
  // 8.
  EXPECT_NEAR(f.fighter().transform().position().z, 10.0f, 1e-3f);
  // Taps after the finish throw nothing.
  const int knives = f.Knives();
  f.fighter().Throw({0, 1, 20}, false, nullptr);
  f.Simulate(0.5f);
  EXPECT_EQ(f.Knives(), knives);
}

TEST(Fighter, RunsInTheMoveDurationAndJumpsInTheWaypointsOwnTime) {
  struct Case {
    const char* name;
    bool jump;
    float expectedSeconds;
    bool rises;
  };
  for (const Case& c : {Case{"run", false, 0.5f, false}, Case{"jump", true, 0.9f, true}}) {
    SCOPED_TRACE(c.name);
    json to = WaypointNode("To", 0, 4);
    if (c.jump) {
      // The jump settings go on the destination waypoint, and its 0.9 s must win over the general
      // move duration of 0.5 s.
      to["components"][0]["isJump"] = true;
      to["components"][0]["delayJump"] = 0.9f;
      to["components"][0]["jumpPower"] = 2.0f;
    }
    FighterWorld f(StageNode({WaypointNode("A", 0, 0), to, WaypointNode("B", 0, 8), WaypointNode("End", 0, 10, "Finish")}));
    f.world.game.user().RunGame();
    WaypointsManager& route = *WaypointsManager::instance;
    float seconds = 0.0f, highest = 0.0f;
    bool started = false;
    // The cap of 240 frames, 4 s, turns a Fighter that never arrives into a failed check below
    // instead of an endless loop.
    for (int frame = 0; frame < 240 && route.numberWaypoint < 2; ++frame) {
      // Sampled before the frame runs, so the frame in which the route moves on to waypoint 1 is
      // not timed, while the one that completes the move is.
      started = started || route.numberWaypoint == 1;
      f.world.game.world.Frame();
      if (started) seconds += 1.0f / 60.0f;
      highest = std::max(highest, f.fighter().transform().position().y);
    }
    EXPECT_EQ(route.numberWaypoint, 2);
    // The tolerance of two and a half frames, about 0.04 s, absorbs frame rounding yet is far
    // below the 0.4 s between the two cases.
    EXPECT_NEAR(seconds, c.expectedSeconds, 2.5f / 60.0f);
    EXPECT_EQ(highest > 1.0f, c.rises) << highest;
  }
}

TEST(Fighter, AimsAtTheNearEnemyTheGroupOrTheNearestAndKeepsTheTargetWithoutEnemies) {
  struct Case {
    const char* name;
    std::vector<Vec3> enemies;
    Vec3 aim;
    int target;  ///< index into enemies
  };
  // The rules are tried from near to far. In the first case the enemy at distance 2 wins although
  // the others, at 10, are also within 14. In the second, the three are averaged: x is (3 + 0 + 0)
  // / 3 = 1 and z is (0 + 10 + 12) / 3 = 22/3. In the third, the distances are 20 and 15, so the
  // nearer one is chosen.
  const std::vector<Case> cases = {
      {"one within 2.8 among far ones", {{0, 0, 10}, {2, 0, 0}, {-10, 0, 0}}, {2, 0, 0}, 1},
      {"nearest at 3, two more within 14", {{3, 0, 0}, {0, 0, 10}, {0, 0, 12}}, {1, 0, 22.0f / 3.0f}, 0},
      {"all beyond 14", {{0, 0, 20}, {15, 0, 0}}, {15, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json enemies = json::array();
    for (std::size_t i = 0; i < c.enemies.size(); ++i)
      enemies.push_back(EnemyNode("E" + std::to_string(i), c.enemies[i].x, c.enemies[i].z));
    FighterWorld f(StageNode(FarRoute(), {{{"name", "Enemies"}, {"children", enemies}}}));
    f.fighter().SearchTarget();
    EXPECT_NEAR(f.camera().eulerOffset.x, Fighter::kAimPitch, 1e-4f);
    // DeltaAngle compares across the wrap at 360 degrees, so 359.995 and 0 count as equal. Only
    // the direction of the aim is tested, not its distance.
    EXPECT_NEAR(DeltaAngle(f.camera().eulerOffset.y, YawTowards(c.aim)), 0.0f, 0.01f);
    ASSERT_TRUE(f.fighter().target);
    // The target is one enemy even when the camera aims at a group: in the second case the view
    // turns to the average, but the target is E0, the nearest.
    EXPECT_EQ(f.fighter().target->name(), "E" + std::to_string(c.target));
  }

  // No enemy left: the view turns to the transport's body, the target stays.
  json transport = TransportNode();
  transport["components"][0]["body"] = "Transport/Body";
  transport["children"].push_back({{"name", "Body"}, {"transform", At(-5, 5)}});
  FighterWorld f(StageNode(FarRoute(), {transport}));
  SceneObject& last = f.world.game.world.Create("LastTarget");
  f.fighter().target = last;
  f.fighter().SearchTarget();
  // A body at x -5, z 5 lies 45 degrees to the left of straight ahead, which is 315 as a positive
  // yaw.
  EXPECT_NEAR(DeltaAngle(f.camera().eulerOffset.y, 315.0f), 0.0f, 0.01f);
  EXPECT_EQ(f.fighter().target, &last);
}

TEST(Fighter, FirstLooksAtTheStartSignUnlessItIsMissingOrOnItsWayOut) {
  // The head sits at the sign's own position, x 4 and z 4, hence the expected yaw of 45 degrees.
  json sign = {{"name", "Sign"},
               {"transform", At(4, 4)},
               {"components", {{{"type", "StartCursorTarget"}, {"targetToHead", "Sign/Head"}}}},
               {"children", {{{"name", "Head"}, {"transform", At(0, 0)}}}}};
  struct Case {
    const char* name;
    bool goes;     ///< the sign's object is destroyed at the end of the frame
    bool missing;  ///< no sign at all
    float yaw;
  };
  for (const Case& c : {Case{"sign", false, false, 45.0f}, Case{"sign on its way out", true, false, 0.0f},
                        Case{"no sign", false, true, 0.0f}}) {
    SCOPED_TRACE(c.name);
    FighterWorld f(StageNode(FarRoute(), {sign}));
    SceneObject* placed = &SceneManager::ActiveScene().Find("TestStage")->transform().Find("Sign")->sceneObject();
    // Destroy only marks the sign until the frame ends, so it can still be found when the camera
    // is set and has to be recognised as leaving. DestroyNow removes it at once, which gives the
    // case with no sign.
    if (c.goes) Destroy(placed);
    if (c.missing) DestroyNow(placed);
    // Loading has already run a frame that may have turned the camera. Starting from zero means a
    // zero afterwards shows that the call left the view alone.
    f.camera().eulerOffset = kVec3Zero;
    f.fighter().SetCameraSettings();
    const bool turned = !c.goes && !c.missing;
    EXPECT_NEAR(f.camera().eulerOffset.x, turned ? Fighter::kAimPitch : 0.0f, 1e-4f);
    EXPECT_NEAR(DeltaAngle(f.camera().eulerOffset.y, c.yaw), 0.0f, 0.01f);
  }
}

TEST(Fighter, ATapDuringAThrowIsIgnored) {
  FighterWorld f(StageNode(FarRoute()));
  Fighter& fighter = f.fighter();
  ASSERT_TRUE(fighter.currentShell);
  const int before = f.Knives();
  fighter.Throw({0, 1, 10}, false, nullptr);
  // An accepted throw clears canThrow immediately, before any frame runs, which is what blocks the
  // second tap just below.
  EXPECT_FALSE(fighter.canThrow);
  fighter.Throw({0, 1, 10}, false, nullptr);
  f.Simulate(0.1f);
  // This tap comes around the end of the 0.1 s throw delay, and must still be refused because the
  // hand is not ready again.
  fighter.Throw({0, 1, 10}, false, nullptr);
  f.Simulate(0.5f);
  // One knife left the hand and one new knife is in it.
  EXPECT_EQ(f.Knives(), before + 1);
  EXPECT_TRUE(fighter.canThrow);
  EXPECT_TRUE(fighter.currentShell);
  // Paused, or after the finish, taps do nothing.
  fighter.SetPause(true);
  fighter.Throw({0, 1, 10}, false, nullptr);
  // Still true straight after the call, whereas an accepted throw would have cleared it, so no
  // frame has to be simulated to see that the tap was ignored.
  EXPECT_TRUE(fighter.canThrow);
  fighter.SetPause(false);
  fighter.isFinish = true;
  fighter.Throw({0, 1, 10}, false, nullptr);
  EXPECT_TRUE(fighter.canThrow);
}

TEST(Fighter, ShotsAreSpacedByThreeTenthsOfARealSecond) {
  FighterWorld f(StageNode(FarRoute()));
  Fighter& fighter = f.fighter();
  fighter.currentWeaponMode = Fighter::WeaponMode::weapon_shot;
  // The ordinary knife stands in as the booster projectile so that Knives() can count the shots,
  // and the hand's holder serves as the muzzle.
  fighter.currentBoosterShell = fighter.shellPrefab;
  fighter.weaponBulletStart = fighter.shellHolder;
  const int before = f.Knives();
  struct Step {
    float after;  ///< real seconds since the previous shot attempt
    bool fired;
  };
  int expected = before;
  // The gaps run from the previous attempt, fired or not. The shot refused at 0.2 s must not
  // restart the wait: the next comes 0.1 s later, 0.3 s after the last one fired, and goes off.
  for (const Step& step : {Step{0.0f, true}, Step{0.2f, false}, Step{0.1f, true}, Step{0.31f, true}}) {
    f.Simulate(step.after);  // frames of 1/60 s
    fighter.Throw({0, 1, 10}, false, nullptr);
    expected += step.fired ? 1 : 0;
    EXPECT_EQ(f.Knives(), expected) << "after " << step.after;
    // Unlike a knife throw, a shot leaves canThrow set. The spacing comes from elapsed time alone.
    EXPECT_TRUE(fighter.canThrow);
  }
}

TEST(Fighter, ASecondKillWhileTheReviveIsOfferedIsIgnored) {
  FighterWorld f(StageNode(FarRoute()));
  User& user = f.world.game.user();
  Fighter& fighter = f.fighter();
  int offers = 0;
  user.onRevive.Add([&offers] { ++offers; });
  user.RunGame();
  f.Simulate(0.1f);

  // Paused for a revive offer: a kill does nothing.
  fighter.SetPause(true);
  fighter.GetKilled();
  EXPECT_EQ(offers, 0);
  EXPECT_FALSE(fighter.dead);
  fighter.SetPause(false);

  // With no revive possible (offline) the death sequence runs at once, and
  // only once.
  Network::ForceReachable(false);
  // Checked beforehand so that the null parent found after the kill proves that the death detached
  // the hands, and not that they never had a parent.
  Transform* view = fighter.handAnim->transform().parent();
  ASSERT_NE(view, nullptr);
  fighter.GetKilled();
  fighter.GetKilled();
  // The revive event is raised even when offline, so it is the count of 1 after two kills that
  // shows the second was dropped.
  EXPECT_EQ(offers, 1);
  EXPECT_TRUE(fighter.dead);
  EXPECT_EQ(fighter.StateName(), "dead");
  EXPECT_FALSE(fighter.target);
  EXPECT_EQ(fighter.handAnim->transform().parent(), nullptr);
  EXPECT_NEAR(f.camera().rotationSmoothDamp, 0.3f, 1e-6f);
  // A quarter of a second is enough for the camera's pitch offset to reach its final death value.
  f.Simulate(0.25f);
  EXPECT_NEAR(f.camera().eulerOffset.x, Fighter::kDeathPitch, 1e-4f);
  EXPECT_FALSE(user.gameIsRunning);
}

}  // namespace
