// Scalar, vector and rotation helpers: interpolation, smoothing, angles and
// rotations, as free functions of namespace platform.
//
// Units: every angle in this API is in degrees (only kDeg2Rad/kRad2Deg touch
// radians); times (smoothTime, deltaTime) are seconds; speeds are units per
// second. Axes as in types.h: left-handed, Y up, +Z forward, +X right.
// Rotations: a positive yaw (about +Y) turns +Z towards +X; a positive pitch
// (about +X) turns +Z downwards (towards -Y); a positive roll (about +Z) turns
// +Y towards -X. Euler angles compose as q = qY * qX * qZ (roll first, then
// pitch, then yaw, in world axes).
// Use: q = LookRotation(target - eye); x = SmoothDamp(x, goal, vel, 0.2f,
// kInfinity, Time::deltaTime()); yaw = MoveTowardsAngle(yaw, aim, 90 * dt).
// Degenerate inputs (zero vectors, parallel vectors, zero deltaTime) give a
// sound, finite result, documented per function; none returns NaN for finite
// inputs.
// Does not: wrap the results of the angle smoothing/moving functions into
// [0, 360) (they follow the current value continuously), or check that
// quaternions handed in are normalised (except where noted).
#pragma once

#include <limits>

#include "platform/math/types.h"

namespace platform {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// --- scalars -----------------------------------------------------------------

inline float Clamp(float value, float min, float max) {
  return value < min ? min : (value > max ? max : value);
}
inline int Clamp(int value, int min, int max) {
  return value < min ? min : (value > max ? max : value);
}
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

/// a + (b - a) * t with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
/// The t in [0, 1] at which Lerp(a, b, t) gives value; 0 when a == b.
float InverseLerp(float a, float b, float value);

/// True when a and b differ by less than a millionth of the larger magnitude
/// (a relative test: near zero only equal values pass).
bool Approximately(float a, float b);

/// Wraps t into [0, length); length must be > 0 (otherwise 0 is returned).
float Repeat(float t, float length);
/// Bounces t between 0 and length: 0, 1, ..., length, ..., 1, 0, ...
float PingPong(float t, float length);

/// Moves current towards target by at most maxDelta (never past it). A
/// negative maxDelta moves away from target.
float MoveTowards(float current, float target, float maxDelta);

/// Rounds to the nearest integer, halves to the even neighbour
/// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Saturates at the int range; NaN gives 0.
int RoundToEven(float value);

// --- angles (degrees) --------------------------------------------------------

/// Shortest signed difference target - current, in (-180, 180].
float DeltaAngle(float current, float target);
/// Like Lerp, but the shortest way round; t clamped to [0, 1]. The result is
/// not wrapped (a + shortest delta * t).
float LerpAngle(float a, float b, float t);
/// Like MoveTowards, the shortest way round. Returns target itself once within
/// maxDelta, otherwise current plus or minus maxDelta (not wrapped).
float MoveTowardsAngle(float current, float target, float maxDelta);

// --- critically damped smoothing ----------------------------------------------
// Gradually changes current towards target over roughly smoothTime seconds
// (the time to reach it), as a critically damped spring: the exponential
// decay exp(-2 dt / smoothTime) is approximated by a 2nd-order Padé-like
// polynomial, and the result is clamped so it never overshoots target.
// `velocity` is the caller's state, updated every call (units per second);
// start it at 0. `maxSpeed` bounds the speed (units per second). smoothTime
// is raised to at least 0.0001 s. A deltaTime <= 0 returns current and leaves
// velocity unchanged. Each has an overload without maxSpeed (infinite), since
// deltaTime, which follows it, has no default here (math sits below time/).

float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed, float deltaTime);
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime) {
  return SmoothDamp(current, target, velocity, smoothTime, kInfinity, deltaTime);
}
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime);
inline Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity,
                       float smoothTime, float deltaTime) {
  return SmoothDamp(current, target, velocity, smoothTime, kInfinity, deltaTime);
}
/// Angles in degrees, the shortest way round; velocity in degrees per second.
/// The result follows current continuously (not wrapped into [0, 360)).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);
inline float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float deltaTime) {
  return SmoothDampAngle(current, target, velocity, smoothTime, kInfinity, deltaTime);
}

// --- vectors ------------------------------------------------------------------

/// Unsigned angle between two directions, in [0, 180]; 0 when either is zero.
float Angle(const Vec3& from, const Vec3& to);
/// Angle from `from` to `to` signed by the turn about `axis`, in [-180, 180]:
/// SignedAngle(+Z, +X, +Y) == +90 (a positive yaw). Exactly opposite vectors
/// give +180.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
/// v without its component along planeNormal (any length); v when the
/// normal is zero.
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
/// v shortened to at most maxLength (maxLength >= 0).
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
/// Moves current towards target by at most maxDistance along the straight
/// line (never past it).
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
/// Spherical interpolation of directions with a linear interpolation of the
/// magnitudes; t clamped to [0, 1]. Opposite vectors turn about an axis
/// perpendicular to them (preferring the one that keeps +Y, i.e. a yaw);
/// a zero vector falls back to a straight Lerp.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
Vec3 SlerpUnclamped(const Vec3& a, const Vec3& b, float t);

// --- rotations ------------------------------------------------------------------

/// Rotation by `degrees` about `axis` (any length; a zero axis gives identity).
Quat AngleAxis(float degrees, const Vec3& axis);
/// The smallest rotation taking direction `from` to direction `to`. Zero
/// vectors give identity; opposite vectors turn 180 degrees about an axis
/// perpendicular to `from` (the one closest to +Y, so +Z to -Z is a yaw).
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// A rotation that turns +Z along `forward` and +Y as close to `up` as it can
/// go (the up of the result is `up` made perpendicular to forward). When
/// forward is zero: identity. When up is zero or parallel to forward:
/// FromToRotation(+Z, forward), the plain pitch/yaw towards forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = kVec3Up);

/// Rotation from Euler angles in degrees: x pitch, y yaw, z roll, composed
/// q = qY * qX * qZ.
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), that QuatFromEuler turns back
/// into the same rotation. The pitch is taken in [-90, 90] (then wrapped, so
/// -10 reads 350); at +-90 pitch (gimbal lock) the roll is 0 and the yaw
/// carries the whole turn. The input need not be normalised.
Vec3 EulerFromQuat(const Quat& q);

/// Angle between two rotations in degrees, [0, 180]; q and -q are the same.
float Angle(const Quat& a, const Quat& b);
/// Spherical interpolation the shortest way round; t clamped to [0, 1].
/// The result is normalised.
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
/// Turns `from` towards `to` by at most maxDegrees (never past it). A
/// negative maxDegrees turns away, until the rotations are opposite.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

}  // namespace platform
