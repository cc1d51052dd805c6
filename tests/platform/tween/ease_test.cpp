#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// Values worked out by hand from the closed forms (see ease.cpp).
TEST(Ease, MatchesHandWorkedPoints) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InSine, 0.5f, 0.2928932f},       // 1 - cos(pi/4)
      {Ease::OutSine, 0.5f, 0.7071068f},      // sin(pi/4)
      {Ease::InOutSine, 0.25f, 0.1464466f},   // (1 - cos(pi/4)) / 2
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InExpo, 0.5f, 0.03125f},         // 2^-5
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},    // 2^-6
      {Ease::InCirc, 0.5f, 0.1339746f},       // 1 - sqrt(3/4)
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InBack, 0.5f, -0.0876975f},      // overshoot 1.70158
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},  // overshoot scaled by 1.525
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.2f, 0.3025f},       // first arc: 7.5625 t^2
      {Ease::OutBounce, 0.5f, 0.765625f},     // second arc
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::OutElastic, 0.1f, 1.25f},        // 2^-1 sin(pi/6) + 1
      {Ease::InElastic, 0.9f, -0.25f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const EaseCase& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-6f) << EaseName(c.ease) << " at " << c.t;
  }
}

// The sine eases take a shortcut inside (0, 1); it must match the closed
// forms across the range, near both ends and when extrapolating beyond them.
TEST(Ease, SineEasesFollowTheirClosedForms) {
  constexpr double kPi = 3.14159265358979323846;
  for (int i = -50; i <= 150; ++i) {
    const float t = static_cast<float>(i) / 100.0f + (i % 7) * 1e-3f;
    EXPECT_NEAR(EaseValue(Ease::InSine, t), 1.0 - std::cos(t * kPi / 2.0), 1e-6) << t;
    EXPECT_NEAR(EaseValue(Ease::OutSine, t), std::sin(t * kPi / 2.0), 1e-6) << t;
    EXPECT_NEAR(EaseValue(Ease::InOutSine, t), 0.5 - 0.5 * std::cos(t * kPi), 1e-6) << t;
  }
  EXPECT_EQ(EaseValue(Ease::InOutSine, 1.0f), 1.0f);
  EXPECT_EQ(EaseValue(Ease::OutSine, 1.0f), 1.0f);
  EXPECT_EQ(EaseValue(Ease::InSine, 1.0f), 1.0f);
}

TEST(Ease, EveryEaseRunsFromZeroToOne) {
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << EaseName(ease);
    EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << EaseName(ease);
    Ease back = Ease::Linear;
    EXPECT_TRUE(EaseFromName(EaseName(ease), back));
    EXPECT_EQ(back, ease);
  }
}

TEST(Ease, ParametersShapeBackAndElastic) {
  // No overshoot: InBack is a plain cube.
  EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
  // Amplitude 2: phase shift p/(2 pi) asin(1/2) = 0.025, so the sine peaks at t = 0.1.
  EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.1f, 2.0f, 0.3f), 2.0f, 1e-5f);
  // Amplitudes below 1 count as 1.
  EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.1f, 0.5f, 0.3f), 1.25f, 1e-5f);
}

}  // namespace
}  // namespace platform
