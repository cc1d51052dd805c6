// The hand-written stages: whatever is drawn on the floor and wall layers
// has a collider on that layer under it (so knives stick and the tap cast
// finds it), and every waypoint of the route stands on floor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/assets/resources.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "stages/waypoint.h"
#include "tests/stages/stage_fixture.h"

namespace {

using namespace stage_testing;
using namespace platform;

TEST(StageSurfaces, FloorsAndWallsAreSolidAndTheRouteStandsOnFloor) {
  int stages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() + "/Stages")) {
    if (entry.path().extension() != ".prefab") continue;
    const std::string name = "Stages/" + entry.path().stem().string();
    SCOPED_TRACE(name);
    StageWorld world;
    auto stage = Resources::Load<Template>(name);
    ASSERT_TRUE(stage);
    SceneObject* root = Instantiate(*stage);
    ASSERT_TRUE(root);
    world.game.world.Frame();
    ++stages;

    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
      const int layer = r->sceneObject().layer();
      if (layer != layers::kFloor && layer != layers::kWall) continue;
      // The middle of what is drawn lies inside a collider of its layer.
      const Vec3 middle = r->worldBounds().center;
      EXPECT_FALSE(Physics::OverlapSphere(middle, 0.05f, LayerMask::Of(layer)).empty())
          << r->sceneObject().name() << " on layer " << layer << " has no collider of its layer round it";
    }
    for (Waypoint* w : root->GetComponentsInChildren<Waypoint>()) {
      RaycastHit hit;
      EXPECT_TRUE(Physics::Raycast(w->transform().position() + Vec3(0, 1, 0), Vec3(0, -1, 0), &hit, 1.3f,
                                   LayerMask::Of(layers::kFloor)))
          << "waypoint " << w->sceneObject().name() << " stands on no floor";
    }
  }
  EXPECT_GT(stages, 0);
}

}  // namespace
