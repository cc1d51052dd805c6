// Scalar, angle, vector and rotation helpers against hand-worked values.
#include "platform/math/functions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "tests/platform/math/math_test_util.h"

namespace platform {
namespace {

using testing::IsFiniteUnit;
using testing::SameRotation;
using testing::VecNear;

// The sine and cosine of 45 degrees: the components of a unit vector halfway between two axes, and
// the w and axis parts of a 90 degree quaternion.
const float kHalfSqrt2 = std::sqrt(0.5f);

// --- RoundToEven ------------------------------------------------------------------

struct RoundCase {
  float in;
  int out;
};

class RoundToEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToEvenTest, RoundsHalvesToEven) {
  EXPECT_EQ(RoundToEven(GetParam().in), GetParam().out) << "input " << GetParam().in;
}

// Halves go to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4, -1.5 gives -2.
// Casting a float outside the int range, or NaN, to int is undefined in C++, so those inputs have
// to be settled before a cast.
INSTANTIATE_TEST_SUITE_P(
    Table, RoundToEvenTest,
    ::testing::Values(RoundCase{0.0f, 0}, RoundCase{-0.0f, 0}, RoundCase{0.5f, 0},
                      RoundCase{1.5f, 2}, RoundCase{2.5f, 2}, RoundCase{3.5f, 4},
                      RoundCase{4.5f, 4}, RoundCase{-0.5f, 0}, RoundCase{-1.5f, -2},
                      RoundCase{-2.5f, -2}, RoundCase{-3.5f, -4}, RoundCase{2.4f, 2},
                      RoundCase{2.6f, 3}, RoundCase{-2.4f, -2}, RoundCase{-2.6f, -3},
                      RoundCase{1.0f, 1}, RoundCase{-7.0f, -7},
                      // the largest float below 0.5: floor(x + 0.5) would give 1
                      RoundCase{0.49999997f, 0},
                      // 2^23 + 1 and beyond: already whole numbers
                      RoundCase{8388609.0f, 8388609}, RoundCase{-8388609.0f, -8388609},
                      // saturation at the int range
                      RoundCase{1e20f, INT_MAX}, RoundCase{-1e20f, INT_MIN},
                      RoundCase{std::numeric_limits<float>::infinity(), INT_MAX},
                      RoundCase{std::numeric_limits<float>::quiet_NaN(), 0}));

// --- DeltaAngle -------------------------------------------------------------------------

struct DeltaCase {
  float current, target, delta;
};

class DeltaAngleTest : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaAngleTest, ShortestSignedDifference) {
  const DeltaCase& c = GetParam();
  const float d = DeltaAngle(c.current, c.target);
  // The tolerance here would accept 180.00005 for 180, so the half-open range (-180, 180] is
  // checked separately without one.
  EXPECT_NEAR(d, c.delta, 1e-4f) << c.current << " -> " << c.target;
  EXPECT_GT(d, -180.0f);
  EXPECT_LE(d, 180.0f);
}

// Whole turns are taken out of target - current: 350 to 10 is -340 + 360 = 20, 0 to 540 is 540 -
// 360 = 180, and -725 to 5 is 730 - 720 = 10.
INSTANTIATE_TEST_SUITE_P(
    Table, DeltaAngleTest,
    ::testing::Values(DeltaCase{0, 90, 90}, DeltaCase{0, 270, -90}, DeltaCase{350, 10, 20},
                      DeltaCase{10, 350, -20}, DeltaCase{0, 360, 0}, DeltaCase{0, 720, 0},
                      DeltaCase{720, 10, 10}, DeltaCase{-30, 30, 60}, DeltaCase{30, -30, -60},
                      DeltaCase{0, 181, -179}, DeltaCase{0, 179, 179}, DeltaCase{-170, 170, -20},
                      // exactly half a turn reads +180, never -180
                      DeltaCase{0, 180, 180}, DeltaCase{180, 0, 180}, DeltaCase{0, -180, 180},
                      DeltaCase{90, -90, 180}, DeltaCase{0, 540, 180},
                      DeltaCase{1080.5f, 0, -0.5f}, DeltaCase{-725, 5, 10}));

