/*
 * Scalar, angle, vector and quaternion helpers that keep no state between calls. Public angles are
 * in degrees and become radians only around the trigonometry. Degenerate input mostly gets a fixed
 * fallback, such as zero, identity or an unchanged argument, and guards written as !(x > limit)
 * send NaN there too. The angle functions rest on DeltaAngle for the shortest turn, and the
 * interpolating rotations on SlerpUnclamped.
 */
#include "platform/math/functions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Double versions for the Euler conversions, which work in double and round to float once at the
// end.
constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;
constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

// Below this squared length a vector counts as zero.
constexpr float kTinySq = 1e-20f;

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Wraps degrees into [0, 360) as a float; -0 reads 0.
float Wrap360(double degrees) {
  double r = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
  if (r < 0.0) r += 360.0;
  float f = static_cast<float>(r);
  if (f >= 360.0f) f = 0.0f;  // a value just below 360 can round up to it
  return f == 0.0f ? 0.0f : f;
}

Quat SafeNormalize(const Quat& q) {
  const float len2 = glm::dot(q, q);
  // Zero, NaN and overflowing lengths have no usable direction, so they give the identity.
  if (!(len2 > 0.0f) || !std::isfinite(len2)) return QuatIdentity();
  return q * (1.0f / std::sqrt(len2));
}

// A unit axis perpendicular to the unit vector `dir`: +Y made perpendicular
// to it when that is possible (so a half turn of a horizontal direction is a
// yaw), otherwise +X made perpendicular.
Vec3 PerpendicularAxis(const Vec3& dir) {
  Vec3 axis = kVec3Up - dir * dir.y;
  // What is left of +Y has squared length 1 - dir.y², which vanishes when dir is nearly vertical;
  // +X is then far from parallel to dir and can be normalised.
  if (glm::dot(axis, axis) < 1e-6f) axis = kVec3Right - dir * dir.x;
  return glm::normalize(axis);
}

}  // namespace

// --- scalars -----------------------------------------------------------------

float InverseLerp(float a, float b, float value) {
  // Avoids dividing by zero. A reversed range works: a = 10, b = 0, value = 2.5 gives -7.5 / -10 =
  // 0.75.
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

bool Approximately(float a, float b) {
  if (a == b) return true;
  // The tolerance scales with the larger value: 1000000 and 1000000.5 match, but 0 and 1e-9 do
  // not.
  return std::fabs(b - a) < 1e-6f * std::max(std::fabs(a), std::fabs(b));
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  double r = std::fmod(static_cast<double>(t), static_cast<double>(length));
  // Repeat(-1, 3) has remainder -1 and gives 2.
  if (r < 0.0) r += length;
  float f = static_cast<float>(r);
  // A tiny negative t plus length can round to length itself, which lies outside the range [0,
  // length).
  if (f >= length) f = 0.0f;
  return f == 0.0f ? 0.0f : f;
}

float PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float r = Repeat(t, length * 2.0f);
  // With length 3, t = 4 gives 3 - |4 - 3| = 2 on the way back, and t = 7 wraps to 1 and gives 1.
  return length - std::fabs(r - length);
}

float MoveTowards(float current, float target, float maxDelta) {
  const float diff = target - current;
  // Returning target exactly avoids rounding drift at the end. A negative maxDelta steps away:
  // from 5 towards 8 by -1 gives 4.
  if (std::fabs(diff) <= maxDelta) return target;
  return current + (diff < 0.0f ? -maxDelta : maxDelta);
}

