// The helicopter boss on a small boss stage: how many drones it sends at a
// stop and from which launch point, when it moves on, what holds the Fighter,
// that knives do nothing to it, and its hover and spinning rotors.
#include <gtest/gtest.h>

#include "platform/math/functions.h"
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

TEST(HelicopterBoss, HoversAndItsRotorsAndTheDronesPropsSpin) {
  BossStage s(0);
  HelicopterBoss& boss = s.boss();
  auto made = Resources::Load<Template>("Boss/Drone");
  Drone& drone = *Instantiate(**made, Vec3(0.0f, 3.0f, 30.0f), QuatIdentity())->GetComponent<Drone>();
  s.world.game.world.Frame();
  ASSERT_EQ(boss.vanes.size(), 2u);
  ASSERT_EQ(drone.vanes.size(), 2u);
  struct Spin {
    Transform* rotor;
    float secondsPerTurn;
    Vec3 before;
  };
  std::vector<Spin> spins;
  for (const auto& v : boss.vanes) spins.push_back({&v->transform(), 0.5f, v->transform().right()});
  for (const auto& v : drone.vanes) spins.push_back({&v->transform(), 0.2f, v->transform().right()});
  const float hoverFrom = boss.graphic->transform().localPosition().y;
  // A quarter turn of the drone's props, then of the boss's rotors.
  s.world.game.world.Simulate(0.05f);
  for (std::size_t i = 2; i < spins.size(); ++i)
    EXPECT_NEAR(Angle(spins[i].before, spins[i].rotor->right()), 90.0f, 12.0f) << i;
  s.world.game.world.Simulate(0.075f);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(Angle(spins[i].before, spins[i].rotor->right()), 90.0f, 12.0f) << i;
  // The body bobs a metre over two seconds, and back.
  s.world.game.world.Simulate(0.875f);
  EXPECT_NEAR(boss.graphic->transform().localPosition().y - hoverFrom, 0.5f, 0.05f);
  s.world.game.world.Simulate(2.0f);
  EXPECT_NEAR(boss.graphic->transform().localPosition().y - hoverFrom, 0.5f, 0.05f);
}

}  // namespace
