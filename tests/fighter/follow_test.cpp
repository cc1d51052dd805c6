// Camera follow: goals by mode, smoothing and its speed limit, placing at
// once, and shakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fighter/follow.h"
#include "platform/math/functions.h"
#include "platform/scene/transform.h"
#include "tests/support/world.h"

namespace {

using namespace platform;
using PositionMode = Follow::PositionMode;
using RotationMode = Follow::RotationMode;

constexpr float kTolerance = 1e-3f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " axis " << i;
}

/// The shortest-way difference of two sets of Euler angles, per axis.
Vec3 AngleError(const Vec3& a, const Vec3& b) {
  return {DeltaAngle(a.x, b.x), DeltaAngle(a.y, b.y), DeltaAngle(a.z, b.z)};
}

/// A follower at (9, 9, 9), unrotated, and a target at (1, 2, 3) turned
/// 90° to the right (its +Z points along world +X).
struct FollowWorld {
  explicit FollowWorld(float frame = 1.0f / 60.0f) : world(frame) {
    target.SetPosition({1, 2, 3});
    target.SetEulerAngles({0, 90, 0});
    follower.transform().SetPosition({9, 9, 9});
  }
  platform::testing::World world;
  Transform& target = world.Create("Target").transform();
  SceneObject& follower = world.Create("Camera");
  Follow& follow = follower.AddComponent<Follow>();
  Transform& self = follower.transform();
};

TEST(Follow, PositionModesWithoutSmoothingSitOnTheGoal) {
  struct Case {
    const char* name;
    PositionMode mode;
    bool hasTarget;
    Vec3 expected;
  };
  const Case cases[] = {
      {"world: target + offset", PositionMode::worldMode, true, {1, 3, 5}},
      // Offset (0, 1, 2) in the target's frame: its +Z is world +X.
      {"local: offset in the target's frame", PositionMode::localMode, true, {3, 3, 3}},
      {"manual: point + offset", PositionMode::manualMode, false, {5, 1, 7}},
      {"none: not followed", PositionMode::None, true, {9, 9, 9}},
      {"world without target", PositionMode::worldMode, false, {9, 9, 9}},
      {"local without target", PositionMode::localMode, false, {9, 9, 9}},
  };
  for (const Case& c : cases) {
    FollowWorld w;
    w.follow.positionMode = c.mode;
    w.follow.rotationMode = RotationMode::None;
    w.follow.positionSmoothDamp = 0.0f;
    w.follow.positionOffset = {0, 1, 2};
    w.follow.targetPosition = {5, 0, 5};
    if (c.hasTarget) w.follow.target = w.target;
    for (int frame = 0; frame < 3; ++frame) {
      w.world.Frame();
      ExpectNear(w.self.position(), c.expected, kTolerance, c.name);
    }
  }
}

TEST(Follow, PositionSmoothingTakesCriticallyDampedSteps) {
  // One step of 0.1 s with a smoothing time of 0.5 s from 0 towards 10:
  // omega 4, x 0.4, decay 1 / (1 + x + 0.48 x² + 0.235 x³) = 0.670313;
  // 10 + (−10 − 4) · decay = 0.61562, velocity 16 · decay = 10.725.
  FollowWorld w(0.1f);
  w.self.SetPosition(kVec3Zero);
  w.follow.positionMode = PositionMode::manualMode;
  w.follow.rotationMode = RotationMode::None;
  w.follow.positionSmoothDamp = 0.5f;
  w.follow.targetPosition = {10, 0, 0};
  w.world.Frame();
  ExpectNear(w.self.position(), {0.61562f, 0, 0}, kTolerance, "first step");
  EXPECT_NEAR(w.follow.vel.x, 10.725f, kTolerance);
  w.world.Simulate(5.0f);
  ExpectNear(w.self.position(), {10, 0, 0}, 0.01f, "settled");
  EXPECT_LE(w.self.position().x, 10.0f);  // never past the goal
}

