// The drone on a small boss stage: knife hits and destruction, the kill
// within reach, the waypoint and level lists, the finish that waits for the
// last drone, and the revive that clears drones near the Fighter.
#include <gtest/gtest.h>

#include "boss/helycopter.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "tests/boss/boss_stage.h"
#include "ui/ui_revive.h"

namespace {

using namespace boss_testing;
using namespace platform;

Drone& SpawnDrone(const Vec3& at) {
  auto made = Resources::Load<Template>("Boss/Drone");
  return *Instantiate(**made, at, QuatIdentity())->GetComponent<Drone>();
}

bool Listed(const Drone& d) {
  for (const Ref<SceneObject>& o : Level::instance->allDrones)
    if (o.Get() == &d.sceneObject()) return true;
  return false;
}

bool ListedOn(const Waypoint& w, const Drone& d) {
  for (const Ref<Collider>& c : w.enemiesList)
    if (c && &c->sceneObject() == &d.sceneObject()) return true;
  return false;
}

TEST(Drone, TakesItsStrengthInKnivesThenFallsGreyAndIgnoresFurtherHits) {
  for (int strength : {1, 2, 3}) {
    SCOPED_TRACE(strength);
    BossStage s(0);
    Drone& d = SpawnDrone(Vec3(0.0f, 4.0f, 30.0f));
    d.strenght = strength;
    s.Simulate(0.1f);
    Shell& knife = s.Knife();
    d.TakeHitBuster(d.transform(), knife.sceneObject(), knife);  // boosters pass it by
    EXPECT_EQ(d.strenght, strength);
    EXPECT_FALSE(d.rg->useGravity());
    for (int i = 1; i < strength; ++i) d.TakeHit(d.transform(), knife);
    s.Simulate(0.1f);
    EXPECT_FALSE(d.isDead);
    EXPECT_TRUE(Listed(d));
    EXPECT_TRUE(ListedOn(s.waypoint(0), d));
    EXPECT_EQ(d.rg->useGravity(), strength > 1);  // a knife flings it about
    d.TakeHit(d.transform(), knife);
    EXPECT_TRUE(d.isDead);
    EXPECT_FALSE(Listed(d));
    EXPECT_FALSE(ListedOn(s.waypoint(0), d));
    ASSERT_TRUE(d.fx);
    EXPECT_TRUE(d.fx->activeSelf());
    EXPECT_FLOAT_EQ(d.graphic->GetComponent<MeshRenderer>()->material().GetFloat("_Grayscale"), 4.0f);
    // A wreck is past hurting: another knife changes nothing.
    d.TakeHit(d.transform(), knife);
    EXPECT_EQ(d.strenght, 0);
    // It falls, and its burst of smoke and sparks removes itself.
    const float y = d.transform().position().y;
    s.Simulate(Drone::kFxSeconds + 0.2f);
    EXPECT_LT(d.transform().position().y, y - 1.0f);
    EXPECT_FALSE(d.fx);
  }
}

TEST(Drone, KillsTheFighterWithinReach) {
  struct Case {
    float distance;
    bool kills;
  };
  for (const Case& c : {Case{1.0f, true}, Case{1.9f, true}, Case{2.6f, false}}) {
    SCOPED_TRACE(c.distance);
    BossStage s(0);
    s.world.game.user().RunGame();
    s.world.game.world.Frame();
    s.boss().droneShootPoint.clear();  // it hunts from where it is made
    Drone& d = SpawnDrone(s.fighter().transform().position() + Vec3(0.0f, 0.0f, c.distance));
    s.world.game.world.Frame();
    EXPECT_EQ(d.isAttacking, c.kills);
    EXPECT_EQ(s.world.game.user().UIManager->reviveScreen->IsOpen(), c.kills);
  }
}

TEST(Drone, TheFinishWaitsForTheLastDrone) {
  BossStage s(0);
  Drone& d = SpawnDrone(Vec3(0.0f, 4.0f, 70.0f));  // made before the run: it holds no stop
  s.world.game.user().RunGame();
  s.Simulate(4.0f);
  ASSERT_FALSE(s.fighter().isFinish);  // held at the finish
  EXPECT_FALSE(Helycopter::instance->isFlying());
  d.Dead();
  // No hostage to board: the take-off follows at once.
  s.Simulate(0.1f);
  EXPECT_TRUE(s.fighter().isFinish);
  EXPECT_TRUE(Helycopter::instance->isFlying());
}

TEST(Drone, LeavesTheWaypointItJoinedEvenOnceTheRouteHasMovedOnOrEnded) {
  struct Case {
    const char* name;
    int madeAt;     // the route's waypoint index when the drone is made
    int destroyAt;  // ... and when it is destroyed
  };
  const Case cases[] = {{"joined stop 1, route moved on", 1, 2}, {"joined stop 1, route over", 1, 4},
                        {"made after the route", 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BossStage s(0);
    WaypointsManager& route = *WaypointsManager::instance;
    ASSERT_EQ(route.waypoints.size(), 4u);
    route.numberWaypoint = c.madeAt;
    Drone& d = SpawnDrone(Vec3(0.0f, 4.0f, 40.0f));
    EXPECT_TRUE(Listed(d));
    if (c.madeAt < 4) EXPECT_TRUE(ListedOn(s.waypoint(c.madeAt), d));
    route.numberWaypoint = c.destroyAt;
    d.Dead();
    EXPECT_FALSE(Listed(d));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(s.waypoint(i).enemiesList.empty()) << i;
  }
}

TEST(Drone, AReviveDestroysTheDronesAndEnemiesNearTheFighter) {
  BossStage s(0);
  s.world.game.user().RunGame();
  s.world.game.world.Frame();
  s.boss().droneShootPoint.clear();
  const Vec3 at = s.fighter().transform().position();
  Drone& near = SpawnDrone(at + Vec3(0.0f, 1.0f, 5.0f));
  Drone& far = SpawnDrone(at + Vec3(0.0f, 1.0f, 16.0f));
  auto enemy = Resources::Load<Template>("Characters/Enemy_Classic");
  Enemy& nearEnemy = *Instantiate(**enemy, at + Vec3(3.0f, 0.0f, 4.0f), QuatIdentity())->GetComponent<Enemy>();
  Enemy& farEnemy = *Instantiate(**enemy, at + Vec3(-3.0f, 0.0f, 18.0f), QuatIdentity())->GetComponent<Enemy>();
  s.world.game.world.Frame();
  s.world.game.user().Revive();
  s.Simulate(0.5f);  // behind the black fade
  EXPECT_TRUE(near.isDead);
  EXPECT_FALSE(far.isDead);
  EXPECT_FALSE(Listed(near));
  EXPECT_TRUE(Listed(far));
  EXPECT_TRUE(nearEnemy.dead);
  EXPECT_FALSE(farEnemy.dead);
}

}  // namespace
