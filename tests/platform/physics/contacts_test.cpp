// Contact and trigger calls: sequences, data, receivers, and handlers that
// disable or destroy what they touch.
#include <gtest/gtest.h>

#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "tests/platform/physics/physics_test_util.h"

namespace platform::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(Contacts, BallOnFloorEntersOnceStaysAndExitsWhenLifted) {
  EventLog log;
  World world;
  SceneObject& floor = MakeFloor(world);
  Record(floor, log);
  SceneObject& ball = MakeSphere(world, "Ball", {0, 1.25f, 0}, 0.5f, 1.0f);
  Recorder& rec = Record(ball, log);
  world.Simulate(1.0f);
  EXPECT_EQ(log.Transitions(), (Lines{"Floor contact enter Ball", "Ball contact enter Floor"}));
  EXPECT_GT(log.Count("Ball contact stay Floor"), 10);
  // Data seen by the ball: pushed up by the floor, which it hit at about
  // sqrt(2·g·0.75) m/s.
  ASSERT_FALSE(rec.lastEnterPoints.empty());
  EXPECT_NEAR(rec.lastEnterPoints[0].normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(rec.lastEnterPoints[0].point.y, 0.0f, 0.05f);
  EXPECT_NEAR(rec.lastEnter.relativeVelocity.y, std::sqrt(2 * 9.81f * 0.75f), 0.25f);
  EXPECT_GT(rec.lastEnter.impulse.y, 0.0f);
  EXPECT_EQ(rec.lastEnter.rigidbody.Get(), nullptr);
  EXPECT_EQ(rec.lastEnter.collider.Get(), floor.GetComponent<Collider>());
  EXPECT_EQ(rec.lastEnter.thisCollider.Get(), ball.GetComponent<Collider>());

  ball.transform().SetPosition({0, 5, 0});
  world.Frame();
  world.Frame();
  const Lines t = log.Transitions();
  EXPECT_EQ(Lines(t.begin() + 2, t.end()), (Lines{"Floor contact exit Ball", "Ball contact exit Floor"}));
}

TEST(Contacts, CallsReachTheColliderObjectAndTheBodyObject) {
  EventLog log;
  World world;
  MakeFloor(world);
  SceneObject& body = world.Create("Body");
  body.transform().SetPosition({0, 1, 0});
  body.AddComponent<Rigidbody>();
  SceneObject& foot = world.Create("Foot", &body.transform());
  foot.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
  Record(body, log);
  Record(foot, log);
  world.Simulate(1.0f);
  EXPECT_EQ(log.Transitions(), (Lines{"Foot contact enter Floor", "Body contact enter Floor"}));
}

TEST(Contacts, TriggerReportsEnterAndExitOnceAsABallFallsThrough) {
  EventLog log;
  World world;
  SceneObject& zone = MakeBox(world, "Zone", {0, 5, 0}, {2, 1, 2});
  zone.GetComponent<Collider>()->SetTrigger(true);
  Record(zone, log);
  SceneObject& ball = MakeSphere(world, "Ball", {0, 7, 0}, 0.2f, 1.0f);
  Record(ball, log);
  world.Simulate(1.5f);
  EXPECT_EQ(log.Transitions(), (Lines{"Zone trigger enter Ball", "Ball trigger enter Zone", "Zone trigger exit Ball",
                                      "Ball trigger exit Zone"}));
  EXPECT_GT(log.Count("Zone trigger stay Ball"), 0);
  EXPECT_LT(ball.transform().position().y, 4.0f);  // no push back from a trigger
}

// A kinematic body pushed through a static wall and another kinematic body
// makes no contact with either (nothing can move them); as a trigger it
// still reports meeting them.
TEST(Contacts, KinematicBodiesMeetStaticAndKinematicSolidsOnlyAsTriggers) {
  for (const bool trigger : {false, true}) {
    SCOPED_TRACE(trigger);
    EventLog log;
    World world;
    SceneObject& wall = MakeBox(world, "Wall", {0, 1, 2}, {4, 2, 0.2f});
    SceneObject& post = MakeBox(world, "Post", {0, 1, 4}, {0.3f, 2, 0.3f}, 1.0f);
    post.GetComponent<Rigidbody>()->SetKinematic(true);
    SceneObject& sled = MakeBox(world, "Sled", {0, 1, 0}, Vec3(0.5f), 1.0f);
    sled.GetComponent<Rigidbody>()->SetKinematic(true);
    sled.GetComponent<Collider>()->SetTrigger(trigger);
    Record(sled, log);
    Record(wall, log);
    for (int i = 0; i < 60; ++i) {
      sled.GetComponent<Rigidbody>()->MovePosition({0, 1, 0.1f * static_cast<float>(i)});
      world.Frame(0.02f);  // one fixed step
    }
    EXPECT_EQ(log.Count("Sled contact enter Wall") + log.Count("Sled contact enter Post"), 0);
    EXPECT_EQ(log.Count("Sled trigger enter Wall"), trigger ? 1 : 0);
    EXPECT_EQ(log.Count("Sled trigger enter Post"), trigger ? 1 : 0);
    EXPECT_NEAR(sled.transform().position().z, 5.9f, 1e-4f);
  }
}

TEST(Contacts, DisablingAColliderEndsItsContactsAndEnablingStartsThemAgain) {
  EventLog log;
  World world;
  Record(MakeFloor(world), log);
  SceneObject& box = MakeBox(world, "Box", {0, 0.5f, 0}, Vec3(1.0f), 1.0f);
  world.Simulate(0.5f);
  box.GetComponent<Collider>()->SetEnabled(false);
  EXPECT_EQ(log.Transitions(), (Lines{"Floor contact enter Box", "Floor contact exit Box"}));
  box.transform().SetPosition({0, 0.5f, 0});
  box.GetComponent<Collider>()->SetEnabled(true);
  world.Simulate(0.2f);
  EXPECT_EQ(log.Transitions().size(), 3u);
  EXPECT_EQ(log.Transitions().back(), "Floor contact enter Box");
}

// Destroys an object at its first contact: itself, or what it touched.
class Breaker : public Component {
 public:
  bool destroyOther = false;
  int* enters = nullptr;  // outside: the breaker may go with the ball
  void OnContactEnter(const Contact& c) override {
    ++*enters;
    Destroy(destroyOther ? c.otherObject() : &sceneObject());
  }
};

TEST(Contacts, ObjectDestroyedInAHandlerLeavesNoDanglingContact) {
  for (bool destroyOther : {false, true}) {
    EventLog log;
    World world;
    SceneObject& floor = MakeFloor(world);
    Record(floor, log);
    SceneObject& ball = MakeSphere(world, "Ball", {0, 1, 0}, 0.5f, 1.0f);
    Ref<SceneObject> ballRef = ball;
    Record(ball, log);
    // The breaker sits on the ball or on the floor; either way the ball goes.
    Breaker& breaker = (destroyOther ? floor : ball).AddComponent<Breaker>();
    breaker.destroyOther = destroyOther;
    int enters = 0;
    breaker.enters = &enters;
    world.Simulate(1.0f);
    EXPECT_FALSE(ballRef);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(log.Count("Floor contact enter Ball"), 1);
    EXPECT_EQ(log.Count("Floor contact exit Ball"), 1);
    EXPECT_EQ(log.Count("Floor contact stay Ball"), 0);
  }
}

TEST(Contacts, LayerMatrixAndRunTimeLayerChanges) {
  EventLog log;
  World world;
  Physics::IgnoreLayerCollision(layers::kDissolved, layers::kFloor);
  SceneObject& floor = MakeFloor(world);
  floor.SetLayer(layers::kFloor);
  SceneObject& ball = MakeSphere(world, "Ball", {0, 0.5f, 0}, 0.5f, 1.0f);
  Record(ball, log);
  world.Simulate(0.5f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  // Dissolved: it falls through the floor and the contact ends.
  ball.SetLayer(layers::kDissolved);
  world.Simulate(0.5f);
  EXPECT_LT(ball.transform().position().y, -0.5f);
  EXPECT_EQ(log.Transitions(), (Lines{"Ball contact enter Floor", "Ball contact exit Floor"}));
}

// A body of two colliders, a ball at the foot and a small box 1.5 m above
// it, resting on the floor; some of its colliders are set never to collide
// with the floor, before the start or once the contact began (and perhaps
// set back in the same frame).
TEST(Contacts, IgnoredColliderPairs) {
  struct Case {
    const char* name;
    bool foot, hat;     ///< which colliders ignore the floor
    bool afterContact;  ///< set once the ball rests on the floor
    bool undo;          ///< set back in the same frame
    float restY;        ///< where the body ends (its origin)
    Lines transitions;
  } cases[] = {
      {"every pair, from the start: falls through", true, true, false, false, -100.0f, {}},
      {"one compound child: rests on the other", true, false, false, false, -1.4f, {"Hat contact enter Floor"}},
      {"once in contact: the contact ends", true, false, true, false, -1.4f,
       {"Foot contact enter Floor", "Foot contact exit Floor", "Hat contact enter Floor"}},
      {"every pair once in contact", true, true, true, false, -100.0f,
       {"Foot contact enter Floor", "Foot contact exit Floor"}},
      {"set back in the same frame: nothing changes", true, true, true, true, 0.5f, {"Foot contact enter Floor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventLog log;
    World world;
    Collider& floor = *MakeFloor(world).GetComponent<Collider>();
    SceneObject& body = world.Create("Body");
    body.transform().SetPosition({0, 0.5f, 0});
    body.AddComponent<Rigidbody>().SetConstraints(kFreezeRotation);
    SceneObject& foot = world.Create("Foot", &body.transform());
    auto& footCollider = foot.AddComponent<SphereCollider>();
    footCollider.SetRadius(0.5f);
    SceneObject& hat = MakeBox(world, "Hat", {0, 2.0f, 0}, Vec3(0.2f));
    hat.transform().SetParent(&body.transform(), true);
    Record(foot, log);
    Record(hat, log);
    auto set = [&](bool ignore) {
      if (c.foot) Physics::IgnoreCollision(footCollider, floor, ignore);
      if (c.hat) Physics::IgnoreCollision(*hat.GetComponent<Collider>(), floor, ignore);
    };
    if (!c.afterContact) set(true);
    world.Simulate(0.5f);
    if (c.afterContact) {
      EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
      set(true);
      EXPECT_TRUE(Physics::GetIgnoreCollision(floor, footCollider));
      if (c.undo) set(false);
    }
    EXPECT_EQ(Physics::GetIgnoreCollision(floor, footCollider), c.foot && !c.undo);
    EXPECT_EQ(Physics::GetIgnoreCollision(footCollider, floor), c.foot && !c.undo);
    world.Simulate(2.0f);
    if (c.restY < -50.0f) {
      EXPECT_LT(body.transform().position().y, -5.0f);
    } else {
      EXPECT_NEAR(body.transform().position().y, c.restY, 0.05f);
    }
    EXPECT_EQ(log.Transitions(), c.transitions);
  }
}

// A destroyed collider takes its ignored pairs with it: the other side
// collides with newcomers as before and goes later without trouble.
TEST(Contacts, DestroyedColliderLeavesNoIgnoredPairBehind) {
  World world;
  SceneObject& floorObject = MakeFloor(world);
  Collider& floor = *floorObject.GetComponent<Collider>();
  SceneObject& first = MakeSphere(world, "First", {0, 3, 0}, 0.5f, 1.0f);
  Physics::IgnoreCollision(*first.GetComponent<Collider>(), floor);
  world.Simulate(0.2f);
  Destroy(&first);
  world.Frame();
  SceneObject& second = MakeSphere(world, "Second", {0, 1, 0}, 0.5f, 1.0f);
  world.Simulate(1.0f);
  EXPECT_FALSE(Physics::GetIgnoreCollision(*second.GetComponent<Collider>(), floor));
  EXPECT_NEAR(second.transform().position().y, 0.5f, 0.02f);
  Destroy(&floorObject);
  world.Simulate(0.5f);
  EXPECT_LT(second.transform().position().y, 0.0f);
}

}  // namespace
}  // namespace platform::testing
