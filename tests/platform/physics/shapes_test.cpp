// Collider shapes: scale and centre offsets, capsule axes, meshes and
// surface materials.
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "tests/platform/physics/physics_test_util.h"

namespace platform::testing {
namespace {

// Distance at which a ray from `origin` along `direction` meets anything.
float RayDistance(const Vec3& origin, const Vec3& direction) {
  RaycastHit hit;
  return Physics::Raycast(origin, direction, &hit) ? hit.distance : -1.0f;
}

TEST(Shapes, CentreAndSizeFollowTheLossyScale) {
  World world;
  SceneObject& parent = world.Create("Parent");
  parent.transform().SetLocalScale({2, 2, 2});
  SceneObject& box = world.Create("Box", &parent.transform());
  box.transform().SetLocalScale({1, 0.5f, 1});  // lossy scale (2, 1, 2)
  auto& collider = box.AddComponent<BoxCollider>();
  collider.SetCenter({0, 2, 0});  // 2 m up at scale 1
  // Box of 2 × 1 × 2 m centred at (0, 2, 0).
  EXPECT_NEAR(RayDistance({0, 10, 0}, {0, -1, 0}), 10.0f - 2.5f, 1e-4f);
  EXPECT_NEAR(RayDistance({-5, 2, 0}, {1, 0, 0}), 5.0f - 1.0f, 1e-4f);
  // Capsule along X: 3 m long with caps, radius 0.25, at the origin.
  SceneObject& rod = world.Create("Rod");
  auto& capsule = rod.AddComponent<CapsuleCollider>();
  capsule.SetDirection(CapsuleCollider::Axis::X);
  capsule.SetRadius(0.25f);
  capsule.SetHeight(3.0f);
  rod.transform().SetPosition({0, -5, 0});
  EXPECT_NEAR(RayDistance({-5, -5, 0}, {1, 0, 0}), 5.0f - 1.5f, 1e-4f);
  EXPECT_NEAR(RayDistance({1.2f, -4, 0}, {0, -1, 0}), 1.0f - 0.25f, 5e-3f);
  EXPECT_LT(RayDistance({1.6f, -4, 0}, {0, -1, 0}), 0.0f);
}

TEST(Shapes, MeshColliderCatchesABallAndRefusesBadData) {
  World world;
  SceneObject& ground = world.Create("Ground");
  auto& mesh = ground.AddComponent<MeshCollider>();
  const std::vector<Vec3> quad = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  EXPECT_TRUE(mesh.SetMesh(quad, {0, 2, 1, 0, 3, 2}));
  SceneObject& ball = MakeSphere(world, "Ball", {0, 2, 0}, 0.5f, 1.0f);
  world.Simulate(1.5f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);

  log::Capture capture;
  EXPECT_FALSE(mesh.SetMesh(quad, {0, 2, 1, 0, 3}));  // not whole triangles
  EXPECT_FALSE(mesh.SetMesh(quad, {0, 2, 9}));        // index past the vertices
  EXPECT_EQ(capture.Count("MeshCollider on 'Ground'"), 2);
  EXPECT_TRUE(mesh.indices().empty());
  world.Simulate(1.0f);  // an empty mesh holds nothing up
  EXPECT_LT(ball.transform().position().y, 0.0f);
}

TEST(Shapes, BouncinessDecidesHowHighABallComesBack) {
  struct Case {
    float bounciness;
    float minPeak, maxPeak;  // metres, dropped from 2 m (bottom at 1.5 m)
  } cases[] = {{0.0f, 0.0f, 0.05f}, {1.0f, 0.9f, 1.6f}};  // Bullet loses some on impact
  for (const Case& c : cases) {
    World world;
    SceneObject& floor = MakeFloor(world);
    SceneObject& ball = MakeSphere(world, "Ball", {0, 2, 0}, 0.5f, 1.0f);
    floor.GetComponent<Collider>()->SetMaterial({0.6f, c.bounciness});
    ball.GetComponent<Collider>()->SetMaterial({0.6f, c.bounciness});
    world.Simulate(0.7f);  // landed (after 0.55 s)
    float peak = 0.0f;
    for (int i = 0; i < 60; ++i) {
      world.Frame();
      peak = std::max(peak, ball.transform().position().y - 0.5f);
    }
    EXPECT_GE(peak, c.minPeak) << c.bounciness;
    EXPECT_LE(peak, c.maxPeak) << c.bounciness;
  }
}

}  // namespace
}  // namespace platform::testing
