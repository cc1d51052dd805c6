// The helicopter boss on a small boss stage: how many drones it sends at a
// stop and from which launch point, when it moves on, what holds the Fighter,
// and that knives do nothing to it.
#include <gtest/gtest.h>

#include "platform/physics/rigidbody.h"
#include "tests/boss/boss_stage.h"

namespace {

using namespace boss_testing;
using namespace platform;

TEST(HelicopterBoss, SendsEachStopsDronesFromAlternateLaunchPointsAndMovesOnAfterEachPair) {
  struct Case {
    int drones;
    int movesAfterEntering;  // one per pair and one after the last drone
  };
  // Odd counts used to leave one drone unsent, so the Fighter never left.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 3}}) {
    SCOPED_TRACE(c.drones);
    BossStage s(c.drones);
    s.world.game.user().RunGame();
    s.Simulate(6.0f);
    EXPECT_TRUE(s.boss().started);
    EXPECT_EQ(s.waypoint(1).drones, 0);
    ASSERT_EQ(static_cast<int>(s.Drones().size()), c.drones);
    for (std::size_t i = 0; i < s.launchPoints.size(); ++i) EXPECT_EQ(s.launchPoints[i], static_cast<int>(i % 2)) << i;
    // The entering move took it to P1; every later one a point further.
    EXPECT_EQ(s.boss().numMovePoint, 2 + c.movesAfterEntering);
    EXPECT_FALSE(s.boss().moving);
    if (c.drones == 0) {
      EXPECT_GT(s.FighterZ(), 5.0f + 1e-3f);  // nothing held it
      continue;
    }
    // The drones keep the Fighter from the stop (it waits where it stood)
    // until the last one goes.
    for (Drone* d : s.Drones()) {
      EXPECT_NEAR(s.FighterZ(), 0.0f, 1e-3f);
      d->Dead();
      s.Simulate(0.1f);
    }
    s.Simulate(0.6f);
    EXPECT_GT(s.FighterZ(), 5.0f - 1e-3f);
  }
}

TEST(HelicopterBoss, TheFirstStopOnlySendsItInAndTheLaunchPointsAlternateAcrossStops) {
  BossStage s(1, 2);
  s.world.game.user().RunGame();
  s.world.game.world.Frame();
  // The first waypoint sends it to its second point; nothing is launched yet.
  EXPECT_TRUE(s.boss().moving);
  EXPECT_EQ(s.boss().numMovePoint, 2);
  EXPECT_TRUE(s.Drones().empty());
  s.Simulate(3.0f);
  ASSERT_EQ(s.Drones().size(), 1u);
  s.Drones()[0]->Dead();
  s.Simulate(3.0f);
  EXPECT_EQ(s.Drones().size(), 3u);
  EXPECT_EQ(s.launchPoints, (std::vector<int>{0, 1, 0}));
}

TEST(HelicopterBoss, APairSentDuringAMoveStillLeadsToTheRest) {
  // Stop1's drone goes at once, so the Fighter reaches Stop2 while the boss
  // is still flying on after Stop1 (a long way, at one unit a second).
  BossStage s(1, 3);
  // The move after Stop1's drone goes a long way, at one unit a second.
  s.boss().moveSpeed = 1.0f;
  s.boss().movePoints[2]->SetPosition(s.boss().movePoints[1]->position() + Vec3(0.0f, 0.0f, 12.0f));
  s.world.game.user().RunGame();
  s.Simulate(2.5f);
  ASSERT_EQ(s.Drones().size(), 1u);
  s.Drones()[0]->Dead();
  s.Simulate(2.0f);
  // The Fighter has reached Stop2 and a pair is out, mid-move: the boss
  // cannot move on for it, and Stop2 still has drones to come.
  ASSERT_TRUE(s.boss().moving);
  EXPECT_EQ(WaypointsManager::instance->numberWaypoint, 2);
  EXPECT_GT(s.waypoint(2).drones, 0);
  s.Simulate(13.0f);
  EXPECT_EQ(s.waypoint(2).drones, 0);
  EXPECT_EQ(s.Drones().size() - 1, 3u);  // the first one's wreck stays
}

TEST(HelicopterBoss, LaunchesNothingOutsideABossStageOrBeforeTheRun) {
  for (bool bossStage : {false, true}) {
    SCOPED_TRACE(bossStage);
    BossStage s(2, -1, 60.0f, bossStage);
    s.Simulate(2.0f);  // the run has not begun: nothing is triggered
    EXPECT_FALSE(s.boss().started);
    s.world.game.user().RunGame();
    s.Simulate(3.0f);
    EXPECT_EQ(static_cast<int>(s.Drones().size()), bossStage ? 2 : 0);
  }
}

TEST(HelicopterBoss, KnivesAndBoosterProjectilesDoNothingToIt) {
  BossStage s(0);
  s.world.game.user().RunGame();
  s.Simulate(1.0f);
  HelicopterBoss& boss = s.boss();
  const Vec3 at = boss.transform().position();
  Shell& knife = s.Knife();
  boss.TakeHit(boss.graphic->transform(), knife);
  boss.TakeHitBuster(boss.graphic->transform(), knife.sceneObject(), knife);
  // A real knife thrown at its hull sticks there.
  Shell& thrown = s.Knife();
  thrown.transform().SetPosition(boss.graphic->transform().position() - Vec3(0.0f, 0.0f, 8.0f));
  thrown.LaunchShell(boss.graphic->transform().position());
  s.Simulate(2.0f);
  EXPECT_TRUE(thrown.transform().IsChildOf(boss.transform()));
  EXPECT_EQ(boss.HP, 5);
  EXPECT_FALSE(boss.dead);
  EXPECT_TRUE(boss.rg->isKinematic());
  EXPECT_LT(glm::distance(boss.transform().position(), at), 1e-3f);
}

TEST(HelicopterBoss, LosesAHitPointPerDestroyedDroneEventAndFallsAtNone) {
  BossStage s(0);
  HelicopterBoss& boss = s.boss();
  boss.HP = 2;
  boss.onDestroyDrone();
  EXPECT_FALSE(boss.dead);
  boss.onDestroyDrone();
  EXPECT_TRUE(boss.dead);
  EXPECT_FALSE(boss.rg->isKinematic());
}

}  // namespace
