// AnimationCurve: a designer-set curve of keyframes with tangents, evaluated
// by cubic Hermite interpolation between keys.
//
// Use: curve.keys = {{0, 0, 0, 2}, {1, 1, 0, 0}}; curve.Evaluate(0.5f).
// Outside the first and last key the end values hold (clamped). An empty
// curve evaluates to 0; a single key to its value.
// Stored in templates and data files as a list of keys (time, value,
// inTangent, outTangent), see assets/.
// An infinite tangent (either side of a segment) makes that segment a step
// holding the left key's value. Factories given t1 < t0 swap the ends; equal
// times give a single key.
// Does not: loop or ping-pong outside its keys, or weight tangents.
#pragma once

#include <vector>

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   ///< slope arriving at the key (value per time)
  float outTangent = 0.0f;  ///< slope leaving the key
};

struct AnimationCurve {
  std::vector<Keyframe> keys;  ///< sorted by time

  float Evaluate(float time) const;
  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// Flat tangents from (t0, v0) to (t1, v1): a smooth S shape.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// Time of the last key, 0 when empty.
  float Duration() const { return keys.empty() ? 0.0f : keys.back().time; }
};

}  // namespace platform
