// The cheap eases, inlined where a frame pass eases every record.
//
// Models: the polynomial, Back and Sine eases written out so the tween update
// can switch on the ease instead of calling EaseValue; EaseValue uses the same
// functions, so both give the same numbers bit for bit.
// Use: float k; if (!InlineEase(ease, t, overshoot, k)) k = EaseValue(...);
// Does not: cover Expo, Circ, Elastic or Bounce (InlineEase returns false).
#pragma once

#include <cmath>

#include "platform/tween/ease.h"

namespace platform::ease_detail {

inline constexpr float kPiF = 3.14159265358979323846f;

[[gnu::always_inline]] inline float PowIn(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
[[gnu::always_inline]] inline float PowOut(float t, int n) { return 1.0f - PowIn(1.0f - t, n); }
[[gnu::always_inline]] inline float PowInOut(float t, int n) {
  if (t < 0.5f) return PowIn(2.0f * t, n) * 0.5f;
  return 1.0f - PowIn(2.0f - 2.0f * t, n) * 0.5f;
}

[[gnu::always_inline]] inline float BackIn(float t, float s) { return t * t * ((s + 1.0f) * t - s); }
[[gnu::always_inline]] inline float BackOut(float t, float s) {
  t -= 1.0f;
  return t * t * ((s + 1.0f) * t + s) + 1.0f;
}
[[gnu::always_inline]] inline float BackInOut(float t, float s) {
  s *= 1.525f;
  if (t < 0.5f) return 0.5f * BackIn(2.0f * t, s);
  return 0.5f * BackOut(2.0f * t - 1.0f, s) + 0.5f;
}

/// sin(pi·u) for |u| <= 1/2: its Taylor series to u^11, within 1e-7 of the
/// library sine there and a good deal cheaper.
[[gnu::always_inline]] inline float SinPiHalfTurn(float u) {
  const float x = kPiF * u;
  const float x2 = x * x;
  const float p = -1.0f / 39916800.0f;
  const float q = ((((p * x2 + 1.0f / 362880.0f) * x2 - 1.0f / 5040.0f) * x2 + 1.0f / 120.0f) * x2 -
                   1.0f / 6.0f) * x2;
  return x + x * q;
}

/// The Sine eases. Strictly inside (0, 1) they use SinPiHalfTurn; at the ends
/// (exactly 0 and 1 there) and outside, where they extrapolate, the library
/// cosine.
[[gnu::always_inline]] inline float InSine(float t) {
  if (t > 0.0f && t < 1.0f) return 1.0f - SinPiHalfTurn(0.5f - 0.5f * t);
  return 1.0f - std::cos(t * kPiF * 0.5f);
}
[[gnu::always_inline]] inline float OutSine(float t) {
  if (t > 0.0f && t < 1.0f) return SinPiHalfTurn(0.5f * t);
  return std::sin(t * kPiF * 0.5f);
}
[[gnu::always_inline]] inline float InOutSine(float t) {
  if (t > 0.0f && t < 1.0f) return 0.5f + 0.5f * SinPiHalfTurn(t - 0.5f);
  return -0.5f * (std::cos(kPiF * t) - 1.0f);
}

/// Writes the ease's value at `t` to `out` and returns true, for the eases
/// above; false (and `out` untouched) for the others.
[[gnu::always_inline]] inline bool InlineEase(Ease ease, float t, float overshoot, float& out) {
  switch (ease) {
    case Ease::Linear: out = t; return true;
    case Ease::InSine: out = InSine(t); return true;
    case Ease::OutSine: out = OutSine(t); return true;
    case Ease::InOutSine: out = InOutSine(t); return true;
    case Ease::InQuad: out = PowIn(t, 2); return true;
    case Ease::OutQuad: out = PowOut(t, 2); return true;
    case Ease::InOutQuad: out = PowInOut(t, 2); return true;
    case Ease::InCubic: out = PowIn(t, 3); return true;
    case Ease::OutCubic: out = PowOut(t, 3); return true;
    case Ease::InOutCubic: out = PowInOut(t, 3); return true;
    case Ease::InQuart: out = PowIn(t, 4); return true;
    case Ease::OutQuart: out = PowOut(t, 4); return true;
    case Ease::InOutQuart: out = PowInOut(t, 4); return true;
    case Ease::InQuint: out = PowIn(t, 5); return true;
    case Ease::OutQuint: out = PowOut(t, 5); return true;
    case Ease::InOutQuint: out = PowInOut(t, 5); return true;
    case Ease::InBack: out = BackIn(t, overshoot); return true;
    case Ease::OutBack: out = BackOut(t, overshoot); return true;
    case Ease::InOutBack: out = BackInOut(t, overshoot); return true;
    default: return false;
  }
}

}  // namespace platform::ease_detail
