// AnimationCurve: values at keys, between keys (cubic Hermite) and outside.
#include "platform/math/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

struct EvalCase {
  float time, value;
};

// The tolerance is absolute, and the message names the time, since one call checks many points.
void ExpectCurve(const AnimationCurve& curve, std::initializer_list<EvalCase> cases) {
  for (const EvalCase& c : cases)
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << "at time " << c.time;
}

TEST(CurveTest, LinearIsAStraightLineClampedOutside) {
  const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
  ASSERT_EQ(line.keys.size(), 2u);
  // The slope in value per unit of time: (4 - 0) / (2 - 0) = 2. Both ends need it for the cubic to
  // become a straight line.
  EXPECT_EQ(line.keys[0].outTangent, 2.0f);
  EXPECT_EQ(line.keys[1].inTangent, 2.0f);
  ExpectCurve(line, {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 2.0f}, {1.5f, 3.0f}, {2.0f, 4.0f},
                     {-1.0f, 0.0f}, {3.0f, 4.0f}, {-1e9f, 0.0f}, {1e9f, 4.0f}});
  EXPECT_EQ(line.Duration(), 2.0f);
}

TEST(CurveTest, EaseInOutIsFlatAtTheEnds) {
  // Flat tangents: the Hermite blend 3s^2 - 2s^3 from 0 to 1.
  const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  // At s = 0.25: 3 * 0.0625 - 2 * 0.015625 = 0.15625. The value at 0.75 mirrors it, 1 - 0.15625.
  ExpectCurve(ease, {{0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f},
                     {1.0f, 1.0f}, {-2.0f, 0.0f}, {2.0f, 1.0f}});
  // Scaled: times 2..4, values 10..20.
  const AnimationCurve scaled = AnimationCurve::EaseInOut(2.0f, 10.0f, 4.0f, 20.0f);
  // Time 2.5 is s = (2.5 - 2) / 2 = 0.25, so the value is 10 + 10 * 0.15625 = 11.5625.
  ExpectCurve(scaled, {{2.0f, 10.0f}, {2.5f, 11.5625f}, {3.0f, 15.0f}, {4.0f, 20.0f}});
}

TEST(CurveTest, HermiteUsesTheKeysTangents) {
  // The header's example: leaves 0 with slope 2, arrives at 1 flat.
  // At s = 1/2: h10 = 1/8 and h01 = 1/2, so 1/8 * 2 + 1/2 = 0.75.
  AnimationCurve curve;
  // The fields of a key are time, value, in tangent, out tangent.
  curve.keys = {{0, 0, 0, 2}, {1, 1, 0, 0}};
  ExpectCurve(curve, {{0.0f, 0.0f}, {0.5f, 0.75f}, {1.0f, 1.0f}});
  // Near the first key the slope is the out tangent.
  EXPECT_NEAR((curve.Evaluate(1e-3f) - curve.Evaluate(0.0f)) / 1e-3f, 2.0f, 1e-2f);
}

TEST(CurveTest, SeveralKeysPickTheirSegment) {
  AnimationCurve curve;
  // Time 1 belongs to both segments and must give the key's own value, 10.
  curve.keys = {{0, 0, 0, 0}, {1, 10, 0, 0}, {3, 0, -5, -5}};
  // [1, 3] at s = 1/2, dt = 2: h00 * 10 + h11 * dt * (-5) = 5 + (-1/8)(2)(-5) = 6.25.
  ExpectCurve(curve, {{0.0f, 0.0f}, {0.5f, 5.0f}, {1.0f, 10.0f}, {2.0f, 6.25f}, {3.0f, 0.0f},
                      {4.0f, 0.0f}, {-1.0f, 0.0f}});
  EXPECT_EQ(curve.Duration(), 3.0f);
}

TEST(CurveTest, EmptyAndSingleKey) {
  AnimationCurve empty;
  // With no keys there is no value to hold, so the result is 0.
  EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
  EXPECT_EQ(empty.Duration(), 0.0f);
  AnimationCurve single;
  // One key has no segment to blend, and its slope of 1 must not extend the curve: the value is 7
  // at all times.
  single.keys = {{2.0f, 7.0f, 1.0f, 1.0f}};
  ExpectCurve(single, {{0.0f, 7.0f}, {2.0f, 7.0f}, {5.0f, 7.0f}});
  // Factories with equal times give one key.
  EXPECT_EQ(AnimationCurve::Linear(1, 3, 1, 9).keys.size(), 1u);
  // The first value is the one kept, 3 and not 9.
  EXPECT_EQ(AnimationCurve::EaseInOut(1, 3, 1, 9).Evaluate(5.0f), 3.0f);
}

TEST(CurveTest, ReversedFactoryEndsAreSwapped) {
  // Time and value swap together: the line runs from (0, 0) to (2, 4), so time 1 gives 2.
  const AnimationCurve line = AnimationCurve::Linear(2.0f, 4.0f, 0.0f, 0.0f);
  ExpectCurve(line, {{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 4.0f}});
}

TEST(CurveTest, InfiniteTangentIsAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve curve;
  // Put into the Hermite sum, an infinite tangent would give infinity or NaN. The segment holds
  // its left value instead, up to but not including the next key.
  curve.keys = {{0, 1, 0, inf}, {1, 5, inf, 0}};
  ExpectCurve(curve, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.999f, 1.0f}, {1.0f, 5.0f}});
}

TEST(CurveTest, KeysAtTheSameTimeJump) {
  AnimationCurve curve;
  // The middle segment has zero length, so dividing by its duration must be avoided. At time 1
  // exactly the later key wins.
  curve.keys = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}};
  ExpectCurve(curve, {{0.5f, 0.0f}, {1.0f, 5.0f}, {1.5f, 5.0f}});
}

TEST(CurveTest, NanTimeGivesTheFirstValue) {
  // Starting at 3 tells the first key's value apart from a plain 0. NaN fails every ordering
  // comparison, so range checks alone may let it through.
  const AnimationCurve line = AnimationCurve::Linear(0.0f, 3.0f, 1.0f, 4.0f);
  EXPECT_EQ(line.Evaluate(std::numeric_limits<float>::quiet_NaN()), 3.0f);
}

}  // namespace
}  // namespace platform
