// The animator's state machine, as game code drives it: parameters in,
// states and poses out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/animation/animation_components.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/math/functions.h"
#include "tests/support/world.h"

namespace platform {
namespace {

// Each state holds the arm at its own x (A 1, B 2, C 3); "Slide" moves it
// from 0 to 1 over its one second; "Turn" yaws it 90 degrees.
constexpr const char* kController = R"({
  "parameters": [ {"trigger": "go"}, {"trigger": "any"}, {"trigger": "other"},
                  {"int": "Movement", "default": 0}, {"float": "mul", "default": 1}, {"bool": "armed"} ],
  "states": [
    {"name": "A", "clip": {"length": 1, "curves": {"Arm": {"position": [[0, [1, 0, 0]]]}}}},
    {"name": "B", "clip": {"length": 1, "curves": {"Arm": {"position": [[0, [2, 0, 0]]]}}}},
    {"name": "C", "clip": {"length": 1, "curves": {"Arm": {"position": [[0, [3, 0, 0]]]}}}, "loop": true},
    {"name": "Slide", "speedParameter": "mul",
     "clip": {"curves": {"Arm": {"position": [[0, [0, 0, 0], "linear"], [1, [1, 0, 0]]]}}}},
    {"name": "Turn", "clip": {"length": 1, "curves": {"Arm": {"rotation": [[0, [0, 90, 0]]]}}}},
    {"name": "Loop", "loop": true, "clip": {"length": 1, "curves": {"Arm": {"position": [[0, [4, 0, 0]]]}}}}
  ],
  "transitions": [
    {"from": "*", "to": "A", "when": [{"trigger": "any"}]},
    {"from": "*", "to": "C", "when": [{"bool": "armed", "is": true}]},
    {"from": "A", "to": "B", "when": [{"trigger": "go"}]},
    {"from": "A", "to": "Turn", "when": [{"trigger": "other"}], "fade": 0.2},
    {"from": "B", "to": "C", "exitTime": 1},
    {"from": "Loop", "to": "A", "exitTime": 0.5},
    {"from": "C", "to": "Slide", "when": [{"int": "Movement", "equals": 2}]},
    {"from": "C", "to": "B", "when": [{"int": "Movement", "greater": 2}]},
    {"from": "C", "to": "Turn", "when": [{"int": "Movement", "less": 0}]}
  ]
})";

// Builds a rig with one child, "Arm", driven by the controller above. The arm rests at x 0, so its
// local x tells which state is posing it: 1 for A, 2 for B, 3 for C.
class AnimatorTest : public ::testing::Test {
 protected:
  // Each frame lasts 0.05 s, and the times in the tests are multiples of that. The members are
  // initialised in declaration order before this body runs, so world must stay declared ahead of
  // root, and root ahead of animator.
  AnimatorTest() : world(0.05f) {
    auto parsed = AnimatorController::Parse(kController, "test.controller");
    // The fatal ASSERT macros return from the function and cannot be used in a constructor. An
    // exception fails the test instead.
    if (!parsed) throw std::runtime_error(parsed.error().Message());
    controller = AssetRef<AnimatorController>("test", *parsed);
    world.Create("Arm", &root.transform());
    animator.runtimeAnimatorController = controller;
  }
  // Looks the arm up by name on each call and relies on the constructor having created it.
  float ArmX() { return root.transform().Find("Arm")->localPosition().x; }

  testing::World world;
  AssetRef<AnimatorController> controller;
  SceneObject& root = world.Create("Rig");
  Animator& animator = root.AddComponent<Animator>();
};

TEST_F(AnimatorTest, StartsInTheFirstStateWithTheDefaults) {
  // No frame has run yet: the state and the parameter defaults can be read as soon as the
  // controller is assigned. The controller names no defaultState, so the first one listed is used.
  EXPECT_EQ(animator.CurrentStateName(), "A");
  EXPECT_EQ(animator.GetFloat("mul"), 1.0f);
  world.Frame();
  EXPECT_FLOAT_EQ(ArmX(), 1.0f);
}

TEST_F(AnimatorTest, AFloatReadAsAnIntegerIsTruncatedAndSaturated) {
  struct Case {
    float set;
    int read;
  };
  // Truncation goes towards zero, so -2.9 reads as -2 and not -3. Values beyond the int range stop
  // at its limits and NaN reads as 0, cases in which a plain C++ cast would be undefined.
  for (const Case& c : {Case{2.9f, 2}, Case{-2.9f, -2}, Case{1e30f, std::numeric_limits<int>::max()},
                        Case{-1e30f, std::numeric_limits<int>::min()}, Case{std::nanf(""), 0}}) {
    animator.SetFloat("Movement", c.set);
    EXPECT_EQ(animator.GetInteger("Movement"), c.read) << c.set;
  }
}

