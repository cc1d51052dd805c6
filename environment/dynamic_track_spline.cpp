/*
 * Evaluates a curve either directly by parameter or by distance through a table of samples. The
 * first distance query fills the table through Measure, and it then stays until Remeasure empties
 * it. PointAt and RotationAt read `points` live, so after an edit without Remeasure, positions by
 * distance follow the old curve while rotations follow the new one.
 */
#include "environment/dynamic_track_spline.h"

#include <algorithm>
#include <cmath>

#include "platform/math/functions.h"
#include "platform/scene/reflect.h"

using namespace platform;

void TrackSpline::Reflect(FieldVisitor& v) {
  Field(v, "points", points);
  Field(v, "samplesPerSpan", samplesPerSpan);
}

namespace {

// Runs from p1 at u = 0 to p2 at u = 1; p0 and p3 only shape the tangents. Speed is uneven even on
// a straight line: with two points 40 apart and the ends doubled, u = 0.25 lies 8.125 along, not
// 10.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

}  // namespace

Vec3 TrackSpline::PointAt(float t) const {
  const int n = static_cast<int>(points.size());
  if (n == 0) return Vec3(0.0f);
  if (n == 1) return points[0];
  const int spans = n - 1;
  const float s = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(spans);
  // The cap keeps t = 1 in the last span. With three points, t = 0.75 gives s = 1.5, so span 1 at
  // u = 0.5; t = 1 gives s = 2, capped to span 1 at u = 1.
  const int i = std::min(static_cast<int>(s), spans - 1);
  const float u = s - static_cast<float>(i);
  const Vec3& p1 = points[static_cast<std::size_t>(i)];
  const Vec3& p2 = points[static_cast<std::size_t>(i + 1)];
  const Vec3& p0 = i > 0 ? points[static_cast<std::size_t>(i - 1)] : p1;
  const Vec3& p3 = i + 2 < n ? points[static_cast<std::size_t>(i + 2)] : p2;
  return CatmullRom(p0, p1, p2, p3, u);
}

void TrackSpline::Measure() const {
  // A filled table means already measured. With fewer than two points it stays empty, which the
  // callers test for.
  if (!lengths_.empty() || points.size() < 2) return;
  const int samples = std::max(1, samplesPerSpan) * static_cast<int>(points.size() - 1);
  lengths_.assign(static_cast<std::size_t>(samples) + 1, 0.0f);
  samples_.assign(static_cast<std::size_t>(samples) + 1, PointAt(0.0f));
  for (int k = 1; k <= samples; ++k) {
    const auto i = static_cast<std::size_t>(k);
    samples_[i] = PointAt(static_cast<float>(k) / static_cast<float>(samples));
    lengths_[i] = lengths_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
  }
}

float TrackSpline::Length() const {
  Measure();
  return lengths_.empty() ? 0.0f : lengths_.back();
}

float TrackSpline::DistanceToParameter(float distance) const {
  Measure();
  if (lengths_.size() < 2 || lengths_.back() <= 0.0f) return 0.0f;
  const float d = std::clamp(distance, 0.0f, lengths_.back());
  const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), d);
  // At distance 0 the search lands on entry 0, which has no piece before it, hence the minimum of
  // 1. For lengths 0, 4, 10 and d = 7 it finds k = 2, halfway from 4 to 10, and returns (1 + 0.5)
  // / 2 = 0.75.
  const auto k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - lengths_.begin()));
  const float a = lengths_[k - 1], b = lengths_[k];
  const float within = b > a ? (d - a) / (b - a) : 0.0f;
  return (static_cast<float>(k - 1) + within) / static_cast<float>(lengths_.size() - 1);
}

Vec3 TrackSpline::PointAtDistance(float distance) const {
  // Along the measured pieces rather than through the parameter: the curve's
  // own speed varies within a piece, the pieces are straight.
  const float t = DistanceToParameter(distance);
  if (samples_.size() < 2) return PointAt(t);
  const float s = t * static_cast<float>(samples_.size() - 1);
  const auto k = std::min(static_cast<std::size_t>(s), samples_.size() - 2);
  return glm::mix(samples_[k], samples_[k + 1], s - static_cast<float>(k));
}

Quat TrackSpline::RotationAt(float t) const {
  if (points.size() < 2) return QuatIdentity();
  const float c = std::clamp(t, 0.0f, 1.0f);
  // Half a measuring piece to each side, so the direction is a central difference; at the curve's
  // ends the clamps make it one-sided. Three points at 16 samples give 0.5 / 32.
  const float step = 0.5f / (static_cast<float>(std::max(1, samplesPerSpan)) * static_cast<float>(points.size() - 1));
  Vec3 along = PointAt(std::min(1.0f, c + step)) - PointAt(std::max(0.0f, c - step));
  // Where the curve has no local direction the line from first to last point stands in, and if
  // those coincide too, the identity does. Normalizing a zero vector would give NaN.
  if (glm::length(along) < 1e-6f) along = points.back() - points.front();
  if (glm::length(along) < 1e-6f) return QuatIdentity();
  return LookRotation(glm::normalize(along));
}
