// Euler angles: known rotations, the composition order, and round trips.
#include <gtest/gtest.h>

#include "platform/math/functions.h"
#include "platform/math/random.h"
#include "tests/platform/math/math_test_util.h"

namespace platform {
namespace {

using testing::SameAngle;
using testing::SameRotation;
using testing::VecNear;

// Where one axis goes under a known rotation.
struct KnownCase {
  const char* name;
  Vec3 euler;
  Vec3 axis, image;
};

class EulerKnownTest : public ::testing::TestWithParam<KnownCase> {};

TEST_P(EulerKnownTest, MapsAxis) {
  const KnownCase& c = GetParam();
  EXPECT_TRUE(VecNear(QuatFromEuler(c.euler) * c.axis, c.image, 1e-6f));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EulerKnownTest,
    ::testing::Values(
        KnownCase{"Yaw90ForwardToRight", {0, 90, 0}, kVec3Forward, kVec3Right},
        KnownCase{"Yaw90RightToBack", {0, 90, 0}, kVec3Right, -kVec3Forward},
        KnownCase{"YawMinus90ForwardToLeft", {0, -90, 0}, kVec3Forward, -kVec3Right},
        KnownCase{"Yaw180", {0, 180, 0}, kVec3Forward, -kVec3Forward},
        KnownCase{"Pitch90ForwardToDown", {90, 0, 0}, kVec3Forward, -kVec3Up},
        KnownCase{"Pitch90UpToForward", {90, 0, 0}, kVec3Up, kVec3Forward},
        KnownCase{"Roll90UpToLeft", {0, 0, 90}, kVec3Up, -kVec3Right},
        KnownCase{"Roll90RightToUp", {0, 0, 90}, kVec3Right, kVec3Up},
        // Order: roll, then pitch, then yaw (q = qY * qX * qZ).
        // Up -> (roll) -X -> (pitch, about X) -X -> (yaw) +Z.
        KnownCase{"RollPitchYawUp", {90, 90, 90}, kVec3Up, kVec3Forward},
        // Forward -> (roll) +Z -> (pitch) -Y -> (yaw) -Y.
        KnownCase{"PitchThenYawForward", {90, 90, 0}, kVec3Forward, -kVec3Up},
        // Up -> (pitch) +Z -> (yaw) +X.
        KnownCase{"PitchThenYawUp", {90, 90, 0}, kVec3Up, kVec3Right}),
    [](const ::testing::TestParamInfo<KnownCase>& info) { return std::string(info.param.name); });

TEST(EulerTest, ComposesYawPitchRoll) {
  const Vec3 e(25.0f, -40.0f, 70.0f);
  const Quat expected = AngleAxis(e.y, kVec3Up) * AngleAxis(e.x, kVec3Right) * AngleAxis(e.z, kVec3Forward);
  EXPECT_TRUE(SameRotation(QuatFromEuler(e), expected, 1e-4f));
}

TEST(EulerTest, HandWorkedQuaternions) {
  const float h = std::sqrt(0.5f);
  const Quat yaw = QuatFromEuler(Vec3(0, 90, 0));
  EXPECT_NEAR(yaw.w, h, 1e-7f);
  EXPECT_NEAR(yaw.y, h, 1e-7f);
  EXPECT_NEAR(yaw.x, 0.0f, 1e-7f);
  EXPECT_NEAR(yaw.z, 0.0f, 1e-7f);
  const Quat pitch = QuatFromEuler(Vec3(90, 0, 0));
  EXPECT_NEAR(pitch.w, h, 1e-7f);
  EXPECT_NEAR(pitch.x, h, 1e-7f);
}

// Angles in canonical form come back as they went in.
struct RoundTripCase {
  Vec3 euler;
};

class EulerRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(EulerRoundTripTest, ReadsBackTheSameAngles) {
  const Vec3 in = GetParam().euler;
  const Vec3 out = EulerFromQuat(QuatFromEuler(in));
  EXPECT_TRUE(SameAngle(out.x, in.x, 1e-3f)) << "pitch";
  EXPECT_TRUE(SameAngle(out.y, in.y, 1e-3f)) << "yaw";
  EXPECT_TRUE(SameAngle(out.z, in.z, 1e-3f)) << "roll";
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(out[i], 0.0f);
    EXPECT_LT(out[i], 360.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EulerRoundTripTest,
    ::testing::Values(RoundTripCase{{0, 0, 0}}, RoundTripCase{{0, 90, 0}}, RoundTripCase{{45, 0, 0}},
                      RoundTripCase{{0, 0, 30}}, RoundTripCase{{10, 20, 30}},
                      RoundTripCase{{350, 45, 0}}, RoundTripCase{{0, 270, 90}},
                      RoundTripCase{{80, 200, 300}}, RoundTripCase{{275, 5, 359}},
                      RoundTripCase{{89, 120, 40}}, RoundTripCase{{271, 300, 10}},
                      RoundTripCase{{0, 180, 0}}, RoundTripCase{{0, 359.5f, 0}},
                      // gimbal lock with no roll reads back as written
                      RoundTripCase{{90, 30, 0}}, RoundTripCase{{270, 200, 0}}));

// Other spellings of a rotation read back in canonical form.
struct CanonicalCase {
  Vec3 in, out;
};

class EulerCanonicalTest : public ::testing::TestWithParam<CanonicalCase> {};

TEST_P(EulerCanonicalTest, ReadsBackCanonical) {
  const CanonicalCase& c = GetParam();
  const Vec3 out = EulerFromQuat(QuatFromEuler(c.in));
  EXPECT_TRUE(SameAngle(out.x, c.out.x, 1e-3f)) << "pitch " << out.x;
  EXPECT_TRUE(SameAngle(out.y, c.out.y, 1e-3f)) << "yaw " << out.y;
  EXPECT_TRUE(SameAngle(out.z, c.out.z, 1e-3f)) << "roll " << out.z;
  EXPECT_TRUE(SameRotation(QuatFromEuler(out), QuatFromEuler(c.in), 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EulerCanonicalTest,
    ::testing::Values(
        // negative and over-full turns wrap into [0, 360)
        CanonicalCase{{-10, -20, -30}, {350, 340, 330}}, CanonicalCase{{0, 450, 0}, {0, 90, 0}},
        // a pitch past the vertical is the same as yaw and roll turned half round
        CanonicalCase{{100, 0, 0}, {80, 180, 180}}, CanonicalCase{{180, 0, 0}, {0, 180, 180}},
        CanonicalCase{{135, 10, 20}, {45, 190, 200}},
        // gimbal lock: roll 0, yaw carries the turn (yaw - roll looking down,
        // yaw + roll looking up)
        CanonicalCase{{90, 30, 20}, {90, 10, 0}}, CanonicalCase{{-90, 30, 20}, {270, 50, 0}},
        CanonicalCase{{90, 0, 45}, {90, 315, 0}}));

TEST(EulerTest, UnnormalisedQuaternionReadsTheSame) {
  const Quat q = QuatFromEuler(Vec3(10, 20, 30));
  const Vec3 out = EulerFromQuat(q * 3.0f);
  EXPECT_TRUE(SameAngle(out.x, 10, 1e-3f));
  EXPECT_TRUE(SameAngle(out.y, 20, 1e-3f));
  EXPECT_TRUE(SameAngle(out.z, 30, 1e-3f));
  EXPECT_TRUE(VecNear(EulerFromQuat(-q), out, 1e-3f));  // -q is the same rotation
  EXPECT_TRUE(VecNear(EulerFromQuat(Quat(0, 0, 0, 0)), kVec3Zero, 0.0f));
}

TEST(EulerTest, RandomRotationsRoundTrip) {
  Random rng(1234);
  for (int i = 0; i < 5000; ++i) {
    // Some near the gimbal-locked pitches, the rest anywhere.
    Vec3 e(rng.Range(-720.0f, 720.0f), rng.Range(-720.0f, 720.0f), rng.Range(-720.0f, 720.0f));
    if (i % 5 == 0) e.x = (i % 10 == 0 ? 90.0f : -90.0f) + rng.Range(-0.01f, 0.01f);
    const Quat q = QuatFromEuler(e);
    const Vec3 out = EulerFromQuat(q);
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(out[k], 0.0f) << i;
      ASSERT_LT(out[k], 360.0f) << i;
    }
    ASSERT_TRUE(out.x <= 90.0f || out.x >= 270.0f) << out.x;
    ASSERT_TRUE(SameRotation(QuatFromEuler(out), q, 2e-3f))
        << i << ": " << e.x << " " << e.y << " " << e.z << " -> " << out.x << " " << out.y << " "
        << out.z;
  }
}

TEST(EulerTest, LookRotationReadsAsYawAndPitch) {
  // Aiming 30 degrees below the horizon towards +X: pitch 30, yaw 90.
  const Vec3 dir(std::cos(30.0f * kDeg2Rad), -std::sin(30.0f * kDeg2Rad), 0.0f);
  const Vec3 e = EulerFromQuat(LookRotation(dir));
  EXPECT_TRUE(SameAngle(e.x, 30.0f, 1e-3f));
  EXPECT_TRUE(SameAngle(e.y, 90.0f, 1e-3f));
  EXPECT_TRUE(SameAngle(e.z, 0.0f, 1e-3f));
}

}  // namespace
}  // namespace platform