TEST_F(AnimatorTest, TheTransitionThatUsesATriggerConsumesIt) {
  animator.SetTrigger("go");
  animator.SetTrigger("other");  // no transition from B uses it
  // Both triggers match a transition out of A. The one to B is listed first and wins, using up
  // "go" and leaving "other" set.
  world.Frame();
  EXPECT_EQ(animator.CurrentStateName(), "B");
  EXPECT_FALSE(animator.GetTrigger("go"));
  // A further frame in B shows that a trigger nobody uses does not expire.
  world.Frame();
  EXPECT_TRUE(animator.GetTrigger("other"));
  EXPECT_FLOAT_EQ(ArmX(), 2.0f);
}

TEST_F(AnimatorTest, AResetTriggerIsNotTaken) {
  animator.SetTrigger("go");
  // Transitions are taken during a frame and not inside SetTrigger, so a reset before the next
  // frame still comes in time.
  animator.ResetTrigger("go");
  world.Frame();
  EXPECT_EQ(animator.CurrentStateName(), "A");
}

TEST_F(AnimatorTest, ExitTimeWaitsForThatFractionOfTheClip) {
  struct Case {
    const char* state;
    float before, after;  // seconds just before and after the exit
    const char* next;
  };
  // Both clips last 1 s, so exit time 1 leaves B after 1 s and exit time 0.5 leaves Loop after 0.5
  // s. The checks stay at least one 0.05 s frame away from those moments, so rounding in the
  // summed time does not decide the result.
  for (const Case& c : {Case{"B", 0.9f, 1.05f, "C"}, Case{"Loop", 0.4f, 0.55f, "A"}}) {
    SCOPED_TRACE(c.state);
    animator.Play(c.state);
    world.Simulate(c.before);
    EXPECT_EQ(animator.CurrentStateName(), c.state);
    // Simulates only the difference: from 0.9 s another 0.15 s brings B to 1.05 s after Play.
    world.Simulate(c.after - c.before);
    EXPECT_EQ(animator.CurrentStateName(), c.next);
  }
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryState) {
  // A is included because there the transition leads back to its own state.
  for (const char* from : {"B", "C", "Slide", "A"}) {
    SCOPED_TRACE(from);
    animator.Play(from);
    // Moves the clip away from 0, otherwise the restart of A could not be told from A simply
    // playing on.
    world.Simulate(0.2f);
    animator.SetTrigger("any");
    world.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "A");
    // The time is exactly 0 because the frame that takes the transition does not also advance the
    // new state.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);  // from A too: a trigger restarts
  }
}

TEST_F(AnimatorTest, AnAnyStateConditionWithoutTriggerDoesNotRestartItsState) {
  animator.SetBool("armed", true);
  world.Frame();
  EXPECT_EQ(animator.CurrentStateName(), "C");
  // "armed" stays true throughout. If the any-state transition were taken again while C is
  // current, C would restart on every frame and its time would never reach 0.5.
  world.Simulate(0.5f);
  EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, IntConditionsCompare) {
  struct Case {
    int movement;
    const char* state;
  };
  // The comparisons are strict: 0 is not less than 0, so C stays, and 2 matches only "equals". The
  // value 1 meets none of the three conditions.
  for (const Case& c : {Case{0, "C"}, Case{1, "C"}, Case{2, "Slide"}, Case{3, "B"}, Case{-1, "Turn"}}) {
    SCOPED_TRACE(c.movement);
    // The previous case may have left C, and the compared transitions start only there.
    animator.Play("C");
    animator.SetInteger("Movement", c.movement);
    world.Frame();
    EXPECT_EQ(animator.CurrentStateName(), c.state);
  }
}

TEST_F(AnimatorTest, ASpeedParameterMultipliesTheStateSpeed) {
  for (float mul : {1.0f, 2.0f, 0.5f}) {
    SCOPED_TRACE(mul);
    animator.SetFloat("mul", mul);
    animator.Play("Slide");
    world.Simulate(0.4f);
    // Slide takes its length of 1 s from its last key and moves x linearly from 0 to 1, so x
    // equals the normalized time. With mul 2, 0.4 s gives 0.8; with 0.5 it gives 0.2. All three
    // stay short of the clip's end.
    EXPECT_NEAR(animator.NormalizedTime(), 0.4f * mul, 1e-4f);
    EXPECT_NEAR(ArmX(), 0.4f * mul, 1e-4f);
  }
}