int RoundToEven(float value) {
  if (std::isnan(value)) return 0;
  const double x = value;
  double r = std::floor(x);
  const double frac = x - r;  // exact: x and floor(x) are close floats
  // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The test is against
  // 0, not 1, because fmod(-3, 2) is -1.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
  constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
  // Converting an out-of-range double to int is undefined, so large values and infinities stop at
  // the limits.
  if (r <= kMin) return std::numeric_limits<int>::min();
  if (r >= kMax) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

// --- angles ------------------------------------------------------------------

float DeltaAngle(float current, float target) {
  double d = std::fmod(static_cast<double>(target) - static_cast<double>(current), 360.0);
  if (d < 0.0) d += 360.0;
  // From 350 to 10 the remainder is -340, then 20; from 10 to 350 it is 340, then -20.
  if (d > 180.0) d -= 360.0;
  const float f = static_cast<float>(d);
  return f <= -180.0f ? 180.0f : f;  // keep (-180, 180] after rounding
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Within reach, target comes back as given; otherwise the step runs along the unwrapped line, so
  // 350 towards 10 by 5 heads for 370 and gives 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// --- smoothing -----------------------------------------------------------------

namespace {
// ~exp(-omega·dt), good for the steps of usual frames, and never negative.
float SmoothDecay(float omega, float deltaTime) {
  const float x = omega * deltaTime;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

// One step of a critically damped spring, using its closed form with an approximate exponential.
// The velocity is the caller's memory between steps: pass the same variable each time, and change
// it only to restart the motion.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = SmoothDecay(omega, deltaTime);

  const float originalTarget = target;
  const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  // Limiting the gap limits the speed. With maxSpeed 10 and smoothTime 0.5 the gap is at most 5,
  // so moving from 0 to 100 the spring chases 5 in this step.
  target = current - change;

  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;

  // Never overshoot the real target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    // Leftover speed would carry the next step past the target.
    velocity = 0.0f;
  }
  return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& targetIn, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = SmoothDecay(omega, deltaTime);

  const Vec3 originalTarget = targetIn;
  Vec3 change = current - targetIn;
  const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  const float changeSq = glm::dot(change, change);
  // Scaling the whole vector keeps its direction, which limiting each component would not.
  if (changeSq > maxChange * maxChange) change *= maxChange / std::sqrt(changeSq);
  const Vec3 target = current - change;

  const Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vec3 output = target + (change + temp) * decay;

  // A positive dot product means the output lies beyond the target as seen from current; sideways
  // motion alone does not count.
  if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = kVec3Zero;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  // Moves the target to its nearest equivalent, so 350 towards 10 aims at 370. The result can
  // therefore leave 0..360.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

// --- vectors -------------------------------------------------------------------

float Angle(const Vec3& from, const Vec3& to) {
  const float la = glm::length(from);
  const float lb = glm::length(to);
  // A vector of almost no length has no direction, so the angle counts as 0.
  if (!(la * la > kTinySq) || !(lb * lb > kTinySq)) return 0.0f;
  const Vec3 a = from / la;
  const Vec3 b = to / lb;
  // atan2 keeps precision for tiny and near-opposite angles, unlike acos.
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float angle = Angle(from, to);
  // The sign tells which side the turn is on: +X to +Y is 90 about +Z and -90 about -Z. A zero dot
  // product keeps the angle positive.
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
  const float n2 = glm::dot(planeNormal, planeNormal);
  if (!(n2 > kTinySq)) return v;
  // Dividing by the squared length lets the normal have any length: (1, 2, 0) with normal (0, 2,
  // 0) gives (1, 0, 0).
  return v - planeNormal * (glm::dot(v, planeNormal) / n2);
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  maxLength = std::max(0.0f, maxLength);
  const float l2 = glm::dot(v, v);
  // This also returns a zero vector, so the division below never sees a zero length.
  if (l2 <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(l2));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  const Vec3 to = target - current;
  const float dist = glm::length(to);
  // Equal points must leave before the division. A negative maxDistance passes this test and moves
  // away from target.
  if (dist == 0.0f || (maxDistance >= 0.0f && dist <= maxDistance)) return target;
  return current + to * (maxDistance / dist);
}

Vec3 SlerpUnclamped(const Vec3& a, const Vec3& b, float t) {
  const float la = glm::length(a);
  const float lb = glm::length(b);
  // Without two directions there is no arc to follow, so the vectors are blended in a straight
  // line.
  if (!(la * la > kTinySq) || !(lb * lb > kTinySq)) return LerpUnclamped(a, b, t);
  const Vec3 da = a / la;
  const Vec3 db = b / lb;
  const Vec3 c = glm::cross(da, db);
  const float sinTheta = glm::length(c);
  const float cosTheta = glm::dot(da, db);
  // Length is blended apart from direction: lengths 2 and 4 give 3 at t = 0.5.
  const float length = la + (lb - la) * t;
  Vec3 axis;
  if (sinTheta > 1e-6f) {
    axis = c / sinTheta;
  } else if (cosTheta > 0.0f) {
    return da * length;  // same direction: only the length changes
  } else {
    // Opposite directions have no cross product to serve as axis, and any perpendicular one gives
    // a valid arc.
    axis = PerpendicularAxis(da);
  }
  const float theta = std::atan2(sinTheta, cosTheta);
  return (glm::angleAxis(theta * t, axis) * da) * length;
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

// --- rotations -------------------------------------------------------------------

Quat AngleAxis(float degrees, const Vec3& axis) {
  const float l2 = glm::dot(axis, axis);
  // An axis so long that its square overflows also gives the identity.
  if (!(l2 > kTinySq) || !std::isfinite(l2)) return QuatIdentity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / std::sqrt(l2));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  const float la = glm::length(from);
  const float lb = glm::length(to);
  if (!(la * la > kTinySq) || !(lb * lb > kTinySq) || !IsFinite(from) || !IsFinite(to))
    return QuatIdentity();
  const Vec3 a = from / la;
  const Vec3 b = to / lb;
  const Vec3 c = glm::cross(a, b);
  const float d = glm::dot(a, b);
  // At a half turn both w and the cross product vanish, leaving nothing to normalise, so an axis
  // has to be chosen.
  if (d < 0.0f && glm::dot(c, c) < 1e-12f) {
    const Vec3 axis = PerpendicularAxis(a);
    return Quat(0.0f, axis.x, axis.y, axis.z);  // half turn
  }
  // The quaternion of twice the wanted rotation, halved by normalising
  // (1 + cos, sin * axis). Near a half turn 1 + cos cancels badly; there
  // sin^2 / (1 - cos) gives the same value from the well-kept cross product.
  const float w = d >= 0.0f ? 1.0f + d : glm::dot(c, c) / (1.0f - d);
  // For a quarter turn d is 0 and c has length 1, so normalising gives 0.707 for both parts, the
  // cosine and sine of 45 degrees.
  return SafeNormalize(Quat(w, c.x, c.y, c.z));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float lf = glm::length(forward);
  if (!(lf * lf > kTinySq) || !IsFinite(forward)) return QuatIdentity();
  const Vec3 f = forward / lf;
  const float lu = glm::length(up);
  const Vec3 r = glm::cross(up, f);  // right = up x forward (left-handed axes)
  const float lr = glm::length(r);
  // The cross product shrinks as up nears the line of forward. Comparing it with lu makes the test
  // independent of up's length; the fallback is the shortest turn, with no control over roll.
  if (!(lu > 0.0f) || !IsFinite(up) || !(lr > 1e-6f * lu)) return FromToRotation(kVec3Forward, f);
  const Vec3 right = r / lr;
  // Rebuilt from two perpendicular unit vectors, so the up passed in need not be perpendicular to
  // forward.
  const Vec3 newUp = glm::cross(f, right);
  return SafeNormalize(glm::quat_cast(Mat3(right, newUp, f)));  // columns: images of X, Y, Z
}

Quat QuatFromEuler(const Vec3& degrees) {
  const glm::dquat qy = glm::angleAxis(degrees.y * kDegToRadD, glm::dvec3(0, 1, 0));
  const glm::dquat qx = glm::angleAxis(degrees.x * kDegToRadD, glm::dvec3(1, 0, 0));
  const glm::dquat qz = glm::angleAxis(degrees.z * kDegToRadD, glm::dvec3(0, 0, 1));
  // The rightmost factor acts first: roll about Z, then pitch about X, then yaw about Y.
  // EulerFromQuat reads its matrix in this same order, so change both together.
  return Quat(qy * qx * qz);
}

Vec3 EulerFromQuat(const Quat& qf) {
  const double w = qf.w, x = qf.x, y = qf.y, z = qf.z;
  const double n = w * w + x * x + y * y + z * z;
  if (!(n > 0.0) || !std::isfinite(n)) return kVec3Zero;
  // Dividing by the squared length makes the matrix entries right for a quaternion that is not
  // normalised.
  const double s = 2.0 / n;
  // Entries m[row][col] of the rotation matrix R = Ry(yaw) Rx(pitch) Rz(roll):
  //   m02 = sin(yaw) cos(pitch)   m12 = -sin(pitch)   m22 = cos(yaw) cos(pitch)
  //   m10 = cos(pitch) sin(roll)  m11 = cos(pitch) cos(roll)
  //   m00 = cos(yaw) (roll 0)     m20 = -sin(yaw) (roll 0)
  const double m02 = s * (x * z + w * y);
  const double m12 = s * (y * z - w * x);
  const double m22 = 1.0 - s * (x * x + y * y);
  const double m10 = s * (x * y + w * z);
  const double m11 = 1.0 - s * (x * x + z * z);
  const double m00 = 1.0 - s * (y * y + z * z);
  const double m20 = s * (x * z - w * y);

  const double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
  // cosPitch is never negative, so pitch stays within -90..90 before wrapping. A pitch of 120
  // alone therefore reads back as about (60, 180, 180), the same rotation.
  const double pitch = std::atan2(-m12, cosPitch);
  double yaw, roll;
  // Nearer to vertical, all four entries used here approach zero and their ratios would be
  // rounding noise.
  if (cosPitch > 1e-5) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Gimbal lock: yaw and roll turn about the same axis; give it all to yaw.
    roll = 0.0;
    yaw = std::atan2(-m20, m00);
  }
  return Vec3(Wrap360(pitch * kRadToDegD), Wrap360(yaw * kRadToDegD), Wrap360(roll * kRadToDegD));
}

float Angle(const Quat& a, const Quat& b) {
  const Quat d = glm::conjugate(a) * b;
  const float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The absolute value treats q and -q as one rotation, so the result is within 0..180. A common
  // scale cancels in atan2, so the inputs need not be unit length.
  return 2.0f * std::atan2(v, std::fabs(d.w)) * kRad2Deg;
}

Quat SlerpUnclamped(const Quat& a, const Quat& bIn, float t) {
  Quat b = bIn;
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0.0f) {  // q and -q are the same rotation: take the short way
    b = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) {
    // Nearly equal: a normalised straight blend is as good and stays finite.
    return SafeNormalize(a * (1.0f - t) + b * t);
  }
  const float theta = std::acos(std::min(cosTheta, 1.0f));
  const float sinTheta = std::sin(theta);
  // The sine is at least about 0.03 here, because nearly equal rotations have already returned. At
  // t = 0.5 and theta = 90 degrees both weights are 0.707.
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return SafeNormalize(a * wa + b * wb);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  float t = maxDegrees / angle;
  if (t >= 1.0f) return to;
  // A negative maxDegrees turns away: with angle 150 and -50, t = -0.33 is raised to -0.2, a turn
  // of 30 that ends 180 degrees from to.
  t = std::max(t, (angle - 180.0f) / angle);  // turning away stops at opposite
  return SlerpUnclamped(from, to, t);
}

}  // namespace platform
