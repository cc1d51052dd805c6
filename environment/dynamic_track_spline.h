// TrackSpline: a smooth curve through a list of points, measured by distance
// along it, for props that follow a track.
//
// The curve passes through every point in order (a Catmull-Rom curve, the
// end points doubled so it starts and ends on them); two points make a
// straight line. Points are in the object's local space and so are the
// positions it gives. Distances are measured along the curve from the first
// point and are clamped to its two ends. A rotation looks along the curve,
// with the up axis kept towards +Y.
// Does not: close into a loop, bank on bends, or see a point moved after it
// was first measured unless Remeasure is called.
#pragma once

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"

class TrackSpline : public platform::Component {
 public:
  /// The points the curve passes through, in order (tuning value).
  std::vector<platform::Vec3> points;
  /// Straight pieces per span when measuring length (tuning value).
  int samplesPerSpan = 16;

  /// Length along the curve; 0 with fewer than two points.
  float Length() const;
  /// The point `distance` along the curve, in local space.
  platform::Vec3 PointAtDistance(float distance) const;
  /// The curve's own parameter, 0 at the first point and 1 at the last, at
  /// `distance` along it (clamped to the ends).
  float DistanceToParameter(float distance) const;
  /// The point at parameter `t` in [0, 1] (clamped).
  platform::Vec3 PointAt(float t) const;
  /// Local rotation looking along the curve at parameter `t`.
  platform::Quat RotationAt(float t) const;
  /// Measures the curve again after its points changed.
  void Remeasure() {
    lengths_.clear();
    samples_.clear();
  }

  std::string_view TypeName() const override { return "TrackSpline"; }
  void Reflect(platform::FieldVisitor& v) override;

 private:
  void Measure() const;
  /// Arc length at each sample, samplesPerSpan per span, from 0.
  mutable std::vector<float> lengths_;
  mutable std::vector<platform::Vec3> samples_;  ///< the curve at those samples
};
