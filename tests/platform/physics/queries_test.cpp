// Rays, sphere casts and overlaps: masks, triggers, order, and the scene as
// it is at the moment of the query.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "tests/platform/physics/physics_test_util.h"

namespace platform::testing {
namespace {

constexpr int kA = 8;
constexpr int kB = layers::kWall;

// Unit boxes at x = 2, 4, 6 on layers A, B, A; a trigger at x = 1.
struct Row {
  World world;
  SceneObject* near;
  SceneObject* mid;
  SceneObject* far;
  SceneObject* trigger;
  Row() {
    near = &MakeBox(world, "Near", {2, 0, 0}, Vec3(1.0f));
    mid = &MakeBox(world, "Mid", {4, 0, 0}, Vec3(1.0f));
    far = &MakeBox(world, "Far", {6, 0, 0}, Vec3(1.0f));
    trigger = &MakeBox(world, "Trigger", {1, 0, 0}, Vec3(0.5f));
    trigger->GetComponent<Collider>()->SetTrigger(true);
    near->SetLayer(kA);
    mid->SetLayer(kB);
    far->SetLayer(kA);
    trigger->SetLayer(kA);
  }
};

std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(h.collider->sceneObject().name());
  return out;
}

TEST(Queries, RayPicksTheNearestColliderThroughTheMask) {
  Row row;
  struct Case {
    LayerMask mask;
    QueryTriggerInteraction triggers;
    const char* name;
    float distance;
  } cases[] = {
      {LayerMask::Of(kA), QueryTriggerInteraction::Ignore, "Near", 1.5f},
      {LayerMask::Of(kB), QueryTriggerInteraction::Ignore, "Mid", 3.5f},
      {LayerMask::Of(kA), QueryTriggerInteraction::Collide, "Trigger", 0.75f},
      {LayerMask::Everything(), QueryTriggerInteraction::UseGlobal, "Trigger", 0.75f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, &hit, 100, c.mask, c.triggers)) << c.name;
    EXPECT_EQ(hit.collider->sceneObject().name(), c.name);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  }
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, &hit, 1.4f, LayerMask::Of(kA), QueryTriggerInteraction::Ignore));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, &hit));
}

TEST(Queries, RaycastAllIsOrderedByDistance) {
  Row row;
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), (std::vector<std::string>{"Trigger", "Near", "Mid", "Far"}));
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, LayerMask::Of(kA), QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"Near", "Far"}));
  // From the far end: the order turns round.
  EXPECT_EQ(Names(Physics::RaycastAll({9, 0, 0}, {-1, 0, 0}, 100, LayerMask::Of(kA), QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"Far", "Near"}));
}

// Rays on layers that carry few objects test those directly, on crowded
// layers they walk the broadphase: both find the same nearest hits.
TEST(Queries, RaysFindTheSameOnFewAndOnManyObjects) {
  for (int boxes : {3, 80}) {
    SCOPED_TRACE(boxes);
    World world;
    for (int i = 0; i < boxes; ++i) {
      // A row along X, every other one lifted out of the ray's way.
      SceneObject& box = MakeBox(world, "Box" + std::to_string(i), {2.0f + i, (i % 2) ? 2.0f : 0.0f, 0}, Vec3(0.5f),
                                 i % 3 == 0 ? 1.0f : 0.0f);
      box.SetLayer(kA);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < boxes; i += 2) expected.push_back("Box" + std::to_string(i));
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 1000, LayerMask::Of(kA))), expected);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({boxes + 5.0f, 0, 0}, {-1, 0, 0}, &hit, 1000, LayerMask::Of(kA)));
    EXPECT_EQ(hit.collider->sceneObject().name(), expected.back());
    EXPECT_NEAR(hit.distance, boxes + 5.0f - (2.0f + expected.size() * 2 - 2) - 0.25f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, &hit, 1000, LayerMask::Of(kB)));
  }
}

// A box is met where its faces are, exactly, up to its edges, by the direct
// test and by the broadphase walk alike; a ray that starts inside it does not
// meet it.
TEST(Queries, RaysMeetATurnedBoxAtItsFacesUpToItsEdges) {
  const float corner = std::sqrt(2.0f);  // the turned 2 x 2 square's corner on X and on Z
  const float face = std::sqrt(0.5f);
  struct Case {
    Vec3 from, direction;
    bool hits;
    float distance;
    Vec3 normal;
  } cases[] = {
      {{3, 0, 0.5f}, {-1, 0, 0}, true, 3 - (corner - 0.5f), {face, 0, face}},
      {{3, 0, 1.40f}, {-1, 0, 0}, true, 3 - (corner - 1.40f), {face, 0, face}},  // 14 mm from the edge
      {{3, 0, 1.43f}, {-1, 0, 0}, false, 0, {}},                                  // 16 mm past it
      {{0.3f, 3, 0.2f}, {0, -1, 0}, true, 2.5f, {0, 1, 0}},
      {{corner - 0.01f, 3, 0}, {0, -1, 0}, true, 2.5f, {0, 1, 0}},
      {{corner + 0.008f, 3, 0}, {0, -1, 0}, false, 0, {}},  // 8 mm past the upright edge
      {{0, 0, 0}, {1, 0, 0}, false, 0, {}},  // from inside
  };
  for (int fillers : {0, 80}) {
    World world;
    SceneObject& box = MakeBox(world, "Box", {0, 0, 0}, {2, 1, 2});
    box.transform().SetRotation(glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)));
    box.SetLayer(kA);
    for (int i = 0; i < fillers; ++i) MakeBox(world, "Filler", {float(i), 50, 0}, Vec3(0.5f)).SetLayer(kA);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << fillers << " fillers, from " << c.from.x << " " << c.from.y << " " << c.from.z);
      RaycastHit hit;
      ASSERT_EQ(Physics::Raycast(c.from, c.direction, &hit, 10, LayerMask::Of(kA)), c.hits);
      if (!c.hits) continue;
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
      EXPECT_NEAR(glm::distance(hit.point, c.from + c.direction * c.distance), 0.0f, 1e-4f);
      EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-4f);
    }
  }
}

