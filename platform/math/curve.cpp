#include "platform/math/curve.h"

#include <algorithm>
#include <cmath>

namespace platform {

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  const Keyframe& first = keys.front();
  const Keyframe& last = keys.back();
  if (!(time > first.time)) return first.value;  // also a NaN time
  if (time >= last.time) return last.value;

  // The segment [k0, k1] with k0.time <= time < k1.time. Searching only the
  // inner keys keeps the index in range even for badly sorted keys.
  const auto it = std::upper_bound(keys.begin() + 1, keys.end() - 1, time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  const float dt = k1.time - k0.time;
  if (!(dt > 0.0f)) return k1.value;

  const float m0 = k0.outTangent;
  const float m1 = k1.inTangent;
  // An infinite tangent marks a step: hold the left key's value.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;

  // Cubic Hermite on s in [0, 1]; tangents are per unit time, so scale by dt.
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

namespace {

// Two keys from (t0, v0) to (t1, v1), in time order; `linear` gives both the
// straight line's slope, otherwise the tangents are flat.
AnimationCurve TwoKeys(float t0, float v0, float t1, float v1, bool linear) {
  AnimationCurve curve;
  if (t0 == t1) {
    curve.keys = {{t0, v0, 0.0f, 0.0f}};
    return curve;
  }
  if (t1 < t0) {
    std::swap(t0, t1);
    std::swap(v0, v1);
  }
  const float slope = linear ? (v1 - v0) / (t1 - t0) : 0.0f;
  curve.keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
  return curve;
}

}  // namespace

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return TwoKeys(t0, v0, t1, v1, true);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return TwoKeys(t0, v0, t1, v1, false);
}

}  // namespace platform