TEST(DeltaAngleTest, HalfTurnJustAboveRoundingStaysInRange) {
  // target - current is a hair more than -180 in doubles, but rounds to -180
  // as a float: it must still read +180.
  const float d = DeltaAngle(180.00001f, 0.0f);
  EXPECT_GT(d, -180.0f);
  EXPECT_LE(d, 180.0f);
}

// --- scalar helpers --------------------------------------------------------------------

TEST(MathScalar, Clamp01AndLerp) {
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Clamp01(0.25f), 0.25f);
  EXPECT_EQ(Clamp01(7.0f), 1.0f);
  EXPECT_EQ(Lerp(2.0f, 4.0f, 0.5f), 3.0f);
  // Lerp clamps t to 0..1, so it stops at the ends. LerpUnclamped carries on along the line: 2 + 2
  // * 2 = 6.
  EXPECT_EQ(Lerp(2.0f, 4.0f, 2.0f), 4.0f);
  EXPECT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_EQ(LerpUnclamped(2.0f, 4.0f, -1.0f), 0.0f);
  EXPECT_TRUE(VecNear(Lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), Vec3(1, 2, 3), 1e-6f));
}

TEST(MathScalar, InverseLerp) {
  EXPECT_EQ(InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
  // Reversed ends work because both signs turn over: (15 - 20) / (10 - 20) = 0.5. Values outside
  // the ends clamp to 0 or 1.
  EXPECT_EQ(InverseLerp(20.0f, 10.0f, 15.0f), 0.5f);
  EXPECT_EQ(InverseLerp(10.0f, 20.0f, 25.0f), 1.0f);
  EXPECT_EQ(InverseLerp(10.0f, 20.0f, 5.0f), 0.0f);
  EXPECT_EQ(InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);  // no NaN
}

TEST(MathScalar, RepeatWrapsIntoHalfOpenRange) {
  EXPECT_FLOAT_EQ(Repeat(370.0f, 360.0f), 10.0f);
  // A plain fmod would keep the sign and return -10; the result has to move up by one length into
  // [0, 360).
  EXPECT_FLOAT_EQ(Repeat(-10.0f, 360.0f), 350.0f);
  EXPECT_EQ(Repeat(360.0f, 360.0f), 0.0f);
  EXPECT_EQ(Repeat(-360.0f, 360.0f), 0.0f);
  EXPECT_FLOAT_EQ(Repeat(7.5f, 2.0f), 1.5f);
  // Negative zero compares equal to zero, so it takes signbit to see the sign.
  EXPECT_FALSE(std::signbit(Repeat(-0.0f, 360.0f)));
  // a tiny negative value rounds to the top of the range: it must read 0
  EXPECT_EQ(Repeat(-1e-9f, 360.0f), 0.0f);
  // A zero length leaves no range to wrap into; the answer is 0 and not the NaN of a division by
  // zero.
  EXPECT_EQ(Repeat(5.0f, 0.0f), 0.0f);
}

TEST(MathScalar, PingPong) {
  // A triangle wave with a period of twice the length: 3 is on the way down, 4 - 3 = 1, and 4.5
  // has started again at 0.5. -1 wraps to 3 and so gives 1 as well.
  EXPECT_FLOAT_EQ(PingPong(0.0f, 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(PingPong(1.0f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(PingPong(2.0f, 2.0f), 2.0f);
  EXPECT_FLOAT_EQ(PingPong(3.0f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(PingPong(4.5f, 2.0f), 0.5f);
  EXPECT_FLOAT_EQ(PingPong(-1.0f, 2.0f), 1.0f);
}

TEST(MathScalar, MoveTowardsStopsAtTarget) {
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  // 9 + 3 would pass the target, so the step is cut short and the target is returned.
  EXPECT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_EQ(MoveTowards(5.0f, 10.0f, -1.0f), 4.0f);  // negative: away
}

TEST(MathScalar, Approximately) {
  // The tolerance grows with the size of the values: a gap of about 0.0001 passes at 1000, while
  // 0.001 fails at 1.
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Approximately(1000.0f, 1000.0001f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Approximately(0.0f, 1e-10f));  // relative: near zero only equal values pass
  EXPECT_TRUE(Approximately(0.0f, -0.0f));
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
}

TEST(MathAngle, LerpAngleGoesTheShortWay) {
  // The result is not wrapped: 350 + 0.5 * 20 = 360, and 10 + 0.5 * -20 = 0. Callers that need [0,
  // 360) must wrap it themselves.
  EXPECT_FLOAT_EQ(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(LerpAngle(0.0f, 90.0f, 0.5f), 45.0f);
  EXPECT_FLOAT_EQ(LerpAngle(0.0f, 90.0f, 3.0f), 90.0f);  // clamped
}

TEST(MathAngle, MoveTowardsAngleGoesTheShortWay) {
  // The short way from 350 to 20 is +30, so a step of 15 gives 365, again not wrapped.
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 20.0f, 15.0f), 365.0f);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(20.0f, 350.0f, 15.0f), 5.0f);
  // Returns 10 as it was passed in, not 370, so the number can jump by a full turn on arrival
  // although the direction does not.
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);  // within reach: the target
  EXPECT_FLOAT_EQ(MoveTowardsAngle(0.0f, 90.0f, 30.0f), 30.0f);
}

// --- vectors -----------------------------------------------------------------------------

TEST(MathVector, AngleAndSignedAngle) {
  EXPECT_NEAR(Angle(kVec3Forward, kVec3Right), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(kVec3Forward, -kVec3Forward), 180.0f, 1e-4f);
  // The inputs need not have unit length.
  EXPECT_NEAR(Angle(Vec3(0, 0, 5), Vec3(3, 0, 3)), 45.0f, 1e-4f);
  EXPECT_EQ(Angle(kVec3Forward, kVec3Forward * 3.0f), 0.0f);
  // A zero vector has no direction; the angle is defined as 0 to keep NaN out.
  EXPECT_EQ(Angle(kVec3Zero, kVec3Right), 0.0f);
  // A tiny angle keeps its precision (acos would lose it).
  EXPECT_NEAR(Angle(kVec3Forward, Vec3(1e-4f, 0, 1)), 1e-4f * kRad2Deg, 1e-7f);

  // Positive about +Y is a positive yaw: +Z towards +X.
  EXPECT_NEAR(SignedAngle(kVec3Forward, kVec3Right, kVec3Up), 90.0f, 1e-4f);
  // Swapping the two directions flips the sign.
  EXPECT_NEAR(SignedAngle(kVec3Right, kVec3Forward, kVec3Up), -90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(kVec3Forward, -kVec3Up, kVec3Right), 90.0f, 1e-4f);  // pitch down
  // Opposite vectors have a zero cross product, which gives no sign; the result is +180.
  EXPECT_NEAR(SignedAngle(kVec3Forward, -kVec3Forward, kVec3Up), 180.0f, 1e-4f);
}

TEST(MathVector, ProjectOnPlaneAndClampMagnitude) {
  EXPECT_TRUE(VecNear(ProjectOnPlane(Vec3(1, 2, 3), kVec3Up), Vec3(1, 0, 3), 1e-6f));
  // The normal need not have unit length: with (0, 5, 0) the part removed is 10 / 25 * 5 = 2 along
  // y, the same as with a unit normal.
  EXPECT_TRUE(VecNear(ProjectOnPlane(Vec3(1, 2, 3), Vec3(0, 5, 0)), Vec3(1, 0, 3), 1e-6f));
  EXPECT_TRUE(VecNear(ProjectOnPlane(Vec3(1, 1, 0), Vec3(1, 1, 0)), kVec3Zero, 1e-6f));
  // A zero normal defines no plane, so the vector comes back unchanged; dividing by its squared
  // length would give NaN.
  EXPECT_TRUE(VecNear(ProjectOnPlane(Vec3(1, 2, 3), kVec3Zero), Vec3(1, 2, 3), 0.0f));

  // The length is 5, so the vector is scaled by 2.5 / 5. Below the limit it must come back
  // untouched, hence the zero tolerance next.
  EXPECT_TRUE(VecNear(ClampMagnitude(Vec3(3, 0, 4), 2.5f), Vec3(1.5f, 0, 2), 1e-6f));
  EXPECT_TRUE(VecNear(ClampMagnitude(Vec3(3, 0, 4), 10.0f), Vec3(3, 0, 4), 0.0f));
  EXPECT_TRUE(VecNear(ClampMagnitude(kVec3Zero, 1.0f), kVec3Zero, 0.0f));
}

TEST(MathVector, MoveTowards) {
  // The distance is 5, so a step of 1 covers a fifth of (3, 0, 4).
  EXPECT_TRUE(VecNear(MoveTowards(kVec3Zero, Vec3(3, 0, 4), 1.0f), Vec3(0.6f, 0, 0.8f), 1e-6f));
  EXPECT_TRUE(VecNear(MoveTowards(kVec3Zero, Vec3(3, 0, 4), 6.0f), Vec3(3, 0, 4), 0.0f));
  // Start and target coincide, so there is no direction to normalise; the target is returned.
  EXPECT_TRUE(VecNear(MoveTowards(kVec3One, kVec3One, 1.0f), kVec3One, 0.0f));
}

TEST(MathVector, SlerpTurnsDirectionAndLerpsLength) {
  EXPECT_TRUE(VecNear(Slerp(kVec3Forward, kVec3Right, 0.5f), Vec3(kHalfSqrt2, 0, kHalfSqrt2), 1e-6f));
  // Lengths 2 and 4: halfway is length 3 at 45 degrees.
  const Vec3 half = Slerp(Vec3(0, 0, 2), Vec3(4, 0, 0), 0.5f);
  // A straight blend would give (2, 0, 1), with a length of about 2.24 and about 63 degrees from
  // forward.
  EXPECT_NEAR(glm::length(half), 3.0f, 1e-5f);
  EXPECT_NEAR(Angle(half, kVec3Forward), 45.0f, 1e-3f);
  EXPECT_TRUE(VecNear(Slerp(kVec3Forward, kVec3Right, 0.0f), kVec3Forward, 1e-6f));
  EXPECT_TRUE(VecNear(Slerp(kVec3Forward, kVec3Right, 1.0f), kVec3Right, 1e-6f));
  EXPECT_TRUE(VecNear(Slerp(kVec3Forward, kVec3Right, 5.0f), kVec3Right, 1e-6f));  // clamped
  // Twice the 90 degree turn is 180, which points backwards.
  EXPECT_TRUE(VecNear(SlerpUnclamped(kVec3Forward, kVec3Right, 2.0f), -kVec3Forward, 1e-5f));
  // Same direction: only the length changes.
  EXPECT_TRUE(VecNear(Slerp(Vec3(0, 0, 1), Vec3(0, 0, 3), 0.5f), Vec3(0, 0, 2), 1e-6f));
  // Opposite: turns through a perpendicular (a yaw for horizontal vectors).
  EXPECT_TRUE(VecNear(Slerp(kVec3Forward, -kVec3Forward, 0.5f), kVec3Right, 1e-5f));
  // Up cannot serve as the turning axis here, and which horizontal direction is passed through is
  // left open. The checks ask for unit length and no height.
  const Vec3 vertical = Slerp(kVec3Up, -kVec3Up, 0.5f);
  EXPECT_NEAR(glm::length(vertical), 1.0f, 1e-5f);
  EXPECT_NEAR(vertical.y, 0.0f, 1e-5f);
  // A zero end: a straight blend.
  EXPECT_TRUE(VecNear(Slerp(kVec3Zero, Vec3(0, 0, 4), 0.25f), Vec3(0, 0, 1), 1e-6f));
}

// --- rotations -------------------------------------------------------------------------

TEST(MathRotation, AngleAxisInDegrees) {
  const Quat yaw90 = AngleAxis(90.0f, kVec3Up);
  // A quaternion stores the half angle, so a 90 degree turn has cos 45 in w and sin 45 along the
  // axis.
  EXPECT_NEAR(yaw90.w, kHalfSqrt2, 1e-6f);
  EXPECT_NEAR(yaw90.y, kHalfSqrt2, 1e-6f);
  EXPECT_TRUE(VecNear(yaw90 * kVec3Forward, kVec3Right, 1e-6f));
  // The axis is normalised first; a length of 7 must not change the turn.
  EXPECT_TRUE(VecNear(AngleAxis(90.0f, Vec3(0, 7, 0)) * kVec3Forward, kVec3Right, 1e-6f));
  EXPECT_TRUE(VecNear(AngleAxis(90.0f, kVec3Right) * kVec3Forward, -kVec3Up, 1e-6f));
  // A zero axis cannot be normalised and gives no turn at all.
  EXPECT_TRUE(SameRotation(AngleAxis(30.0f, kVec3Zero), QuatIdentity(), 1e-4f));
}

TEST(MathRotation, AngleBetweenRotations) {
  const Quat yaw90 = AngleAxis(90.0f, kVec3Up);
  EXPECT_NEAR(Angle(QuatIdentity(), yaw90), 90.0f, 1e-4f);
  // 270 degrees one way is 90 the other; the angle between two rotations stays within 0..180.
  EXPECT_NEAR(Angle(QuatIdentity(), AngleAxis(270.0f, kVec3Up)), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(QuatIdentity(), AngleAxis(180.0f, kVec3Right)), 180.0f, 1e-4f);
  EXPECT_EQ(Angle(yaw90, yaw90), 0.0f);
  EXPECT_NEAR(Angle(yaw90, -yaw90), 0.0f, 1e-5f);  // the same rotation
  EXPECT_NEAR(Angle(AngleAxis(10.0f, kVec3Up), AngleAxis(-20.0f, kVec3Up)), 30.0f, 1e-4f);
  // The w of this rotation is about 1 - 4e-9 and rounds to 1 as a float, so an acos of w would
  // report 0.
  EXPECT_NEAR(Angle(QuatIdentity(), AngleAxis(0.01f, kVec3Up)), 0.01f, 1e-5f);
}

struct FromToCase {
  Vec3 from, to;
};

class FromToRotationTest : public ::testing::TestWithParam<FromToCase> {};

TEST_P(FromToRotationTest, TakesFromOntoTo) {
  const FromToCase& c = GetParam();
  const Quat q = FromToRotation(c.from, c.to);
  // Stops here on a NaN or unscaled result, before the checks below report it less clearly.
  ASSERT_TRUE(IsFiniteUnit(q));
  // The lengths of the inputs are ignored by the rotation, so both are normalised for the
  // comparison. Zero vectors cannot be, which is why they are left to the test after this table.
  EXPECT_TRUE(VecNear(q * glm::normalize(c.from), glm::normalize(c.to), 1e-5f));
  // The smallest such rotation: it turns by exactly the angle between them.
  EXPECT_NEAR(Angle(QuatIdentity(), q), Angle(c.from, c.to), 1e-3f);
}

// The opposite pairs have a zero cross product and so no axis of their own; one has to be chosen.
// The last pair is just short of opposite, where the cross product is tiny but still gives the
// axis.
INSTANTIATE_TEST_SUITE_P(
    Table, FromToRotationTest,
    ::testing::Values(FromToCase{kVec3Forward, kVec3Right}, FromToCase{kVec3Forward, kVec3Up},
                      FromToCase{Vec3(0, 0, 3), Vec3(1, 1, 1)}, FromToCase{kVec3Up, kVec3Up},
                      FromToCase{kVec3Forward, -kVec3Forward}, FromToCase{kVec3Up, -kVec3Up},
                      FromToCase{kVec3Right, -kVec3Right}, FromToCase{Vec3(1, 2, 3), Vec3(-1, -2, -3)},
                      FromToCase{Vec3(1, 0, 0), Vec3(-1, 1e-4f, 0)}));

TEST(MathRotation, FromToRotationKnownAndDegenerate) {
  EXPECT_TRUE(SameRotation(FromToRotation(kVec3Forward, kVec3Right), AngleAxis(90, kVec3Up), 1e-4f));
  // A half turn of a horizontal direction is a yaw (up stays up).
  const Quat back = FromToRotation(kVec3Forward, -kVec3Forward);
  // A half turn about X would also take forward to back, but would leave up pointing down.
  EXPECT_TRUE(VecNear(back * kVec3Up, kVec3Up, 1e-6f));
  // No direction on one side means no rotation to find, so the result is identity.
  EXPECT_TRUE(SameRotation(FromToRotation(kVec3Zero, kVec3Right), QuatIdentity(), 1e-4f));
  EXPECT_TRUE(SameRotation(FromToRotation(kVec3Right, kVec3Zero), QuatIdentity(), 1e-4f));
}

// LookRotation of a few directions: where +Z and +Y end up.
struct LookCase {
  // The name becomes part of the test name, so it must be unique and use only letters, digits and
  // underscores as gtest requires.
  const char* name;
  Vec3 forward, up;
  // The expected directions have unit length even where the inputs do not. The Euler angles are in
  // degrees as pitch, yaw, roll, and check the whole rotation a second way.
  Vec3 expectedForward, expectedUp, expectedEuler;
};

class LookRotationTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotationTest, TurnsForwardAndKeepsUp) {
  const LookCase& c = GetParam();
  const Quat q = LookRotation(c.forward, c.up);
  ASSERT_TRUE(IsFiniteUnit(q));
  EXPECT_TRUE(VecNear(q * kVec3Forward, c.expectedForward, 1e-5f));
  EXPECT_TRUE(VecNear(q * kVec3Up, c.expectedUp, 1e-5f));
  EXPECT_TRUE(SameRotation(q, QuatFromEuler(c.expectedEuler), 1e-3f));
}

const float kS = kHalfSqrt2;

// SlantedUp drops the part of (1, 1, 0) along forward (1, 0, 0), which leaves (0, 1, 0). In
// SlantedUp2 the up is already perpendicular, so it is just scaled to (0, kS, kS), a roll of 45
// after the yaw of 90. Pitches above the horizon read as 360 minus the angle: 315 for 45 up, 270
// for straight up.
INSTANTIATE_TEST_SUITE_P(
    Table, LookRotationTest,
    ::testing::Values(
        LookCase{"Forward", {0, 0, 1}, kVec3Up, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
        LookCase{"Right", {1, 0, 0}, kVec3Up, {1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
        LookCase{"Back", {0, 0, -2}, kVec3Up, {0, 0, -1}, {0, 1, 0}, {0, 180, 0}},
        LookCase{"Left", {-3, 0, 0}, kVec3Up, {-1, 0, 0}, {0, 1, 0}, {0, 270, 0}},
        LookCase{"DiagonalRight", {1, 0, 1}, kVec3Up, {kS, 0, kS}, {0, 1, 0}, {0, 45, 0}},
        // Looking 45 degrees down is a pitch of +45; up tilts forward.
        LookCase{"DownForward", {0, -1, 1}, kVec3Up, {0, -kS, kS}, {0, kS, kS}, {45, 0, 0}},
        LookCase{"UpForward", {0, 1, 1}, kVec3Up, {0, kS, kS}, {0, kS, -kS}, {315, 0, 0}},
        // Up along +X while looking along +Z: a roll of -90.
        LookCase{"RolledRight", {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 270}},
        // An up that is not perpendicular is made perpendicular.
        LookCase{"SlantedUp", {1, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
        LookCase{"SlantedUp2", {1, 0, 0}, {0, 1, 1}, {1, 0, 0}, {0, kS, kS}, {0, 90, 45}},
        // Degenerate: zero forward gives identity.
        LookCase{"ZeroForward", {0, 0, 0}, kVec3Up, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
        // Degenerate: forward along up gives the plain pitch towards it.
        LookCase{"StraightUp", {0, 1, 0}, kVec3Up, {0, 1, 0}, {0, 0, -1}, {270, 0, 0}},
        LookCase{"StraightDown", {0, -4, 0}, kVec3Up, {0, -1, 0}, {0, 0, 1}, {90, 0, 0}},
        // Degenerate: a zero up gives the plain turn towards forward.
        LookCase{"ZeroUp", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 90, 0}}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST(MathRotation, LookRotationNearlyParallelStaysFinite) {
  // The first three directions are almost parallel to the default up, so the cross product that
  // gives the right axis is nearly zero and dangerous to normalise. The last is short but still
  // has a usable direction.
  for (const Vec3& f : {Vec3(1e-7f, 1, 0), Vec3(0, 1, 1e-7f), Vec3(0, -1, -1e-8f), Vec3(1e-5f, 1e-9f, 0)}) {
    const Quat q = LookRotation(f);
    ASSERT_TRUE(IsFiniteUnit(q)) << f.x << " " << f.y << " " << f.z;
    EXPECT_TRUE(VecNear(q * kVec3Forward, glm::normalize(f), 1e-5f));
  }
  // A forward too short to square counts as zero.
  EXPECT_TRUE(SameRotation(LookRotation(Vec3(1e-30f, 0, 0)), QuatIdentity(), 1e-4f));
  // For NaN input no particular rotation is promised, just a finite unit quaternion, so that bad
  // values do not spread into later products.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(IsFiniteUnit(LookRotation(Vec3(nan, 0, 1))));
  EXPECT_TRUE(IsFiniteUnit(LookRotation(kVec3Forward, Vec3(nan, 1, 0))));
}

TEST(MathRotation, SlerpTakesTheShortWay) {
  const Quat yaw90 = AngleAxis(90.0f, kVec3Up);
  EXPECT_TRUE(SameRotation(Slerp(QuatIdentity(), yaw90, 0.5f), AngleAxis(45.0f, kVec3Up), 1e-3f));
  // Yaw 270 is yaw -90: halfway is -45, not 135.
  EXPECT_TRUE(SameRotation(Slerp(QuatIdentity(), AngleAxis(270.0f, kVec3Up), 0.5f),
                           AngleAxis(-45.0f, kVec3Up), 1e-3f));
  // -yaw90 is the same rotation as yaw90 but lies on the far side in quaternion space. One sign
  // must be flipped before blending, or the turn goes the long way round.
  EXPECT_TRUE(SameRotation(Slerp(QuatIdentity(), -yaw90, 0.5f), AngleAxis(45.0f, kVec3Up), 1e-3f));
  EXPECT_TRUE(SameRotation(Slerp(QuatIdentity(), yaw90, 2.0f), yaw90, 1e-3f));  // clamped
  // Twice the 90 degree turn: 180 about the same axis.
  EXPECT_TRUE(SameRotation(SlerpUnclamped(QuatIdentity(), yaw90, 2.0f), AngleAxis(180.0f, kVec3Up), 1e-3f));
  // Nearly equal rotations stay finite and normalised.
  const Quat q = Slerp(yaw90, AngleAxis(90.001f, kVec3Up), 0.5f);
  // The angle between the two is almost zero, and so is the sine that a slerp divides by; this
  // pair checks that the division does no harm.
  EXPECT_TRUE(IsFiniteUnit(q));
  EXPECT_TRUE(SameRotation(q, AngleAxis(90.0005f, kVec3Up), 1e-3f));
}

TEST(MathRotation, RotateTowardsLimitsTheTurn) {
  const Quat yaw90 = AngleAxis(90.0f, kVec3Up);
  EXPECT_TRUE(SameRotation(RotateTowards(QuatIdentity(), yaw90, 30.0f), AngleAxis(30.0f, kVec3Up), 1e-3f));
  // The limit of 100 is more than the 90 left to turn, so the result stops at the target.
  EXPECT_TRUE(SameRotation(RotateTowards(QuatIdentity(), yaw90, 100.0f), yaw90, 1e-4f));
  // There is no angle left to turn, and dividing the step by it must not produce NaN.
  EXPECT_TRUE(SameRotation(RotateTowards(yaw90, yaw90, 5.0f), yaw90, 1e-4f));
  // Negative turns away, but no further than opposite.
  EXPECT_TRUE(SameRotation(RotateTowards(QuatIdentity(), yaw90, -30.0f), AngleAxis(-30.0f, kVec3Up), 1e-3f));
  // Starting 90 degrees from the target, it turns away by another 90 and stops at 180; going on
  // would bring it closer again from the other side.
  EXPECT_NEAR(Angle(RotateTowards(QuatIdentity(), yaw90, -500.0f), yaw90), 180.0f, 1e-3f);
  // Step by step it arrives exactly.
  Quat q = QuatIdentity();
  const Quat target = QuatFromEuler(Vec3(20, 130, 10));
  int steps = 0;
  // The cap ends the loop if the target is never matched exactly, so a failure shows up in the
  // checks below and not as a hang.
  while (!(q == target) && steps < 100) {
    q = RotateTowards(q, target, 10.0f);
    ++steps;
  }
  EXPECT_TRUE(q == target);  // the last step hands back the target itself
  // The target is about 129 degrees away, which takes 13 steps of 10; 15 leaves a little room for
  // rounding.
  EXPECT_LE(steps, 15);
}

}  // namespace
}  // namespace platform
