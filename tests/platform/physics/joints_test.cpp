// Hinges and limb joints: anchors held, limits kept, breaking and removal.
#include <gtest/gtest.h>

#include "platform/physics/hinge_joint.h"
#include "platform/physics/limb_joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "tests/platform/physics/physics_test_util.h"

namespace platform::testing {
namespace {

// A 1 m bar, hinged at its top end to the world at (0, 5, 0), tilted 60°.
SceneObject& Pendulum(World& world, HingeJoint** hingeOut) {
  SceneObject& bar = MakeBox(world, "Bar", {0, 4.5f, 0}, {0.1f, 1.0f, 0.1f}, 1.0f);
  bar.transform().RotateAround({0, 5, 0}, {0, 0, 1}, 60.0f);
  auto& hinge = bar.AddComponent<HingeJoint>();
  hinge.SetAnchor({0, 0.5f, 0});
  hinge.SetAxis({0, 0, 1});
  if (hingeOut) *hingeOut = &hinge;
  return bar;
}

TEST(Joints, WorldHingeKeepsItsAnchorWhileTheBarSwings) {
  World world;
  HingeJoint* hinge = nullptr;
  SceneObject& bar = Pendulum(world, &hinge);
  const float startX = bar.transform().position().x;
  float lowest = 10.0f;
  for (int i = 0; i < 120; ++i) {
    world.Frame();
    EXPECT_LT(glm::distance(hinge->worldAnchor(), Vec3(0, 5, 0)), 0.01f) << i;
    lowest = std::min(lowest, bar.transform().position().y);
    // It turns about Z only.
    EXPECT_NEAR(bar.transform().position().z, 0.0f, 1e-3f);
  }
  EXPECT_LT(lowest, 4.55f);           // swung through the bottom
  EXPECT_GT(std::abs(startX), 0.4f);  // it started out to the side
}

// A body whose one collider is turned against it, as either side of a hinge:
// the anchor stays put while the other side hangs from it.
TEST(Joints, HingeHoldsABodyOfOneTurnedCollider) {
  for (bool turnedIsConnected : {false, true}) {
    SCOPED_TRACE(turnedIsConnected ? "turned body connected" : "turned body jointed");
    World world;
    const Quat turn = AngleAxis(35.0f, {0, 1, 0}) * AngleAxis(50.0f, {0, 0, 1});
    SceneObject& turned = MakeTurnedBody(world, "Turned", {0, 5, 0}, AngleAxis(20.0f, {1, 0, 0}), turn);
    SceneObject* hingeOn = &turned;
    if (turnedIsConnected) {
      // Held still; a plain bar hangs from its far end.
      turned.GetComponent<Rigidbody>()->SetKinematic(true);
      hingeOn = &MakeBox(world, "Bar", {1.2f, 4.5f, 0}, {0.1f, 1.0f, 0.1f}, 1.0f);
      hingeOn->transform().RotateAround({1.2f, 5, 0}, {0, 0, 1}, 40.0f);
    }
    auto& hinge = hingeOn->AddComponent<HingeJoint>();
    if (turnedIsConnected) {
      hinge.SetConnectedBody(turned.GetComponent<Rigidbody>());
      hinge.SetAnchor({0, 0.5f, 0});
    } else {
      hinge.SetAnchor({-0.7f, 0, 0});
    }
    hinge.SetAxis({0, 0, 1});
    const Vec3 anchor = hinge.worldAnchor();
    float travelled = 0.0f;
    const Vec3 start = hingeOn->transform().position();
    for (int i = 0; i < 90; ++i) {
      world.Frame();
      EXPECT_LT(glm::distance(hinge.worldAnchor(), anchor), 0.02f) << i;
      travelled = std::max(travelled, glm::distance(hingeOn->transform().position(), start));
    }
    EXPECT_GT(travelled, 0.2f);  // it swung
  }
}

TEST(Joints, HingeBetweenBodiesKeepsItsLimits) {
  World world;
  SceneObject& frame = MakeBox(world, "Frame", {0, 5, 0}, Vec3(0.2f), 1.0f);
  frame.GetComponent<Rigidbody>()->SetKinematic(true);
  SceneObject& door = MakeBox(world, "Door", {0.5f, 5, 0}, {1.0f, 0.2f, 0.2f}, 1.0f);
  auto& hinge = door.AddComponent<HingeJoint>();
  hinge.SetConnectedBody(frame.GetComponent<Rigidbody>());
  hinge.SetAnchor({-0.5f, 0, 0});
  hinge.SetAxis({0, 0, 1});
  hinge.SetLimits(-30, 10);
  world.Simulate(2.0f);
  // Gravity turns it down (negative about Z) until the limit holds it.
  EXPECT_NEAR(hinge.angle(), -30.0f, 3.0f);
  const Vec3 tip = door.transform().TransformPoint({0.5f, 0, 0});
  EXPECT_NEAR(tip.y, 5.0f - std::sin(glm::radians(30.0f)), 0.06f);
}

TEST(Joints, LimbJointHoldsTwoBodiesTogetherUntilRemoved) {
  World world;
  SceneObject& upper = MakeBox(world, "Upper", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, 1.0f);
  upper.GetComponent<Rigidbody>()->SetKinematic(true);
  SceneObject& lower = world.Create("Lower");
  lower.transform().SetPosition({0, 4.5f, 0});
  auto& capsule = lower.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.1f);
  capsule.SetHeight(0.8f);
  lower.AddComponent<Rigidbody>();
  auto& joint = lower.AddComponent<LimbJoint>();
  joint.SetConnectedBody(upper.GetComponent<Rigidbody>());
  joint.SetAnchor({0, 0.5f, 0});
  joint.SetAxis({0, -1, 0});
  joint.SetSwingAxis({1, 0, 0});
  joint.SetLimits(20, 20, 10);
  lower.GetComponent<Rigidbody>()->AddForce({3, 0, 2}, ForceMode::VelocityChange);
  world.Simulate(2.0f);
  EXPECT_LT(glm::distance(joint.worldAnchor(), Vec3(0, 5, 0)), 0.02f);
  // The swing cone keeps the limb within about 20° of hanging straight down.
  const Vec3 down = glm::normalize(lower.transform().position() - joint.worldAnchor());
  EXPECT_GT(-down.y, std::cos(glm::radians(25.0f)));
  Destroy(&joint);
  world.Simulate(1.0f);
  EXPECT_LT(lower.transform().position().y, 1.0f);
}

TEST(Joints, BreakForceDecidesWhetherAHangingWeightStays) {
  struct Case {
    float breakForce;
    bool holds;
  } cases[] = {{50.0f, false}, {200.0f, true}};  // the weight pulls 98 N
  for (const Case& c : cases) {
    World world;
    SceneObject& weight = MakeSphere(world, "Weight", {0, 4, 0}, 0.2f, 10.0f);
    auto& hinge = weight.AddComponent<HingeJoint>();
    hinge.SetAnchor({0, 1, 0});
    hinge.SetAxis({1, 0, 0});
    hinge.SetBreakForce(c.breakForce);
    Ref<HingeJoint> ref = hinge;
    world.Simulate(1.0f);
    EXPECT_EQ(static_cast<bool>(ref), c.holds) << c.breakForce;
    EXPECT_EQ(weight.transform().position().y > 3.9f, c.holds) << c.breakForce;
  }
}

TEST(Joints, JointWithoutABodyWaitsForOne) {
  World world;
  SceneObject& post = MakeBox(world, "Post", {0, 3, 0}, Vec3(0.2f));
  auto& hinge = post.AddComponent<HingeJoint>();
  hinge.SetAnchor({0, 1, 0});
  world.Simulate(0.2f);
  post.AddComponent<Rigidbody>();
  world.Simulate(1.0f);
  EXPECT_LT(glm::distance(hinge.worldAnchor(), Vec3(0, 4, 0)), 0.01f);
}

// A new body builds its own joints and leaves the others' constraints as
// they were: each old constraint is tagged in Bullet, and a rebuilt one would
// come back untagged.
TEST(Joints, NewBodyBuildsOnlyItsOwnJoints) {
  World world;
  Pendulum(world, nullptr);
  SceneObject& upper = MakeBox(world, "Upper", {3, 4.5f, 0}, {0.1f, 1.0f, 0.1f}, 1.0f);
  SceneObject& lower = MakeBox(world, "Lower", {3, 3.5f, 0}, {0.1f, 1.0f, 0.1f}, 1.0f);
  upper.AddComponent<HingeJoint>().SetAnchor({0, 0.5f, 0});
  lower.AddComponent<LimbJoint>().SetConnectedBody(upper.GetComponent<Rigidbody>());
  world.Simulate(0.1f);
  btDiscreteDynamicsWorld& bt = detail::PhysicsWorld::Get().bt();
  ASSERT_EQ(bt.getNumConstraints(), 3);
  for (int i = 0; i < 3; ++i) bt.getConstraint(i)->setUserConstraintId(100 + i);

  // A body whose joint is tied to an existing body, and one without joints.
  SceneObject& arm = MakeBox(world, "Arm", {3, 2.5f, 0}, {0.1f, 1.0f, 0.1f});
  arm.AddComponent<LimbJoint>().SetConnectedBody(lower.GetComponent<Rigidbody>());
  arm.AddComponent<Rigidbody>();
  MakeBox(world, "Loose", {-3, 1, 0}, Vec3(0.5f), 1.0f);
  world.Simulate(0.1f);

  ASSERT_EQ(bt.getNumConstraints(), 4);
  int untouched = 0, fresh = 0;
  for (int i = 0; i < 4; ++i) {
    const int id = bt.getConstraint(i)->getUserConstraintId();
    if (id >= 100) ++untouched;
    else ++fresh;
  }
  EXPECT_EQ(untouched, 3);
  EXPECT_EQ(fresh, 1);
}

// Taking a body out lets go of the joints on or to it only: the others keep
// their tagged constraints, and a jointed pair resting on the floor sleeps on.
TEST(Joints, RemovedBodyReleasesOnlyItsOwnJoints) {
  World world;
  MakeFloor(world);
  Pendulum(world, nullptr);
  SceneObject& upper = MakeBox(world, "Upper", {3, 4.5f, 0}, {0.1f, 1.0f, 0.1f}, 1.0f);
  SceneObject& lower = MakeBox(world, "Lower", {3, 3.5f, 0}, {0.1f, 1.0f, 0.1f}, 1.0f);
  upper.AddComponent<HingeJoint>().SetAnchor({0, 0.5f, 0});
  lower.AddComponent<LimbJoint>().SetConnectedBody(upper.GetComponent<Rigidbody>());
  SceneObject& left = MakeBox(world, "Left", {-3, 0.25f, 0}, Vec3(0.5f), 1.0f);
  SceneObject& right = MakeBox(world, "Right", {-2.5f, 0.25f, 0}, Vec3(0.5f), 1.0f);
  right.AddComponent<LimbJoint>().SetConnectedBody(left.GetComponent<Rigidbody>());
  SceneObject& loose = MakeBox(world, "Loose", {6, 0.25f, 0}, Vec3(0.5f), 1.0f);
  world.Simulate(4.0f);
  btDiscreteDynamicsWorld& bt = detail::PhysicsWorld::Get().bt();
  ASSERT_EQ(bt.getNumConstraints(), 4);
  ASSERT_TRUE(left.GetComponent<Rigidbody>()->IsSleeping());
  for (int i = 0; i < 4; ++i) bt.getConstraint(i)->setUserConstraintId(100 + i);

  struct Case {
    SceneObject* removed;
    int constraintsLeft;
  };
  const Case cases[] = {{&loose, 4}, {&lower, 3}};  // no joints; the end of the chain
  for (const Case& c : cases) {
    c.removed->GetComponent<Rigidbody>()->SetEnabled(false);
    world.Simulate(0.1f);
    ASSERT_EQ(bt.getNumConstraints(), c.constraintsLeft) << c.removed->name();
    for (int i = 0; i < c.constraintsLeft; ++i)
      EXPECT_GE(bt.getConstraint(i)->getUserConstraintId(), 100) << c.removed->name();
    EXPECT_TRUE(left.GetComponent<Rigidbody>()->IsSleeping()) << c.removed->name();
    EXPECT_TRUE(right.GetComponent<Rigidbody>()->IsSleeping()) << c.removed->name();
  }
}

}  // namespace
}  // namespace platform::testing
