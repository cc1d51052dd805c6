// Critically damped smoothing: a hand-worked step, convergence without
// overshoot, the speed limit, and the angle form.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/functions.h"
#include "tests/platform/math/math_test_util.h"

namespace platform {
namespace {

using testing::VecNear;

TEST(SmoothDampTest, OneHandWorkedStep) {
  // smoothTime 1, dt 1: omega = 2, x = 2,
  // decay = 1 / (1 + 2 + 0.48*4 + 0.235*8) = 1 / 6.8;
  // change = -1, temp = (0 + 2 * -1) * 1 = -2,
  // velocity = (0 - 2 * -2) / 6.8 = 4 / 6.8, output = 1 + (-1 - 2) / 6.8.
  float velocity = 0.0f;
  const float out = SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 1.0f);
  // About 0.5588, with a velocity of about 0.5882 carried into the next step.
  EXPECT_NEAR(out, 1.0f - 3.0f / 6.8f, 1e-6f);
  EXPECT_NEAR(velocity, 4.0f / 6.8f, 1e-6f);
}

// With the whole offset on x, the vector form must give the scalar result there and leave the
// other axes at zero.
TEST(SmoothDampTest, VectorStepMatchesScalarPerAxis) {
  Vec3 velocity(0);
  const Vec3 out = SmoothDamp(Vec3(0, 0, 0), Vec3(1, 0, 0), velocity, 1.0f, 1.0f);
  EXPECT_TRUE(VecNear(out, Vec3(1.0f - 3.0f / 6.8f, 0, 0), 1e-6f));
  EXPECT_TRUE(VecNear(velocity, Vec3(4.0f / 6.8f, 0, 0), 1e-6f));
}

struct ConvergeCase {
  float from, to, smoothTime, dt;
};

class SmoothDampConvergeTest : public ::testing::TestWithParam<ConvergeCase> {};

TEST_P(SmoothDampConvergeTest, ReachesTargetMonotonicallyWithoutOvershoot) {
  const ConvergeCase& c = GetParam();
  // Multiplying by the sign lets the same two checks serve rising and falling cases: going from 10
  // to 0, a step from 10 to 9 gives (9 - 10) * -1 = 1, which is forward.
  const float sign = c.to > c.from ? 1.0f : -1.0f;
  float x = c.from;
  float velocity = 0.0f;
  // Ten smoothing times, plus ten steps so that rows with long frames or a smoothTime of 0 still
  // get several: 0.1 s at 0.5 s per frame gives 2 + 10 = 12.
  const int steps = static_cast<int>(std::ceil(10.0f * c.smoothTime / c.dt)) + 10;
  for (int i = 0; i < steps; ++i) {
    const float next = SmoothDamp(x, c.to, velocity, c.smoothTime, c.dt);
    ASSERT_TRUE(std::isfinite(next) && std::isfinite(velocity));
    ASSERT_GE((next - x) * sign, 0.0f) << "moved backwards at step " << i;
    ASSERT_LE((next - c.to) * sign, 0.0f) << "overshot at step " << i;
    x = next;
  }
  // The tolerance scales with the distance travelled: 0.01 for 0 to 10, 0.1 for 0 to 100.
  EXPECT_NEAR(x, c.to, 1e-3f * std::fabs(c.to - c.from));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SmoothDampConvergeTest,
    ::testing::Values(ConvergeCase{0, 10, 0.3f, 1 / 60.0f}, ConvergeCase{10, 0, 0.3f, 1 / 60.0f},
                      ConvergeCase{-5, 5, 1.0f, 1 / 30.0f}, ConvergeCase{0, 100, 0.1f, 0.02f},
                      // frames longer than the smoothing time: still no overshoot
                      ConvergeCase{0, 10, 0.1f, 0.5f}, ConvergeCase{0, -10, 0.05f, 1.0f},
                      // a smoothTime of 0 is raised to a tiny one
                      ConvergeCase{0, 1, 0.0f, 0.016f}));

TEST(SmoothDampTest, TargetMovingAwayAndBackNeverOvershootsIt) {
  // The target jumps back behind the moving value: the first step must not
  // carry it past the new target.
  float x = 0.0f;
  float velocity = 0.0f;
  // Half a second of motion builds up the velocity that the next step has to stop.
  for (int i = 0; i < 30; ++i) x = SmoothDamp(x, 10.0f, velocity, 0.2f, 1 / 60.0f);
  ASSERT_GT(velocity, 0.0f);
  const float target = x + 0.001f;  // just ahead, while moving fast
  const float next = SmoothDamp(x, target, velocity, 0.2f, 1 / 60.0f);
  // Exact equality, because a step that would pass the target is cut to the target itself. The
  // velocity must be cleared too, or the next step would carry on through it.
  EXPECT_EQ(next, target);
  EXPECT_EQ(velocity, 0.0f);
}

TEST(SmoothDampTest, RespectsMaxSpeed) {
  const float maxSpeed = 5.0f;
  const float dt = 0.02f;
  float x = 0.0f;
  float velocity = 0.0f;
  float fastest = 0.0f;
  // The cap is 40 s of simulated time. At just under 5 units per second, the 100 units take a
  // little over 20 s.
  for (int i = 0; i < 2000 && x < 100.0f; ++i) {
    const float next = SmoothDamp(x, 100.0f, velocity, 0.3f, maxSpeed, dt);
    const float speed = (next - x) / dt;
    // Checks the real displacement as well as the reported velocity. The 0.1% slack covers
    // rounding: near 100, neighbouring floats are about 7.6e-6 apart, which over dt is about
    // 0.0004 units per second.
    ASSERT_LE(speed, maxSpeed * 1.001f) << "step " << i;
    ASSERT_LE(std::fabs(velocity), maxSpeed * 1.001f) << "step " << i;
    fastest = std::max(fastest, speed);
    x = next;
  }
  // It does get close to the limit (the discrete step settles a little below:
  // about 0.966 of it for dt / smoothTime = 1/15).
  EXPECT_GT(fastest, maxSpeed * 0.95f);
  EXPECT_NEAR(x, 100.0f, 1e-3f);         // and still arrives
}

TEST(SmoothDampTest, VectorRespectsMaxSpeedAndConverges) {
  const Vec3 target(30, -40, 0);  // 50 away
  const float maxSpeed = 4.0f;
  const float dt = 1 / 60.0f;
  Vec3 p(0);
  Vec3 velocity(0);
  float lastDistance = glm::length(target - p);
  // 30 s, of which at least 50 / 4 = 12.5 s go on travelling at the limit; the rest is for
  // settling.
  for (int i = 0; i < 60 * 30; ++i) {
    const Vec3 next = SmoothDamp(p, target, velocity, 0.5f, maxSpeed, dt);
    // The limit applies to the length of the motion. Clamping each axis separately could let a
    // diagonal move reach 4 * sqrt(2), about 5.7.
    ASSERT_LE(glm::length(next - p) / dt, maxSpeed * 1.001f) << "step " << i;
    const float distance = glm::length(target - next);
    ASSERT_LE(distance, lastDistance + 1e-5f) << "moved away at step " << i;
    // stays on the segment: no overshoot sideways or past the target
    ASSERT_GE(glm::dot(target - p, target - next), -1e-6f) << "overshot at step " << i;
    lastDistance = distance;
    p = next;
  }
  EXPECT_TRUE(VecNear(p, target, 1e-3f));
}

TEST(SmoothDampTest, VectorWithLongFramesDoesNotOvershoot) {
  Vec3 p(0);
  Vec3 velocity(0);
  const Vec3 target(1, 2, 3);
  for (int i = 0; i < 20; ++i) {
    // Each frame lasts twenty smoothing times.
    const Vec3 next = SmoothDamp(p, target, velocity, 0.05f, 1.0f);
    // The offsets to the target before and after the step point the same way until the step lands
    // beyond it, which makes the product negative.
    ASSERT_GE(glm::dot(target - p, target - next), -1e-6f) << "overshot at step " << i;
    p = next;
  }
  EXPECT_TRUE(VecNear(p, target, 1e-4f));
}

TEST(SmoothDampTest, ZeroDeltaTimeChangesNothing) {
  float velocity = 3.0f;
  // A frame with no elapsed time must keep the velocity as well, so that motion resumes at the
  // same pace; deriving it from distance / dt would divide by zero.
  EXPECT_EQ(SmoothDamp(1.0f, 5.0f, velocity, 0.2f, 0.0f), 1.0f);
  EXPECT_EQ(velocity, 3.0f);
  Vec3 v(1, 2, 3);
  EXPECT_TRUE(VecNear(SmoothDamp(Vec3(1), Vec3(5), v, 0.2f, 0.0f), Vec3(1), 0.0f));
  EXPECT_TRUE(VecNear(v, Vec3(1, 2, 3), 0.0f));
  float angleVelocity = 0.0f;
  // A negative dt also returns the current angle unchanged.
  EXPECT_EQ(SmoothDampAngle(10.0f, 20.0f, angleVelocity, 0.2f, -1.0f), 10.0f);
}

TEST(SmoothDampTest, AtTargetStaysPut) {
  float velocity = 0.0f;
  EXPECT_EQ(SmoothDamp(4.0f, 4.0f, velocity, 0.2f, 1 / 60.0f), 4.0f);
  EXPECT_EQ(velocity, 0.0f);
}

TEST(SmoothDampAngleTest, GoesTheShortWayAcrossZero) {
  float angle = 350.0f;
  float velocity = 0.0f;
  for (int i = 0; i < 600; ++i) {
    const float next = SmoothDampAngle(angle, 10.0f, velocity, 0.25f, 1 / 60.0f);
    // The short way from 350 to 10 is 20 degrees up, so the angle climbs towards 370; the long way
    // would fall by 340.
    ASSERT_GE(next, angle) << "turned the long way at step " << i;
    ASSERT_LE(next, 370.0f) << "overshot at step " << i;
    angle = next;
  }
  EXPECT_NEAR(DeltaAngle(angle, 10.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(angle, 370.0f, 1e-3f);  // follows on continuously, not wrapped
}

TEST(SmoothDampAngleTest, RespectsMaxSpeedInDegreesPerSecond) {
  float angle = 0.0f;
  float velocity = 0.0f;
  const float dt = 1 / 60.0f;
  for (int i = 0; i < 600; ++i) {
    // 170 is under half a turn, so the direction is not in doubt. At 90 degrees per second it
    // takes at least 1.9 of the 10 s simulated.
    const float next = SmoothDampAngle(angle, 170.0f, velocity, 0.1f, 90.0f, dt);
    ASSERT_LE(std::fabs(next - angle) / dt, 90.0f * 1.001f);
    angle = next;
  }
  EXPECT_NEAR(angle, 170.0f, 1e-3f);
}

}  // namespace
}  // namespace platform
