// The route's points: stored fields from a stage file, and the enemies an
// enemy waypoint holds until they die.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_components.h"
#include "platform/assets/template.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "stages/waypoint.h"
#include "stages/waypoints_manager.h"
#include "tests/stages/stage_fixture.h"
#include "tests/support/world.h"
#include "ui/ui_game.h"

namespace {

using namespace platform;

// Exercises enemy waypoints from stored JSON to the last kill. The first test builds a bare route
// without a game; the other two load a small stage into a StageWorld and step one frame, during
// which each enemy waypoint fills its enemiesList and the enemies it holds get a link back. A
// death then has to clear those lists and move the Level's counters together, so the tests read
// both sides. Waypoints are reached through the WaypointsManager and Level singletons, valid only
// once a stage is loaded.
TEST(Waypoint, KeepsItsStoredFieldsInACloneAndDefaultsTheRest) {
  platform::testing::World world;
  RegisterGameComponents();
  auto route = Template::Parse(R"({"name": "Route", "children": [
      {"name": "A", "components": [{"type": "Waypoint"}]},
      {"name": "B", "components": [{"type": "Waypoint", "waypointType": "Enemy", "isJump": true,
        "jumpPower": 3, "delayJump": 0.8, "raduis": 6, "drones": 2}]}]})",
                               "Route.prefab");
  ASSERT_TRUE(route) << route.error().Message();
  // One copy comes from the template and one from the live object, so a field that parses but is
  // lost in cloning fails on the second pass.
  SceneObject* made = Instantiate(**route);
  SceneObject* clone = Instantiate(*made);
  for (SceneObject* copy : {made, clone}) {
    const Waypoint& a = *copy->transform().Find("A")->sceneObject().GetComponent<Waypoint>();
    EXPECT_EQ(a.type, Waypoint::Type::Default);
    EXPECT_FALSE(a.isJump);
    EXPECT_FLOAT_EQ(a.jumpPower, 2.0f);
    EXPECT_FLOAT_EQ(a.delayJump, 1.2f);
    EXPECT_FLOAT_EQ(a.raduis, 10.0f);
    EXPECT_EQ(a.drones, 0);
    // B's six values all differ from the defaults checked on A (3 against 2, 0.8 against 1.2, 6
    // against 10), so a field that was never read can't pass by luck.
    const Waypoint& b = *copy->transform().Find("B")->sceneObject().GetComponent<Waypoint>();
    EXPECT_EQ(b.type, Waypoint::Type::Enemy);
    EXPECT_TRUE(b.isJump);
    EXPECT_FLOAT_EQ(b.jumpPower, 3.0f);
    EXPECT_FLOAT_EQ(b.delayJump, 0.8f);
    EXPECT_FLOAT_EQ(b.raduis, 6.0f);
    EXPECT_EQ(b.drones, 2);
  }
}

// The path starts at the root name StageNode gives, so the enemy must be a direct child of the
// stage and still exist; the result is dereferenced unchecked.
Enemy& EnemyNamed(const char* name) {
  auto* object = platform::SceneManager::ActiveScene().Find(std::string("TestStage/") + name);
  return *object->GetComponent<Enemy>();
}

// Keeps list order, so comparisons also pin the order of the enemies. An empty reference becomes
// "gone" and shows up in the failure text instead of being dereferenced.
std::vector<std::string> Holders(const Waypoint& w) {
  std::vector<std::string> out;
  for (const auto& c : w.enemiesList) out.push_back(c ? c->sceneObject().name() : "gone");
  return out;
}

TEST(Waypoint, AnEnemyWaypointHoldsOnlyTheLivingEnemiesOnTheirLayerWithinItsRadius) {
  using namespace stage_testing;
  StageWorld stage;
  // WaypointNode sets a radius of 3. Near, Dead and OtherLayer stand 1 from Stop and Far stands 8
  // away, so each enemy left out fails for one reason alone: dead, too far or on layer 9.
  json enemies = {EnemyNode("Near", 1, 0), EnemyNode("Dead", -1, 0), EnemyNode("Far", 8, 0),
                  EnemyNode("OtherLayer", 0, 1, "classic", 9)};
  // Pass has the same radius and Near is about 1.1 from it, so only its Default type keeps its
  // list empty. End brings the route to three points.
  stage.Load(StageNode({WaypointNode("Stop", 0, 0, "Enemy"), WaypointNode("Pass", 0, 0.5f),
                        WaypointNode("End", 0, 20)},
                       enemies));
  EnemyNamed("Dead").dead = true;  // died before the route started
  stage.game.world.Frame();

  const auto& route = WaypointsManager::instance->waypoints;
  const Waypoint& stop = *route[0];
  EXPECT_EQ(Holders(stop), std::vector<std::string>{"Near"});
  EXPECT_TRUE(Holders(*route[1]).empty());  // not an enemy waypoint
  // The link runs both ways: the enemy keeps the waypoint's scene object, and exactly one,
  // although Pass is in reach too.
  ASSERT_EQ(EnemyNamed("Near").waypoints.size(), 1u);
  EXPECT_EQ(EnemyNamed("Near").waypoints[0].Get(), &stop.sceneObject());
  EXPECT_TRUE(EnemyNamed("Dead").waypoints.empty());
  EXPECT_TRUE(EnemyNamed("Far").waypoints.empty());
}

TEST(Waypoint, EachDeathLeavesTheListsAndCountsOnceTowardsTheProgress) {
  using namespace stage_testing;
  StageWorld stage;
  // "Both" stands within reach of two enemy waypoints.
  stage.Load(StageNode({WaypointNode("First", 0, 0, "Enemy"), WaypointNode("Second", 0, 4, "Enemy"),
                        WaypointNode("End", 0, 20)},
                       {EnemyNode("One", 0, -1), EnemyNode("Both", 0, 2), EnemyNode("Two", 0, 5)}));
  stage.game.world.Frame();
  Level& level = *Level::instance;
  const auto& route = WaypointsManager::instance->waypoints;
  // Both sits 2 from First and 2 from Second and so is in two lists, yet the total counts enemies,
  // not list entries: 3, not 4.
  ASSERT_EQ(level.totalEnemiesCount, 3);
  EXPECT_EQ(Holders(*route[0]), (std::vector<std::string>{"One", "Both"}));
  EXPECT_EQ(Holders(*route[1]), (std::vector<std::string>{"Both", "Two"}));

  EnemyNamed("Both").Dead();
  EnemyNamed("Both").Dead();  // a second death is no second kill
  EXPECT_EQ(Holders(*route[0]), std::vector<std::string>{"One"});
  EXPECT_EQ(Holders(*route[1]), std::vector<std::string>{"Two"});
  EXPECT_EQ(level.countKillEnemy, 1);
  // One kill of three. The Level's figure is right at once, while the slider is read after a
  // second of frames and within a small tolerance.
  EXPECT_FLOAT_EQ(level.currentLevelProgress, 1.0f / 3.0f);
  EXPECT_EQ(level.allEnemies.size(), 2u);
  stage.game.world.Simulate(1.0f);
  const UIGame& hud = *stage.game.user().UIManager->gameModule;
  EXPECT_NEAR(hud.progressSlider->value(), 1.0f / 3.0f, 1e-4f);

  EnemyNamed("One").Dead();
  EnemyNamed("Two").Dead();
  EXPECT_TRUE(route[0]->enemiesList.empty());
  EXPECT_TRUE(route[1]->enemiesList.empty());
  EXPECT_FLOAT_EQ(level.currentLevelProgress, 1.0f);
  EXPECT_TRUE(level.allEnemies.empty());
}

}  // namespace
