// Shared expectations for the maths tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/functions.h"

namespace platform::testing {

// Limits the straight-line distance, not the error on each axis: being off by 0.003 and 0.004 on
// two axes counts as 0.005. The bound is inclusive, so a tol of 0 still accepts exact equality. A
// NaN component fails, since its comparison is false.
inline ::testing::AssertionResult VecNear(const Vec3& actual, const Vec3& expected, float tol) {
  if (glm::length(actual - expected) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ") is not within " << tol << " of (" << expected.x
                                       << ", " << expected.y << ", " << expected.z << ")";
}

/// Same rotation (q and -q alike), within tolDegrees.
inline ::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected,
                                               float tolDegrees) {
  const float angle = Angle(actual, expected);
  if (angle <= tolDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "rotations (w " << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z
         << ") and (w " << expected.w << ", " << expected.x << ", " << expected.y << ", "
         << expected.z << ") differ by " << angle << " degrees";
}

// The dot product is the squared length, so 1e-5 here allows an error of about 5e-6 in the length
// itself.
inline bool IsFiniteUnit(const Quat& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
         std::fabs(glm::dot(q, q) - 1.0f) < 1e-5f;
}

/// Angles equal modulo 360.
inline ::testing::AssertionResult SameAngle(float actual, float expected, float tol) {
  // The wrapped difference makes 359 and 1 two degrees apart, not 358. Swapping the arguments
  // would only change its sign, which fabs drops.
  const float d = DeltaAngle(expected, actual);
  if (std::fabs(d) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tol << " degrees of "
                                       << expected;
}

}  // namespace platform::testing
