/*
 * Maps normalised time to progress along a chosen curve. EaseValue first offers the ease to
 * InlineEase, and the switch computes the Expo, Circ, Elastic and Bounce curves that it did not
 * answer. The Elastic helpers share ElasticShift, and the Bounce curves are all built from
 * BounceOut. A name table, kept in enum order, converts between eases and strings.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/tween/ease_inline.h"

namespace platform {
namespace {

using ease_detail::kPiF;
constexpr float kTwoPi = 2.0f * kPiF;

float BounceOut(float t) {
  // The factor is 2.75 squared, so the first arc reaches 1 at t = 1 / 2.75. The later arcs dip to
  // 0.75, 0.9375 and 0.984375 and climb back to 1: t = 0.5 falls in the second and gives about
  // 0.766.
  constexpr float k = 7.5625f;
  if (t < 1.0f / 2.75f) return k * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return k * t * t + 0.984375f;
}
float BounceIn(float t) { return 1.0f - BounceOut(1.0f - t); }

// Phase shift of the elastic sine for amplitude a (>= 1) and period p.
float ElasticShift(float& a, float p) {
  // asin needs an argument of at most 1. `a` is a reference, so the caller's wave uses the raised
  // amplitude too.
  if (a < 1.0f) a = 1.0f;
  return p / kTwoPi * std::asin(1.0f / a);
}
float ElasticIn(float t, float a, float p) {
  // Pins the start exactly; the decay factor is still 2^-10, about 0.001, at t = 0.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  if (p <= 0.0f) p = 0.3f;
  const float s = ElasticShift(a, p);
  t -= 1.0f;
  return -(a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
}
float ElasticOut(float t, float a, float p) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  if (p <= 0.0f) p = 0.3f;
  const float s = ElasticShift(a, p);
  return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}
float ElasticInOut(float t, float a, float p) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  if (p <= 0.0f) p = 0.45f;
  const float s = ElasticShift(a, p);
  // Time now runs from -1 to 1, and the two halves meet at 0.5, since the wave is -1 in the
  // middle.
  t = 2.0f * t - 1.0f;
  const float wave = a * std::sin((t - s) * kTwoPi / p);
  if (t < 0.0f) return -0.5f * std::exp2(10.0f * t) * wave;
  return 0.5f * std::exp2(-10.0f * t) * wave + 1.0f;
}

// Must follow the order of the Ease enum, whose values index it.
constexpr std::array<std::string_view, static_cast<int>(Ease::Count)> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float DefaultEaseParameter(Ease ease) {
  switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
      return kDefaultOvershoot;
    default:
      return 1.0f;
  }
}

float EaseValue(Ease ease, float t, float p1, float period) {
  if (float v; ease_detail::InlineEase(ease, t, p1, v)) return v;
  switch (ease) {
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
      return 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
    // max keeps the root's argument from going negative when t lies outside [0, 1].
    case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc: return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc:
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)));
      return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f))) + 1.0f);
    case Ease::InElastic: return ElasticIn(t, p1, period);
    case Ease::OutElastic: return ElasticOut(t, p1, period);
    case Ease::InOutElastic: return ElasticInOut(t, p1, period);
    case Ease::InBounce: return BounceIn(t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce:
      // Squeezes a whole BounceIn into the first half: t = 0.25 gives half of BounceIn(0.5), about
      // 0.117.
      if (t < 0.5f) return 0.5f * BounceIn(2.0f * t);
      return 0.5f * BounceOut(2.0f * t - 1.0f) + 0.5f;
    default: break;
  }
  return t;
}

std::string_view EaseName(Ease ease) {
  const auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : kNames[0];
}

bool EaseFromName(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace platform
