// Transform shortcuts and the shaped motions: rotations by mode, single axes,
// jumps, shakes, punches and paths.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/math/functions.h"
#include "platform/math/random.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "tests/support/world.h"

namespace platform {
namespace {

// A power of two, so adding frames up in a float stays exact. Tests here can compare elapsed time
// with == and expect a tween to finish on the very frame where a Simulate call ends.
constexpr float kFrame = 1.0f / 64.0f;

// Each test gets its own world and one object at the default pose.
class MotionTest : public ::testing::Test {
 protected:
  testing::World world{kFrame};
  // Initialised through world, so world has to stay declared above it.
  Transform& t = world.Create("Moved").transform();
};

TEST_F(MotionTest, RotationModes) {
  struct Case {
    const char* name;
    Vec3 startEuler;
    float seconds;
    Quat expected;
    // A plain function pointer, so the lambdas in the table cannot capture; each gets the
    // transform as its argument, which hides the fixture's t.
    Tween (*make)(Transform&);
  };
  // Expected angles are the turn times the elapsed share, modulo 360. Yaw 270 is the same as -90,
  // so halfway on the short way is -45. Without the short way, 720 * 0.25 = 180 and 720 * 0.625 =
  // 450, which is 90. The endless local turn reaches -360 * 1.25 = -450, which is -90, applied
  // after the starting tilt.
  const Case cases[] = {
      {"fast takes the short way", {0, 0, 0}, 0.5f, QuatFromEuler({0, -45, 0}),
       [](Transform& t) { return Tweens::Rotate(t, Vec3(0, 270, 0), 1.0f); }},
      {"fast relative", {0, 10, 0}, 1.0f, QuatFromEuler({0, 30, 0}),
       [](Transform& t) { return Tweens::Rotate(t, Vec3(0, 20, 0), 1.0f).SetRelative(); }},
      {"beyond 360 spins the long way", {0, 0, 0}, 0.25f, QuatFromEuler({0, 180, 0}),
       [](Transform& t) { return Tweens::Rotate(t, Vec3(0, 720, 0), 1.0f, RotateMode::FastBeyond360); }},
      {"beyond 360 later", {0, 0, 0}, 0.625f, QuatFromEuler({0, 90, 0}),
       [](Transform& t) { return Tweens::Rotate(t, Vec3(0, 720, 0), 1.0f, RotateMode::FastBeyond360); }},
      {"beyond 360 on all three axes keeps yaw, pitch, roll order", {0, 0, 0}, 0.25f,
       QuatFromEuler({22.5f, 180, -15}),
       [](Transform& t) {
         return Tweens::Rotate(t, Vec3(90, 720, -60), 1.0f, RotateMode::FastBeyond360);
       }},
      {"fast between tilted rotations", {30, 0, 0}, 0.5f,
       SlerpUnclamped(QuatFromEuler({30, 0, 0}), QuatFromEuler({10, 120, 45}), 0.5f),
       [](Transform& t) { return Tweens::RotateLocal(t, Vec3(10, 120, 45), 1.0f); }},
      {"local add turns about the local axis, incrementally", {30, 0, 0}, 1.25f,
       QuatFromEuler({30, 0, 0}) * QuatFromEuler({0, -90, 0}),
       [](Transform& t) {
         return Tweens::RotateLocal(t, Vec3(0, -360, 0), 1.0f, RotateMode::LocalAxisAdd)
             .SetLoops(-1, LoopType::Incremental);
       }},
  };
  for (const Case& c : cases) {
    t.SetLocalRotation(QuatFromEuler(c.startEuler));
    // Linear makes the share of the turn equal the share of the time, which the expected values
    // rely on.
    Tween tween = c.make(t).SetEase(Ease::Linear);
    world.Simulate(c.seconds);
    EXPECT_LT(Angle(t.rotation(), c.expected), 0.05f) << c.name;
    // Most cases stop partway and the last one loops without end; a tween left alive would keep
    // turning t during the next case.
    tween.Kill();
  }
}

TEST_F(MotionTest, LookAtTurnsTowardsThePoint) {
  t.SetPosition({1, 0, 1});
  // The point lies 6 units along -z at the same x and y, so the wanted forward is exactly (0, 0,
  // -1).
  Tweens::LookAt(t, {1, 0, -5}, 0.5f);
  world.Simulate(0.5f);
  EXPECT_NEAR(glm::distance(t.forward(), Vec3(0, 0, -1)), 0.0f, 1e-3f);
}

TEST_F(MotionTest, SingleAxesLeaveTheOthersAlone) {
  t.SetPosition({1, 2, 3});
  Tweens::MoveX(t, 5.0f, 1.0f);
  // Ends at 0.25 + 0.5 = 0.75 s, while MoveX is still running. Both change the position of one
  // transform, so each must keep the component the other is writing.
  Tweens::MoveY(t, -2.0f, 0.5f).SetDelay(0.25f);
  Tweens::ScaleZ(t, 4.0f, 1.0f);
  world.Simulate(0.5f);
  EXPECT_EQ(t.position().z, 3.0f);
  world.Simulate(0.5f);
  EXPECT_EQ(t.position(), Vec3(5, -2, 3));
  EXPECT_EQ(t.localScale(), Vec3(1, 1, 4));
}

TEST_F(MotionTest, FromIsWrittenAtOnce) {
  Tweens::Scale(t, 1.0f, 0.5f).From(0.0f).SetDelay(0.5f);
  EXPECT_EQ(t.localScale(), Vec3(0.0f));
  // Halfway through the delay: the From value has to hold until the tween itself begins.
  world.Simulate(0.25f);
  EXPECT_EQ(t.localScale(), Vec3(0.0f));
  world.Simulate(0.75f);
  EXPECT_EQ(t.localScale(), Vec3(1.0f));
}

TEST_F(MotionTest, JumpReachesItsHeightAndLands) {
  struct Case {
    int jumps;
    float peakAt;    // seconds
    float valleyAt;  // seconds, between jumps (or the end)
  };
  // Over one second a single jump peaks at 0.5 and lands at 1.0. Two jumps take 0.5 s each, so the
  // first peaks at 0.25 and touches down at 0.5. The peak is the base of 1 plus the height of 2,
  // whatever the count.
  for (const Case c : {Case{1, 0.5f, 1.0f}, Case{2, 0.25f, 0.5f}}) {
    t.SetPosition({0, 1, 0});
    Tweens::Jump(t, {4, 1, 0}, 2.0f, c.jumps, 1.0f).SetEase(Ease::Linear);
    float highest = 0.0f, elapsed = 0.0f;
    while (elapsed < 1.0f) {
      world.Frame();
      elapsed += kFrame;
      highest = std::max(highest, t.position().y);
      if (elapsed == c.peakAt) {
        EXPECT_NEAR(t.position().y, 3.0f, 1e-4f) << c.jumps;
      }
      if (elapsed == c.valleyAt) {
        EXPECT_NEAR(t.position().y, 1.0f, 1e-4f) << c.jumps;
      }
      // The sideways travel ignores the jump count: half of the way from 0 to 4.
      if (elapsed == 0.5f) {
        EXPECT_NEAR(t.position().x, 2.0f, 1e-4f) << c.jumps;
      }
    }
    EXPECT_NEAR(highest, 3.0f, 1e-4f);
    EXPECT_EQ(t.position(), Vec3(4, 1, 0));
  }
}

TEST_F(MotionTest, ShakeStaysWithinStrengthAndFadesBackToTheStart) {
  const Vec3 start(1, 2, 3);
  struct Case {
    Vec3 strength;
  };
  // The second case shakes one axis only; axes with zero strength must not move at all, hence the
  // exact comparison below.
  for (const Case c : {Case{Vec3(2.0f)}, Case{Vec3(0, 3, 0)}}) {
    t.SetLocalPosition(start);
    Tweens::ShakePosition(t, 1.0f, c.strength, 10, 90.0f);
    float widest = 0.0f, late = 0.0f;
    for (int frame = 1; frame <= 64; ++frame) {
      world.Frame();
      const Vec3 offset = t.localPosition() - start;
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(std::abs(offset[axis]), c.strength[axis] + 1e-4f);
        if (c.strength[axis] == 0.0f) {
          EXPECT_EQ(offset[axis], 0.0f);
        }
      }
      widest = std::max(widest, glm::length(offset));
      // Frames 57 to 64, the last eighth of the second, by when the shake should have faded.
      if (frame > 56) late = std::max(late, glm::length(offset));
    }
    const float strongest = std::max({c.strength.x, c.strength.y, c.strength.z});
    // Without a lower bound, a shake that never moved would pass the limits above.
    EXPECT_GT(widest, 0.5f * strongest);
    EXPECT_LT(late, 0.25f * glm::length(c.strength));  // faded out
    EXPECT_EQ(t.localPosition(), start);
  }
}

TEST_F(MotionTest, ValueShakeFollowsThePositionShakeOfTheSameSeed) {
  // A shake of a vector through getter and setter moves exactly as a
  // position shake would, about the value read at start, and ends on it.
  const Vec3 start(1, 2, 3);
  Vec3 value = start;
  t.SetLocalPosition(start);
  Random::Global().Seed(7);
  Tweens::ShakePosition(t, 0.5f, Vec3(0.4f, 0.4f, 0.0f), 10, 90.0f);
  // Seeding again puts the generator back where it was for the position shake, so both calls start
  // from the same random state.
  Random::Global().Seed(7);
  Tween shake = Tweens::Shake([&] { return value; }, [&](const Vec3& v) { value = v; }, 0.5f,
                              Vec3(0.4f, 0.4f, 0.0f), 10, 90.0f);
  float widest = 0.0f;
  for (int frame = 0; frame < 32; ++frame) {
    world.Frame();
    // Exact on each frame, so both shakes have to do the same arithmetic, not just look alike.
    EXPECT_EQ(value, t.localPosition()) << frame;
    widest = std::max(widest, glm::length(value - start));
  }
  EXPECT_GT(widest, 0.1f);
  EXPECT_EQ(value, start);
  EXPECT_FALSE(shake);
}

TEST_F(MotionTest, ShakeRotationEndsOnTheStartRotation) {
  const Quat start = QuatFromEuler({0, 40, 0});
  t.SetLocalRotation(start);
  Tween shake = Tweens::ShakeRotation(t, 0.5f, 20.0f, 10, 90.0f);
  world.Simulate(0.25f);
  EXPECT_GT(Angle(t.localRotation(), start), 0.5f);
  world.Simulate(0.25f);
  EXPECT_LT(Angle(t.localRotation(), start), 0.01f);
  EXPECT_FALSE(shake);
}

TEST_F(MotionTest, PunchSpringsOutAndSettles) {
  struct Case {
    float elasticity;
    bool swingsPast;
  };
  // With elasticity 0 the scale returns without dipping below its start; with 1 it swings clearly
  // under it.
  for (const Case c : {Case{0.0f, false}, Case{1.0f, true}}) {
    t.SetLocalScale(Vec3(1.0f));
    // Three swings: six legs of 0.125 s, so the first peak lands on a frame.
    Tweens::PunchScale(t, Vec3(0.5f), 0.75f, 3, c.elasticity);
    float highest = 1.0f, lowest = 1.0f;
    for (int frame = 0; frame < 48; ++frame) {
      world.Frame();
      highest = std::max(highest, t.localScale().x);
      lowest = std::min(lowest, t.localScale().x);
    }
    // The start of 1 plus the full punch of 0.5, reached after 0.125 s, which is 8 whole frames.
    EXPECT_NEAR(highest, 1.5f, 1e-4f);
    EXPECT_EQ(lowest < 0.99f, c.swingsPast) << c.elasticity;
    EXPECT_EQ(t.localScale(), Vec3(1.0f));
  }
}

TEST_F(MotionTest, PathMovesAtConstantSpeed) {
  const Vec3 points[] = {{1, 0, 0}, {1, 1, 0}};
  // The path begins at the current position, the origin, so its two legs are 1 unit each and the
  // speed is 1 unit per second. At 1.5 s the object is halfway up the second leg.
  Tweens::Path(t, points, 2.0f).SetEase(Ease::Linear);
  world.Simulate(0.5f);
  EXPECT_NEAR(glm::distance(t.position(), Vec3(0.5f, 0, 0)), 0.0f, 1e-4f);
  world.Simulate(1.0f);
  EXPECT_NEAR(glm::distance(t.position(), Vec3(1, 0.5f, 0)), 0.0f, 1e-4f);
  world.Simulate(0.5f);
  EXPECT_EQ(t.position(), Vec3(1, 1, 0));
}

TEST_F(MotionTest, CurvedRelativePathPassesThroughItsPointsAtItsSpeed) {
  t.SetPosition({5, 0, 0});
  const Vec3 points[] = {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  PathOptions options;
  options.type = PathType::CatmullRom;
  options.orientToPath = true;
  // With SetSpeedBased the 2.0f means units per second, not seconds; with SetRelative the points
  // are offsets from (5, 0, 0).
  Tween path = Tweens::Path(t, points, 2.0f, options).SetRelative().SetSpeedBased().SetEase(Ease::Linear);
  float nearest[3] = {1e9f, 1e9f, 1e9f};
  // The duration comes from the curve's length and is read only once the tween has started, so one
  // frame has to pass first.
  world.Frame();
  const float length = path.Duration() * 2.0f;
  EXPECT_GT(length, 3.0f * std::sqrt(2.0f));  // longer than the straight legs
  EXPECT_LT(length, 3.0f * std::sqrt(2.0f) * 1.2f);
  EXPECT_GT(t.forward().x, 0.5f);  // facing along the way
  // The handle turns false when the finished tween is removed, which ends the loop.
  while (path) {
    world.Frame();
    for (int i = 0; i < 3; ++i)
      nearest[i] = std::min(nearest[i], glm::distance(t.position(), points[i] + Vec3(5, 0, 0)));
  }
  // At 2 units per second a frame covers 2/64 = 0.031, so a sample falls within about half of
  // that, 0.016, of each point the curve really passes through.
  for (float d : nearest) EXPECT_LT(d, 0.03f);
  EXPECT_EQ(t.position(), Vec3(8, 1, 0));
}

}  // namespace
}  // namespace platform
