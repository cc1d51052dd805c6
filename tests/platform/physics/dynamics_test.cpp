// Bodies under gravity, forces, drag, constraints, kinematic moves, fast
// bodies, the transform link and repeatability.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/physics.h"
#include "platform/time/time.h"
#include "tests/platform/physics/physics_test_util.h"

namespace platform::testing {
namespace {

constexpr float kStep = 0.02f;  // the default fixed step

TEST(Dynamics, FreeFallForOneSecond) {
  World world;
  SceneObject& ball = MakeSphere(world, "Ball", {0, 100, 0}, 0.5f, 1.0f);
  world.Simulate(1.0f);
  // 50 steps of semi-implicit Euler: v = −g·t, y = y0 − g·dt²·n(n+1)/2.
  auto& rb = *ball.GetComponent<Rigidbody>();
  EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(ball.transform().position().y, 100.0f - 9.81f * kStep * kStep * 1275.0f, 1e-3f);
  EXPECT_FLOAT_EQ(ball.transform().position().x, 0.0f);
}

TEST(Dynamics, ForceModesChangeVelocityByTheirRules) {
  struct Case {
    ForceMode mode;
    float amount;
    float expected;  // m/s after one step, mass 2 kg
  } cases[] = {
      {ForceMode::Impulse, 10.0f, 5.0f},            // J/m
      {ForceMode::VelocityChange, 10.0f, 10.0f},    // mass ignored
      {ForceMode::Force, 100.0f, 100.0f / 2 * kStep},  // F/m·dt
      {ForceMode::Acceleration, 50.0f, 50.0f * kStep},  // a·dt, mass ignored
  };
  for (const Case& c : cases) {
    World world;
    Physics::SetGravity(Vec3(0.0f));
    SceneObject& box = MakeBox(world, "Box", {0, 0, 0}, Vec3(1.0f), 2.0f);
    world.Frame(kStep);  // in the world
    auto& rb = *box.GetComponent<Rigidbody>();
    rb.AddForce({c.amount, 0, 0}, c.mode);
    world.Frame(kStep);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    world.Frame(kStep);  // a force lasts one step only
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST(Dynamics, ExplosionFallsOffLinearlyAndStopsAtTheRadius) {
  struct Case {
    Vec3 body;
    float radius, upwards;
    Vec3 expected;  // velocity change of a 10 kg body, explosion of 20 at the origin
  } cases[] = {
      {{2, 0, 0}, 8, 0, {20 * 0.75f, 0, 0}},                       // a quarter of the way out
      {{0, 0, -4}, 8, 0, {0, 0, -10}},                              // half way
      {{8.01f, 0, 0}, 8, 0, {0, 0, 0}},                             // just beyond the radius
      {{2, 0, 0}, 0, 0, {20, 0, 0}},                                // no radius: no falloff
      {{2, 0, 0}, 8, 2, {15 * 0.70710678f, 15 * 0.70710678f, 0}},  // point lowered by 2
  };
  for (const Case& c : cases) {
    World world;
    Physics::SetGravity(Vec3(0.0f));
    SceneObject& box = MakeBox(world, "Box", c.body, Vec3(0.5f), 10.0f);
    world.Frame(kStep);
    auto& rb = *box.GetComponent<Rigidbody>();
    rb.AddExplosionForce(20, {0, 0, 0}, c.radius, c.upwards, ForceMode::VelocityChange);
    const Vec3 v = rb.velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
  }
}

TEST(Dynamics, DragSlowsByOneOverOnePlusDragDt) {
  World world;
  Physics::SetGravity(Vec3(0.0f));
  SceneObject& box = MakeBox(world, "Box", {0, 0, 0}, Vec3(1.0f), 1.0f);
  auto& body = *box.GetComponent<Rigidbody>();
  body.SetDrag(1.0f);
  world.Frame(kStep);
  body.SetVelocity({10, 0, 0});
  world.Simulate(1.0f);  // 50 steps
  EXPECT_NEAR(body.velocity().x, 10.0f / std::pow(1.02f, 50.0f), 1e-3f);
}

TEST(Dynamics, FrozenRotationStaysFrozenUnderTorque) {
  World world;
  Physics::SetGravity(Vec3(0.0f));
  SceneObject& box = MakeBox(world, "Box", {0, 0, 0}, Vec3(1.0f), 1.0f);
  auto& rb = *box.GetComponent<Rigidbody>();
  rb.SetConstraints(kFreezeRotation | kFreezePositionY);
  for (int i = 0; i < 50; ++i) {
    rb.AddTorque({5, 3, -2});
    rb.AddForce({1, 1, 0});
    world.Frame(kStep);
  }
  EXPECT_EQ(rb.angularVelocity(), Vec3(0.0f));
  EXPECT_FLOAT_EQ(std::abs(glm::dot(box.transform().rotation(), QuatIdentity())), 1.0f);
  EXPECT_EQ(box.transform().position().y, 0.0f);
  EXPECT_GT(box.transform().position().x, 0.4f);
}

// Moves its kinematic body along +X at a fixed speed, in the physics step.
class Pusher : public Component {
 public:
  float speed = 2.0f;
  void OnPhysicsStep() override {
    auto* rb = GetComponent<Rigidbody>();
    rb->MovePosition(rb->position() + Vec3(speed * Time::deltaTime(), 0, 0));
  }
};

TEST(Dynamics, KinematicMovedByPositionPushesADynamicBody) {
  World world;
  MakeFloor(world);
  SceneObject& pusher = MakeBox(world, "Pusher", {-2, 0.5f, 0}, Vec3(1.0f), 1.0f);
  pusher.GetComponent<Rigidbody>()->SetKinematic(true);
  pusher.AddComponent<Pusher>();
  SceneObject& crate = MakeBox(world, "Crate", {0, 0.5f, 0}, Vec3(1.0f), 1.0f);
  world.Simulate(2.0f);
  // The pusher covered 4 m; the crate was shoved ahead of it.
  EXPECT_NEAR(pusher.transform().position().x, 2.0f, 0.05f);
  EXPECT_NEAR(pusher.GetComponent<Rigidbody>()->velocity().x, 2.0f, 1e-3f);
  EXPECT_GT(crate.transform().position().x, 2.9f);
}

TEST(Dynamics, ContinuousDetectionStopsAThinKnifeAtAThinWall) {
  struct Case {
    CollisionDetectionMode mode;
    bool stopped;
  } cases[] = {
      {CollisionDetectionMode::Continuous, true},
      {CollisionDetectionMode::Discrete, false},  // the setting makes the difference
  };
  for (const Case& c : cases) {
    World world;
    Physics::SetGravity(Vec3(0.0f));
    MakeBox(world, "Wall", {0, 0, 3}, {2, 2, 0.05f});
    SceneObject& knife = MakeBox(world, "Knife", {0, 0, 0}, {0.02f, 0.02f, 0.1f}, 0.1f);
    auto& rb = *knife.GetComponent<Rigidbody>();
    rb.SetCollisionDetectionMode(c.mode);
    world.Frame(kStep);
    rb.SetVelocity({0, 0, 60});
    world.Simulate(0.3f);
    EXPECT_EQ(knife.transform().position().z < 3.0f, c.stopped) << knife.transform().position().z;
  }
}

TEST(Dynamics, TransformMovesTheBodyAndTheStepMovesTheTransform) {
  World world;
  Physics::SetGravity(Vec3(0.0f));
  SceneObject& root = world.Create("Root");
  root.transform().SetPosition({1, 0, 0});
  SceneObject& child = MakeBox(world, "Child", {0, 0, 0}, Vec3(1.0f), 1.0f);
  child.transform().SetParent(&root.transform(), false);
  child.transform().SetLocalPosition({0, 2, 0});
  auto& rb = *child.GetComponent<Rigidbody>();
  world.Frame(kStep);
  EXPECT_EQ(rb.position(), Vec3(1, 2, 0));
  rb.SetVelocity({0, 0, 1});
  world.Simulate(1.0f);
  EXPECT_NEAR(child.transform().position().z, 1.0f, 1e-4f);
  // Game code teleports the parent: the body follows, keeping its velocity.
  root.transform().SetPosition({10, 0, 0});
  world.Frame(kStep);
  EXPECT_NEAR(rb.position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-5f);
  EXPECT_NEAR(child.transform().position().z, 1.0f + kStep, 1e-4f);
}

TEST(Dynamics, CompoundBodyHasItsCentreOfMassBetweenItsColliders) {
  World world;
  Physics::SetGravity(Vec3(0.0f));
  SceneObject& body = MakeBox(world, "Body", {0, 0, 0}, Vec3(1.0f), 2.0f);
  SceneObject& part = world.Create("Part", &body.transform());
  part.transform().SetLocalPosition({2, 0, 0});
  part.AddComponent<BoxCollider>();  // same volume as the body's own box
  world.Frame(kStep);
  auto& rb = *body.GetComponent<Rigidbody>();
  EXPECT_NEAR(rb.centerOfMass().x, 1.0f, 1e-5f);
  // A push through the centre of mass does not turn it.
  rb.AddForceAtPosition({0, 10, 0}, {1, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-5f);
  rb.AddForceAtPosition({0, 10, 0}, {3, 0, 0}, ForceMode::Impulse);
  EXPECT_GT(rb.angularVelocity().z, 0.1f);
}

// A body whose one collider is turned against it carries that turn in its
// own frame: the pose reads back as set, the shape is where it is drawn,
// and the inertia is the box's own, turned (off-diagonal terms included).
TEST(Dynamics, BodyOfOneTurnedColliderKeepsPoseShapeAndInertia) {
  World world;
  Physics::SetGravity(Vec3(0.0f));
  const Quat turn = AngleAxis(30.0f, {0, 1, 0}) * AngleAxis(20.0f, {1, 0, 0});
  SceneObject& body = MakeTurnedBody(world, "Body", {1, 2, 3}, AngleAxis(40.0f, {0, 0, 1}), turn);
  auto& rb = *body.GetComponent<Rigidbody>();
  const Collider* box = body.transform().GetChild(0).sceneObject().GetComponent<Collider>();
  struct Pose {
    Vec3 position;
    Quat rotation;
  } poses[] = {{{1, 2, 3}, AngleAxis(40.0f, {0, 0, 1})}, {{-4, 1, 0.5f}, AngleAxis(-75.0f, glm::normalize(Vec3(1, 2, 0)))}};
  for (const Pose& pose : poses) {
    body.transform().SetPositionAndRotation(pose.position, pose.rotation);
    world.Frame(kStep);
    world.Frame(kStep);
    EXPECT_LT(glm::distance(body.transform().position(), pose.position), 1e-5f);
    EXPECT_GT(std::abs(glm::dot(body.transform().rotation(), pose.rotation)), 1.0f - 1e-6f);
    EXPECT_LT(glm::distance(rb.position(), pose.position), 1e-5f);
    EXPECT_GT(std::abs(glm::dot(rb.rotation(), pose.rotation)), 1.0f - 1e-6f);
    // Inside along the box's turned long axis, outside along its short one.
    const Transform& t = body.transform();
    const Vec3 centre(0.3f, 0, 0);
    auto hits = [&](const Vec3& local) {
      const auto found = Physics::OverlapSphere(t.TransformPoint(centre + turn * local), 0.02f);
      return std::find(found.begin(), found.end(), box) != found.end();
    };
    EXPECT_TRUE(hits({0.95f, 0, 0}));
    EXPECT_TRUE(hits({0, 0, 0.45f}));
    EXPECT_FALSE(hits({0, 0, 0.6f}));
    EXPECT_FALSE(hits({0, 0.4f, 0}));
  }
  // An angular impulse L turns it at I⁻¹·L with I the box's own inertia
  // (m/12 of the squared edges) in its world axes.
  const float m = 2.0f;
  const Vec3 diag(m / 12 * (0.25f + 1.0f), m / 12 * (4.0f + 1.0f), m / 12 * (4.0f + 0.25f));
  const Mat3 axes = glm::mat3_cast(body.transform().rotation() * turn);
  const Mat3 inertia = axes * Mat3(Vec3(diag.x, 0, 0), Vec3(0, diag.y, 0), Vec3(0, 0, diag.z)) * glm::transpose(axes);
  const Vec3 impulse(0.3f, -0.2f, 0.5f);
  rb.AddTorque(impulse, ForceMode::Impulse);
  const Vec3 expected = glm::inverse(inertia) * impulse;
  EXPECT_LT(glm::distance(rb.angularVelocity(), expected), 1e-3f * glm::length(expected))
      << rb.angularVelocity().x << " " << rb.angularVelocity().y << " " << rb.angularVelocity().z;
}

TEST(Dynamics, BodyRemovedAndAddedAtRunTime) {
  World world;
  SceneObject& plank = MakeBox(world, "Plank", {0, 5, 0}, {4, 0.2f, 4}, 1.0f);
  plank.GetComponent<Rigidbody>()->SetUseGravity(false);
  world.Frame();
  // Without its body the plank is static: a ball lands on it.
  Destroy(plank.GetComponent<Rigidbody>());
  SceneObject& ball = MakeSphere(world, "Ball", {0, 6, 0}, 0.25f, 1.0f);
  world.Simulate(2.0f);
  EXPECT_NEAR(ball.transform().position().y, 5.1f + 0.25f, 0.05f);
  EXPECT_EQ(plank.GetComponent<Collider>()->attachedRigidbody(), nullptr);
  // A new body makes it fall again, ball and all.
  auto& rb = plank.AddComponent<Rigidbody>();
  world.Simulate(0.5f);
  EXPECT_EQ(plank.GetComponent<Collider>()->attachedRigidbody(), &rb);
  EXPECT_LT(plank.transform().position().y, 4.0f);
  EXPECT_LT(ball.transform().position().y, 5.0f);
}

TEST(Dynamics, RestingBodyFallsAsleepAndWakesWhenPushed) {
  World world;
  MakeFloor(world);
  SceneObject& box = MakeBox(world, "Box", {0, 0.5f, 0}, Vec3(1.0f), 1.0f);
  auto& rb = *box.GetComponent<Rigidbody>();
  world.Simulate(4.0f);
  EXPECT_TRUE(rb.IsSleeping());
  rb.AddForce({0, 3, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(rb.IsSleeping());
  world.Frame(kStep);
  EXPECT_GT(box.transform().position().y, 0.52f);
}

// A box asleep on a shelf falls once the shelf goes, however it goes: the
// shelf's collider switched off, its object switched off, or the shelf a
// body (asleep too) that is destroyed.
TEST(Dynamics, SleepingBodyFallsWhenWhatHoldsItGoes) {
  enum class Gone { ColliderOff, ObjectOff, BodyDestroyed };
  for (const Gone gone : {Gone::ColliderOff, Gone::ObjectOff, Gone::BodyDestroyed}) {
    SCOPED_TRACE(static_cast<int>(gone));
    World world;
    MakeFloor(world);
    const bool shelfIsBody = gone == Gone::BodyDestroyed;
    SceneObject& shelf = MakeBox(world, "Shelf", {0, 1.75f, 0}, {2.0f, 0.5f, 2.0f});
    if (shelfIsBody) {
      // A heavy slab on legs it cannot fall from: it sleeps as the box does.
      shelf.AddComponent<Rigidbody>().SetMass(50.0f);
      MakeBox(world, "Legs", {0, 0.75f, 0}, {1.8f, 1.5f, 1.8f});
    }
    SceneObject& box = MakeBox(world, "Box", {0, 2.5f, 0}, Vec3(0.5f), 1.0f);
    auto& rb = *box.GetComponent<Rigidbody>();
    world.Simulate(4.0f);
    ASSERT_TRUE(rb.IsSleeping());
    switch (gone) {
      case Gone::ColliderOff: shelf.GetComponent<Collider>()->SetEnabled(false); break;
      case Gone::ObjectOff: shelf.SetActive(false); break;
      case Gone::BodyDestroyed: DestroyNow(&shelf); break;
    }
    world.Simulate(0.5f);
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_LT(box.transform().position().y, 2.0f);
  }
}

// A pile of boxes and balls that knock into each other for two seconds.
std::vector<Vec3> RunPile() {
  World world;
  MakeFloor(world);
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 12; ++i) {
    const Vec3 p(0.3f * (i % 3), 0.6f + 1.1f * i, 0.2f * (i % 2));
    objects.push_back(i % 2 ? &MakeSphere(world, "S", p, 0.4f, 1.0f + i) : &MakeBox(world, "B", p, Vec3(0.8f), 1.0f));
  }
  objects[3]->GetComponent<Rigidbody>()->AddTorque({0, 0, 30}, ForceMode::Impulse);
  world.Simulate(2.0f);
  std::vector<Vec3> out;
  for (SceneObject* o : objects) out.push_back(o->transform().position());
  return out;
}

TEST(Dynamics, SameSceneSameInputsGivesTheSamePositionsBitForBit) {
  const std::vector<Vec3> first = RunPile();
  const std::vector<Vec3> second = RunPile();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
  EXPECT_NE(first[5], first[6]);  // something actually happened
}

}  // namespace
}  // namespace platform::testing