TEST(Queries, SphereCastHitsWhatARayMisses) {
  World world;
  SceneObject& wall = MakeBox(world, "Wall", {0.8f, 0, 5}, {1, 1, 0.2f});
  wall.SetLayer(kB);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 10));
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, &hit, 10, LayerMask::Of(kB)));
  EXPECT_EQ(hit.collider.Get(), wall.GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 4.9f - std::sqrt(0.25f - 0.09f), 0.02f);  // the sphere grazes the edge at x = 0.3
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, &hit, 10, LayerMask::Of(kA)));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, &hit, 4.0f, LayerMask::Of(kB)));
  // Starting inside: a hit at distance 0, listed before the rest.
  SceneObject& post = MakeBox(world, "Post", {0, 0, 0}, Vec3(0.3f));
  post.SetLayer(kB);
  auto all = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, Physics::kUnlimited, LayerMask::Of(kB));
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Post", "Wall"}));
  EXPECT_EQ(all[0].distance, 0.0f);
}

TEST(Queries, OverlapsRespectLayersAndReturnCreationOrder) {
  Row row;
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->sceneObject().name());
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 0}, 1.6f)), (std::vector<std::string>{"Near", "Mid"}));
  EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 0}, 1.6f, LayerMask::Of(kB))), (std::vector<std::string>{"Mid"}));
  EXPECT_EQ(names(Physics::OverlapSphere({1, 0, 0}, 3.6f, LayerMask::Of(kA), QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"Near"}));
  EXPECT_EQ(names(Physics::OverlapSphere({1, 0, 0}, 3.6f, LayerMask::Of(kA), QueryTriggerInteraction::Collide)),
            (std::vector<std::string>{"Near", "Trigger"}));
  // A thin box along X reaches Near and Far only when it is not turned.
  const Vec3 half(2.6f, 0.05f, 0.05f);
  EXPECT_EQ(names(Physics::OverlapBox({4.5f, 0, 0}, half)), (std::vector<std::string>{"Near", "Mid", "Far"}));
  EXPECT_EQ(names(Physics::OverlapBox({4, 0, 0}, half, glm::angleAxis(glm::radians(90.0f), kVec3Up))),
            (std::vector<std::string>{"Mid"}));
}

TEST(Queries, SeeLayerAndPlacementChangesAtOnce) {
  Row row;
  row.near->SetLayer(kB);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, &hit, 100, LayerMask::Of(kA), QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Far");
  row.far->transform().SetPosition({0, 0, 3});  // moved by game code, no step in between
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, &hit, 100, LayerMask::Of(kA), QueryTriggerInteraction::Ignore));
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, LayerMask::Of(kA)));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

TEST(Queries, ChildCollidersOfOneBodyAreToldApart) {
  World world;
  Physics::SetGravity(Vec3(0.0f));
  SceneObject& enemy = world.Create("Enemy");
  auto& rb = enemy.AddComponent<Rigidbody>();
  SceneObject& body = world.Create("Torso", &enemy.transform());
  body.AddComponent<BoxCollider>();
  body.SetLayer(layers::kEnemyBody);
  SceneObject& head = world.Create("Head", &enemy.transform());
  head.transform().SetLocalPosition({0, 1, 0});
  head.AddComponent<SphereCollider>().SetRadius(0.3f);
  head.SetLayer(layers::kEnemyHead);
  enemy.transform().SetPosition({0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Head");
  EXPECT_EQ(hit.rigidbody.Get(), &rb);
  // At torso height the head mask sees nothing: the torso is filtered per collider.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, LayerMask::Of(layers::kEnemyHead)));
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, LayerMask::Of(layers::kEnemyBody)));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Torso");
  auto found = Physics::OverlapSphere({0, 1, 5}, 0.1f, LayerMask::Of(layers::kEnemyHead));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->sceneObject().name(), "Head");
  // Moved by game code: a query on either layer finds its part at the new
  // place, whichever layer is asked first.
  enemy.transform().SetPosition({0, 0, 8});
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit, 100, LayerMask::Of(layers::kEnemyHead)));
  EXPECT_NEAR(hit.distance, 7.7f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, LayerMask::Of(layers::kEnemyBody)));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

}  // namespace
}  // namespace platform::testing