TEST_F(AnimatorTest, ACrossFadeBlendsThePoses) {
  world.Frame();
  animator.SetTrigger("other");  // A (x 1, no turn) to Turn (x rest 0, yaw 90) in 0.2 s
  world.Frame();                 // taken, and a quarter of the fade gone
  world.Frame();
  EXPECT_TRUE(animator.IsInTransition());
  const Transform& arm = *root.transform().Find("Arm");
  // Two frames make 0.1 s of the 0.2 s fade, so each pose weighs one half. Turn has no position
  // curve and counts with the rest position: x is halfway between 1 and 0, the yaw halfway between
  // 0 and 90.
  EXPECT_NEAR(arm.localPosition().x, 0.5f, 1e-4f);
  EXPECT_NEAR(Angle(arm.localRotation(), QuatFromEuler({0, 45, 0})), 0.0f, 0.05f);
  // The remaining 0.1 s completes the fade and A no longer contributes.
  world.Simulate(0.1f);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_NEAR(arm.localPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(Angle(arm.localRotation(), QuatFromEuler({0, 90, 0})), 0.0f, 0.05f);
}

TEST_F(AnimatorTest, PlayJumpsAtOnceEvenDuringAFade) {
  world.Frame();
  animator.SetTrigger("other");
  world.Frame();
  animator.Play("C");
  EXPECT_EQ(animator.CurrentStateName(), "C");
  EXPECT_FALSE(animator.IsInTransition());
  // The arm is at exactly 3, so nothing of the interrupted fade from A to Turn is mixed in.
  world.Frame();
  EXPECT_FLOAT_EQ(ArmX(), 3.0f);
  animator.Play("Nowhere");  // logged, ignored
  EXPECT_EQ(animator.CurrentStateName(), "C");
}

TEST_F(AnimatorTest, ClipsOffsetTheRestPoseAndPathsResolveAgainWhenTheTreeChanges) {
  const char* text = R"({
    "states": [{"name": "Up", "loop": true, "clip": {"length": 1, "curves": {
      "Arm": {"position": [[0, [0, 1, 0]]], "scale": [[0, [2, 2, 2]]]},
      "Arm/Hand": {"rotation": [[0, [0, 0, 30]]]}}}}]
  })";
  auto parsed = AnimatorController::Parse(text, "rest.controller");
  ASSERT_TRUE(parsed) << parsed.error().Message();
  Transform& arm = *root.transform().Find("Arm");
  // Set before any frame has run, so these values become the rest pose that the clip is applied
  // to.
  arm.SetLocalPosition({5, 0, 0});
  arm.SetLocalScale({1, 2, 3});
  // "Arm/Hand" names nothing yet. That must not keep the curves for "Arm" from working.
  animator.runtimeAnimatorController = AssetRef<AnimatorController>("rest", *parsed);
  world.Simulate(0.5f);
  // Position is added to the rest and scale multiplies it: (5,0,0) plus (0,1,0), and (1,2,3) times
  // 2 on each axis.
  EXPECT_EQ(arm.localPosition(), Vec3(5, 1, 0));
  EXPECT_EQ(arm.localScale(), Vec3(2, 4, 6));

  SceneObject& hand = world.Create("Hand", &arm);  // the path names something now
  hand.transform().SetLocalEulerAngles({0, 10, 0});
  world.Frame();
  // The rest rotation comes first and the clip's is applied in the hand's own axes. Quaternion
  // products depend on order, so the factors cannot be swapped.
  EXPECT_NEAR(Angle(hand.transform().localRotation(), QuatFromEuler({0, 10, 0}) * QuatFromEuler({0, 0, 30})), 0.0f,
              0.05f);
}

TEST_F(AnimatorTest, AnotherControllerKeepsTheParametersSetAndRestoresTheRestPose) {
  animator.SetFloat("mul", 2.5f);
  // Puts the arm at x 1, so there is something to restore when the controller changes.
  world.Frame();
  const char* text = R"({"parameters": [{"float": "mul", "default": 1}, {"float": "fresh", "default": 4}],
                         "states": [{"name": "Still", "clip": {"length": 1, "curves": {"Other": {"position": [[0, [1, 1, 1]]]}}}}]})";
  auto parsed = AnimatorController::Parse(text, "other.controller");
  ASSERT_TRUE(parsed) << parsed.error().Message();
  animator.runtimeAnimatorController = AssetRef<AnimatorController>("other", *parsed);
  world.Frame();
  EXPECT_EQ(animator.CurrentStateName(), "Still");
  // "mul" is declared by both controllers and keeps the value set, not the new default of 1.
  // "fresh" is new and takes its default.
  EXPECT_EQ(animator.GetFloat("mul"), 2.5f);
  EXPECT_EQ(animator.GetFloat("fresh"), 4.0f);
  EXPECT_FLOAT_EQ(ArmX(), 0.0f);  // the arm's rest, no longer moved
}

}  // namespace
}  // namespace platform