TEST(Follow, RotationModesTurnToTheirGoals) {
  struct Case {
    const char* name;
    RotationMode mode;
    bool hasTarget;
    float smoothing;
    Vec3 expected;  ///< Euler degrees, offset (5, 10, 0) included
  };
  const Case cases[] = {
      {"inherit at once", RotationMode::inheritMode, true, 0.0f, {5, 100, 0}},
      {"inherit smoothed", RotationMode::inheritMode, true, 0.1f, {5, 100, 0}},
      {"manual", RotationMode::manualMode, false, 0.1f, {35, 10, 20}},
      {"manual without smoothing time", RotationMode::manualMode, false, 0.0f, {35, 10, 20}},
      // From (1, 3, 2) to the target at (1, 2, 3): ahead and down, pitch +45.
      {"look at", RotationMode::lookAtMode, true, 0.1f, {50, 10, 0}},
      {"none: not followed", RotationMode::None, true, 0.1f, {0, 0, 0}},
      {"inherit without target", RotationMode::inheritMode, false, 0.0f, {0, 0, 0}},
      {"look at without target", RotationMode::lookAtMode, false, 0.1f, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    FollowWorld w;
    w.self.SetPosition({1, 3, 2});
    w.follow.positionMode = PositionMode::None;
    w.follow.rotationMode = c.mode;
    w.follow.rotationSmoothDamp = c.smoothing;
    w.follow.rotationSmoothDampMaxSpeed = 100000.0f;
    w.follow.eulerOffset = {5, 10, 0};
    w.follow.targetEulerRotation = {30, 0, 20};
    if (c.hasTarget) w.follow.target = w.target;
    w.world.Simulate(2.0f);
    ExpectNear(AngleError(w.self.eulerAngles(), c.expected), kVec3Zero, 0.01f, c.name);
  }
}

TEST(Follow, MaximumAngularSpeedLimitsATurn) {
  // Frames of 0.1 s, smoothing 0.1 s (omega 20, x 2, decay 1/6.8), a turn of
  // 90° in yaw. The step's change is clamped to speed × smoothing time.
  struct Case {
    const char* name;
    float maxSpeed;
    float firstStep;   ///< yaw after one frame, worked by hand
    float secondStep;
  };
  const Case cases[] = {
      // Unlimited: 90 + (−90 − 180) / 6.8, then 80.2682.
      {"unlimited", 100000.0f, 50.2941f, 80.2682f},
      // 60°/s: the goal is held 6° ahead; 6 + (−6 − 12) / 6.8, then 7.2249.
      {"60 degrees per second", 60.0f, 3.3529f, 7.2249f},
      {"no speed: no turn", 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    FollowWorld w(0.1f);
    w.follow.positionMode = PositionMode::None;
    w.follow.rotationMode = RotationMode::manualMode;
    w.follow.rotationSmoothDamp = 0.1f;
    w.follow.rotationSmoothDampMaxSpeed = c.maxSpeed;
    w.follow.targetEulerRotation = {0, 90, 0};
    w.world.Frame();
    EXPECT_NEAR(w.self.eulerAngles().y, c.firstStep, kTolerance) << c.name;
    w.world.Frame();
    EXPECT_NEAR(w.self.eulerAngles().y, c.secondStep, kTolerance) << c.name;
  }

  // The limited turn keeps going at no more than its speed and gets there.
  FollowWorld w(0.1f);
  w.follow.positionMode = PositionMode::None;
  w.follow.rotationMode = RotationMode::manualMode;
  w.follow.rotationSmoothDampMaxSpeed = 60.0f;
  w.follow.targetEulerRotation = {0, 90, 0};
  float last = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    w.world.Frame();
    const float yaw = w.self.eulerAngles().y;
    EXPECT_LE(yaw - last, 60.0f * 0.1f + kTolerance) << frame;
    EXPECT_GE(yaw, last - kTolerance) << frame;
    last = yaw;
  }
  EXPECT_NEAR(last, 90.0f, 0.5f);
}

TEST(Follow, ForceUpdatePlacesAtOnceAndTheNextFramesHoldIt) {
  struct Case {
    const char* name;
    PositionMode position;
    RotationMode rotation;
    bool hasTarget;
    Vec3 expectedPosition;
    Vec3 expectedEuler;
  };
  const Case cases[] = {
      {"manual", PositionMode::manualMode, RotationMode::manualMode, false, {5, 1, 7}, {35, 10, 20}},
      {"world and inherit", PositionMode::worldMode, RotationMode::inheritMode, true, {1, 3, 5}, {5, 100, 0}},
      // The look is from the new position, (3, 3, 3), at (1, 2, 3).
      {"local and look at", PositionMode::localMode, RotationMode::lookAtMode, true, {3, 3, 3},
       EulerFromQuat(LookRotation(Vec3(-2, -1, 0))) + Vec3(5, 10, 0)},
      {"none: origin, unrotated", PositionMode::None, RotationMode::None, true, {0, 0, 0}, {0, 0, 0}},
      // Without the target the parts that need it stay where they are.
      {"no target", PositionMode::worldMode, RotationMode::inheritMode, false, {9, 9, 9}, {0, 45, 0}},
      {"no target for the rotation", PositionMode::manualMode, RotationMode::lookAtMode, false, {5, 1, 7},
       {0, 45, 0}},
  };
  for (const Case& c : cases) {
    FollowWorld w;
    w.self.SetEulerAngles({0, 45, 0});
    w.follow.positionMode = c.position;
    w.follow.rotationMode = c.rotation;
    w.follow.positionOffset = {0, 1, 2};
    w.follow.eulerOffset = {5, 10, 0};
    w.follow.targetPosition = {5, 0, 5};
    w.follow.targetEulerRotation = {30, 0, 20};
    w.follow.rotationSmoothDampMaxSpeed = 1000.0f;
    if (c.hasTarget) w.follow.target = w.target;
    w.follow.ForceUpdate();
    ExpectNear(w.self.position(), c.expectedPosition, kTolerance, c.name);
    ExpectNear(AngleError(w.self.eulerAngles(), c.expectedEuler), kVec3Zero, 0.01f, c.name);
    if (c.position != PositionMode::manualMode) continue;
    w.world.Simulate(0.5f);  // smoothing on: already at its goal, it stays
    ExpectNear(w.self.position(), c.expectedPosition, kTolerance, c.name);
  }
}

TEST(Follow, ShakeDisplacesInThePlaneAndSettlesOnTheGoal) {
  FollowWorld w;
  w.follow.positionMode = PositionMode::manualMode;
  w.follow.rotationMode = RotationMode::None;
  w.follow.positionSmoothDamp = 0.0f;
  w.follow.targetPosition = {1, 2, 3};
  w.follow.Shake(0.3f, 1.0f, 10, 0.25f);

  float widest = 0.0f;
  for (int frame = 1; frame <= 80; ++frame) {  // past 1.25 s: the delay and the shake
    w.world.Frame();
    const Vec3 offset = w.self.position() - Vec3(1, 2, 3);
    ExpectNear(offset, w.follow.shakeVector, 1e-5f, "goal + shake");
    EXPECT_EQ(offset.z, 0.0f) << frame;
    EXPECT_LE(std::max(std::abs(offset.x), std::abs(offset.y)), 0.3f + 1e-4f) << frame;
    if (frame < 15) {
      EXPECT_EQ(offset, kVec3Zero) << "still in the delay, frame " << frame;
    }
    widest = std::max(widest, glm::length(offset));
  }
  EXPECT_GT(widest, 0.1f);
  EXPECT_EQ(w.self.position(), Vec3(1, 2, 3));
  EXPECT_EQ(w.follow.shakeVector, kVec3Zero);
}

TEST(Follow, ANewShakeStartsFromZeroWhileAnEarlierOneRunsToItsEnd) {
  FollowWorld w;
  w.follow.positionMode = PositionMode::manualMode;
  w.follow.rotationMode = RotationMode::None;
  w.follow.positionSmoothDamp = 0.0f;
  w.follow.Shake(0.3f, 1.0f, 10, 0.0f);
  w.world.Simulate(0.3f);
  w.follow.Shake(0.1f, 0.2f, 10, 0.0f);
  EXPECT_EQ(w.follow.shakeVector, kVec3Zero);

  // The second ends at 0.5 s; the first goes on writing until 1 s.
  w.world.Simulate(0.25f);
  float after = 0.0f;
  for (int frame = 0; frame < 24; ++frame) {
    w.world.Frame();
    after = std::max(after, glm::length(w.follow.shakeVector));
  }
  EXPECT_GT(after, 0.0f);
  w.world.Simulate(0.1f);
  EXPECT_EQ(w.follow.shakeVector, kVec3Zero);
}

TEST(Follow, ShakeDoesNotMoveAnObjectWhosePositionIsNotFollowed) {
  FollowWorld w;
  w.follow.positionMode = PositionMode::None;
  w.follow.Shake(0.3f, 0.5f, 10, 0.0f);
  for (int frame = 0; frame < 30; ++frame) {
    w.world.Frame();
    EXPECT_EQ(w.self.position(), Vec3(9, 9, 9)) << frame;
  }
}

}  // namespace
