// The route's points: stored fields from a stage file.
#include <gtest/gtest.h>

#include "core/game_components.h"
#include "platform/assets/template.h"
#include "stages/waypoint.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

TEST(Waypoint, KeepsItsStoredFieldsInACloneAndDefaultsTheRest) {
  platform::testing::World world;
  RegisterGameComponents();
  auto route = Template::Parse(R"({"name": "Route", "children": [
      {"name": "A", "components": [{"type": "Waypoint"}]},
      {"name": "B", "components": [{"type": "Waypoint", "waypointType": "Enemy", "isJump": true,
        "jumpPower": 3, "delayJump": 0.8, "raduis": 6, "drones": 2}]}]})",
                               "Route.prefab");
  ASSERT_TRUE(route) << route.error().Message();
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
    const Waypoint& b = *copy->transform().Find("B")->sceneObject().GetComponent<Waypoint>();
    EXPECT_EQ(b.type, Waypoint::Type::Enemy);
    EXPECT_TRUE(b.isJump);
    EXPECT_FLOAT_EQ(b.jumpPower, 3.0f);
    EXPECT_FLOAT_EQ(b.delayJump, 0.8f);
    EXPECT_FLOAT_EQ(b.raduis, 6.0f);
    EXPECT_EQ(b.drones, 2);
  }
}

}  // namespace
