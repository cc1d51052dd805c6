// Transform shortcuts (move, rotate, scale, look-at) and the motions that are
// more than a straight line: jumps, shakes, punches and paths.
#include <algorithm>
#include <cmath>

#include "platform/math/functions.h"
#include "platform/math/random.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_node.h"

namespace platform {
namespace tween_detail {
namespace {

// Builds the records behind the transform shortcuts and computes the motions that are not a plain
// start plus change times ratio. A shortcut takes a pooled record, fills in its target, property,
// motion and settings, and wraps it in a handle; nothing is read from the transform at that point.
// When the delay is over the engine runs StartupSpecial for jumps, shakes, punches and paths, and
// from then on ApplySpecial turns eased progress into a written value. These motions share a few
// general record fields, so what `aux`, `change` and `randomness` hold depends on the motion.
constexpr std::uint8_t kXyz = 7;  // all three axes

}  // namespace

/// A record made for a Tweens shortcut, before it is wrapped in a handle.
struct Made {
  // Index and generation together identify the record: the generation moves on when the record is
  // killed, so an old pair stops resolving once the slot is reused. Generation 0 never resolves.
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  Node& node() const { return NodeAt(index); }
};

namespace {

// `end` is stored as given, and its meaning follows from `motion`: units, Euler degrees or a
// packed quaternion. The start value is left for startup, so a delayed tween begins from wherever
// the transform is by then. The target is kept as an id, which lets the update pass end the tween
// once the object is gone.
Made NewTransformNode(Transform& t, Property property, Motion motion, const Vec4& end,
                      float duration, std::uint8_t axisMask = kXyz) {
  Made made;
  // NewNode has already applied the default ease and auto-kill and put the record in an update
  // list, so the lines below only add to a live record.
  made.index = NewNode(NodeKind::Tween, &made.generation);
  Node& n = made.node();
  n.target = t.Id();
  n.property = property;
  n.motion = motion;
  n.end = end;
  n.duration = duration;
  n.axisMask = axisMask;
  return made;
}

// --- shake and punch: offsets at fixed points, straight lines between ------------

/// Unit direction limited to the axes set in `mask` (1 where the strength is
/// not zero); falls back to the first such axis.
Vec3 MaskedDirection(const Vec3& v, const Vec3& mask) {
  const Vec3 w = v * mask;
  const float length = glm::length(w);
  // Masking can remove nearly the whole vector: (0, 0, 1) with mask (1, 0, 0) leaves zero, which
  // cannot be normalised, so the first allowed axis is used.
  if (length > 1e-4f) return w / length;
  if (mask.x != 0.0f) return {1.0f, 0.0f, 0.0f};
  if (mask.y != 0.0f) return {0.0f, 1.0f, 0.0f};
  // Also reached when the mask is all zero; a shake then multiplies this direction by a zero
  // strength, so nothing moves.
  return {0.0f, 0.0f, 1.0f};
}

// A negative strength still switches its axis on; ShakePoint uses only its size.
Vec3 AxisMask(const Vec3& strength) {
  return {strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
          strength.z != 0.0f ? 1.0f : 0.0f};
}

// Number of straight legs, so the points run from 0 to this count. Vibrato 10 over 0.5 s gives 5
// legs; over 0.1 s it would give 1, and the minimum of 2 keeps one point away from the start.
int ShakePoints(const Node& n) {
  return std::max(2, static_cast<int>(static_cast<float>(n.vibrato) * n.duration));
}

/// Offset at shake point i (0 and the last are the start): swings alternate
/// about a base direction (kept in `change`), each turned by up to
/// `randomness` degrees; a pure function of the seed and i, so any point of
/// the shake can be evaluated in any order.
Vec3 ShakePoint(const Node& n, int i, int count) {
  if (i <= 0 || i >= count) return kVec3Zero;
  const Vec3 mask = AxisMask(n.aux);
  // The second argument is at least 2 here, which keeps these draws apart from the 0 that
  // StartupSpecial uses for the base direction.
  Random rng(Cold(n).seed, static_cast<std::uint64_t>(i) + 1);
  Vec3 dir = (i & 1) ? Xyz(n.change) : -Xyz(n.change);
  // The cross product is perpendicular to `dir`, so turning about it swings the direction by the
  // full angle. When the random vector is almost parallel to `dir` there is no usable axis and the
  // turn is skipped.
  const Vec3 axis = glm::cross(dir, rng.OnUnitSphere());
  if (glm::length(axis) > 1e-4f) dir = AngleAxis(rng.Range(-n.randomness, n.randomness), axis) * dir;
  // The turn can tip the direction onto an axis without strength; masking again removes that part
  // and restores unit length.
  dir = MaskedDirection(dir, mask);
  // With 5 legs the points fade 0.8, 0.6, 0.4, 0.2, and the last point is zero in any case.
  const float fade = n.fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
  return dir * glm::abs(n.aux) * fade;
}

// Two legs for each swing, one out and one back, so the count is even and the last point falls on
// the start.
int PunchPoints(const Node& n) { return 2 * std::max(1, n.vibrato); }

/// Offset at punch point j: odd points spring out by shrinking amounts, even
/// points swing past the start by `elasticity` (kept in `randomness`).
Vec3 PunchPoint(const Node& n, int j, int count) {
  if (j <= 0 || j >= count) return kVec3Zero;
  const float swings = static_cast<float>(count / 2);
  const int k = (j + 1) / 2;  // swing number, from 1
  // With vibrato 2 there are 4 legs and 2 swings: point 1 has the full punch, point 2 is minus
  // 0.75 times the elasticity, point 3 is half the punch, and point 4 is the start.
  const float amp = (swings - static_cast<float>(k) + 1.0f) / swings;
  if (j & 1) return n.aux * amp;
  // The swing back uses the mean of this swing's size and the next one's. At elasticity 0 the even
  // points lie exactly on the start.
  const float nextAmp = (swings - static_cast<float>(k)) / swings;
  return -n.aux * (n.randomness * 0.5f * (amp + nextAmp));
}

/// Offset at eased progress `ratio` along `count` straight legs between the
/// points `point(0..count)`; the current leg's ends are cached in the node, so
/// a point is worked out once per leg rather than every frame (and moving on
/// to the next leg reuses the end it shares with the last).
template <typename PointFn>
Vec3 OffsetAlong(Node& n, float ratio, int count, PointFn point) {
  // An ease that overshoots is held at the first or last point. For 4 legs, ratio 0.6 gives x =
  // 2.4, which is 0.4 of the way from point 2 to point 3.
  const float x = std::clamp(ratio, 0.0f, 1.0f) * static_cast<float>(count);
  // Ratio 1 gives x equal to `count`; staying on the last leg makes the fraction 1 and lands on
  // the final point.
  const int i = std::min(static_cast<int>(x), count - 1);
  if (i != n.cachedLeg) {
    // The test for `cachedLeg >= 0` matters on leg 0: with -1 cached, the "next leg" test alone
    // would pass and reuse an end never computed. A skipped leg or a step backwards computes both
    // ends afresh.
    n.legFrom = i == n.cachedLeg + 1 && n.cachedLeg >= 0 ? n.legTo : point(i);
    n.legTo = point(i + 1);
    n.cachedLeg = i;
  }
  return glm::mix(n.legFrom, n.legTo, x - static_cast<float>(i));
}

/// Writes start + offset: units for positions and scales, Euler degrees about
/// the local axes for rotations.
void WriteOffset(Node& n, Vec3 offset) {
  // Rounds the offset and not the final value, so a start at 0.3 keeps its fraction.
  if (n.snapping) offset = glm::round(offset);
  if (n.property == Property::LocalRotation || n.property == Property::Rotation) {
    // Multiplying the offset on the right is what makes it turn about the local axes; the other
    // order would turn about the parent or world axes.
    WriteValue(n, Pack(ToQuat(n.start) * EulerToQuat(offset)));
  } else {
    // Custom shakes come through here too, and their setter receives start plus offset.
    WriteValue(n, n.start + Vec4(offset, 0.0f));
  }
}

// --- paths: start plus the points, measured at `resolution` samples a segment ------

Vec3 PathSegment(const Node& n, std::size_t s, float u) {
  // Segment `s` runs from point s to point s + 1, so s + 1 must be a valid index. Curved paths use
  // a Catmull-Rom spline, which passes through both points: u = 0 gives p1 and u = 1 gives p2.
  const NodeCold& c = Cold(n);
  const auto& w = c.points;
  const Vec3& p1 = w[s];
  const Vec3& p2 = w[s + 1];
  if (c.pathType == PathType::Linear) return glm::mix(p1, p2, u);
  // The first and last segments lack an outer neighbour, so the end point itself stands in for it.
  const Vec3& p0 = w[s > 0 ? s - 1 : s];
  const Vec3& p3 = w[std::min(s + 2, w.size() - 1)];
  const float u2 = u * u;
  const float u3 = u2 * u;
  return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// MeasurePath and PathPoint both rely on this number: the length table holds it times the segment
// count, plus one. A straight segment needs one sample because its length is exact.
int SamplesPerSegment(const Node& n) {
  const NodeCold& c = Cold(n);
  return c.pathType == PathType::Linear ? 1 : std::max(1, c.resolution);
}

/// The point at `ratio` of the path's length (constant speed).
Vec3 PathPoint(const Node& n, float ratio) {
  const std::vector<Vec3>& points = Cold(n).points;
  const std::vector<float>& lengths = Cold(n).lengths;
  // A path given no points holds just the start after startup, and the tween stays there.
  if (points.size() < 2) return points.empty() ? Xyz(n.start) : points[0];
  const float total = lengths.back();
  const float d = std::clamp(ratio, 0.0f, 1.0f) * total;
  // Leaving the first and last entries out of the search keeps k between 1 and size - 1, even at
  // distance 0 or the full length. With lengths 0, 2, 3, 7 and ratio 0.5, d is 3.5, k is 3 and
  // frac is 0.5 / 4 = 0.125.
  const auto it = std::upper_bound(lengths.begin() + 1, lengths.end() - 1, d);
  const std::size_t k = static_cast<std::size_t>(it - lengths.begin());  // 1 .. size-1
  const float span = lengths[k] - lengths[k - 1];
  // Repeated points give a span of zero, which must not be divided by.
  const float frac = span > 0.0f ? std::clamp((d - lengths[k - 1]) / span, 0.0f, 1.0f) : 0.0f;
  const auto samples = static_cast<std::size_t>(SamplesPerSegment(n));
  // Turns the table index back into a segment and a place in it: with 10 samples, k = 13 is
  // segment 1, and u runs from 0.2 to 0.3. Speed inside a sample is only nearly constant on a
  // curve, and more samples bring it closer.
  const std::size_t segment = (k - 1) / samples;
  const float u = (static_cast<float>((k - 1) % samples) + frac) / static_cast<float>(samples);
  return PathSegment(n, segment, u);
}

// Fills `lengths` with the running distance at each sample, the first entry being 0. The points,
// path type and resolution must be final beforehand, as PathPoint reads the table by the same
// layout.
void MeasurePath(Node& n) {
  NodeCold& c = Cold(n);
  c.lengths.clear();
  c.lengths.push_back(0.0f);
  if (c.points.size() < 2) return;
  const int samples = SamplesPerSegment(n);
  Vec3 last = c.points[0];
  for (std::size_t s = 0; s + 1 < c.points.size(); ++s) {
    for (int j = 1; j <= samples; ++j) {
      const Vec3 p = PathSegment(n, s, static_cast<float>(j) / static_cast<float>(samples));
      c.lengths.push_back(c.lengths.back() + glm::length(p - last));
      last = p;
    }
  }
}

}  // namespace

// Called by Startup once the delay is over, before the first ApplySpecial. Rewinding does not
// clear `started`, so a replay keeps the start, base direction and measured path found here.
void StartupSpecial(Node& n) {
  n.start = ReadValue(n);
  switch (n.motion) {
    case Motion::Jump:
      // A relative end is an offset until this point and an absolute value after it.
      if (Cold(n).relative) n.end += n.start;
      n.change = n.end - n.start;
      break;
    case Motion::Shake: {
      Random rng(Cold(n).seed, 0);
      // Chosen once, so all the shake's swings alternate about the same line.
      n.change = Vec4(MaskedDirection(rng.OnUnitSphere(), AxisMask(n.aux)), 0.0f);
      break;
    }
    case Motion::Punch:
      break;
    case Motion::Path: {
      const Vec3 start = Xyz(n.start);
      NodeCold& c = Cold(n);
      // The given points must be shifted before the start is inserted, or the start would be added
      // to itself.
      if (c.relative)
        for (Vec3& p : c.points) p += start;
      c.points.insert(c.points.begin(), start);
      MeasurePath(n);
      break;
    }
    default:
      break;
  }
}

// `ratio` is the eased progress and may leave 0 to 1; `loop` counts from 0. Shakes and punches
// ignore `k`, since they end where they began and have nothing to accumulate.
void ApplySpecial(Node& n, float ratio, int loop) {
  const float k = n.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
  switch (n.motion) {
    case Motion::Jump: {
      // The straight part is not clamped, so an overshooting ease passes the end, while the hops
      // below are clamped. In Incremental loop 2 at ratio 0.5 the change counts 2.5 times.
      Vec4 p = n.start + n.change * (ratio + k);
      const float jumps = std::max(1.0f, n.aux.y);
      const float j = std::clamp(ratio, 0.0f, 1.0f) * jumps;
      const float phase = j >= jumps ? 0.0f : j - std::floor(j);
      // The parabola 4p(1 - p) is 0 at both ends of a hop and 1 in the middle. With height 2 and 3
      // jumps, ratio 0.5 gives j = 1.5, phase 0.5 and a lift of 2 on top of the straight line.
      p.y += n.aux.x * 4.0f * phase * (1.0f - phase);
      WriteValue(n, p);
      break;
    }
    case Motion::Shake: {
      const int count = ShakePoints(n);
      WriteOffset(n, OffsetAlong(n, ratio, count, [&](int i) { return ShakePoint(n, i, count); }));
      break;
    }
    case Motion::Punch: {
      const int count = PunchPoints(n);
      WriteOffset(n, OffsetAlong(n, ratio, count, [&](int j) { return PunchPoint(n, j, count); }));
      break;
    }
    case Motion::Path: {
      const std::vector<Vec3>& points = Cold(n).points;
      if (points.empty()) break;
      // The move from the first point to the last; each Incremental loop starts where the previous
      // one ended.
      const Vec3 lap = points.back() - points.front();
      const Vec3 p = PathPoint(n, ratio) + lap * k;
      WriteValue(n, Vec4(p, 0.0f));
      if (!n.orientToPath) break;
      constexpr float kAhead = 0.01f;
      // Near the end a point ahead would be clamped onto the end and give no direction, so the
      // code looks back instead: ratio 0.995 compares 0.985 with 0.995. The direction follows
      // rising ratio, so a Yoyo return moves backwards without turning round.
      const Vec3 dir = ratio + kAhead <= 1.0f ? PathPoint(n, ratio + kAhead) - PathPoint(n, ratio)
                                              : PathPoint(n, ratio) - PathPoint(n, ratio - kAhead);
      // Coinciding points give no direction, as when an ease overshoots well past the end; the
      // last facing is kept.
      if (glm::length(dir) < 1e-6f) break;
      auto* t = static_cast<Transform*>(Object::Lookup(n.target));
      if (!t) break;
      const Quat facing = LookRotation(dir, Cold(n).up);
      // The direction is in the same space as the points, so a world path sets the world rotation
      // and a local one the local rotation.
      if (n.property == Property::Position) t->SetRotation(facing);
      else t->SetLocalRotation(facing);
      break;
    }
    default:
      break;
  }
}

// Startup divides this by the given speed to get the seconds, so it needs what StartupSpecial has
// set: a path of length 12 at speed 4 lasts 3 s. A jump counts only its straight distance, not the
// hops.
float SpecialDistance(const Node& n) {
  switch (n.motion) {
    case Motion::Jump: return glm::length(n.change);
    case Motion::Path: return Cold(n).lengths.empty() ? 0.0f : Cold(n).lengths.back();
    default: return 0.0f;
  }
}

namespace {

/// A tween of one axis (0 x, 1 y, 2 z) of a transform vector.
Made MakeAxis(Transform& t, Property property, int axis, float end, float duration) {
  Vec4 value(0.0f);
  value[axis] = end;
  // The mask has one bit per axis: 1, 2 or 4. Writes leave the other axes at their current value,
  // so a MoveX and a MoveY can run on one transform at the same time.
  return NewTransformNode(t, property, Motion::Lerp, value, duration,
                          static_cast<std::uint8_t>(1u << axis));
}

/// Makes `n` a shake (of a transform property or a custom value).
void SetUpShake(Node& n, const Vec3& strength, int vibrato, float randomness, bool snapping,
                bool fadeOut) {
  // Needed for custom values, whose record arrives here as a Lerp.
  n.motion = Motion::Shake;
  n.aux = strength;
  n.vibrato = std::max(1, vibrato);
  n.randomness = std::clamp(randomness, 0.0f, 180.0f);
  n.snapping = snapping;
  n.fadeOut = fadeOut;
  // Drawn once at creation, so two shakes differ but replaying one repeats the same movement.
  Cold(n).seed = Random::Global().NextUInt();
  // Replaces the default ease, so the points pass at an even rate; SetEase can still change it
  // later.
  n.ease = Ease::Linear;
}

Made MakeShake(Transform& t, Property property, float duration, const Vec3& strength,
               int vibrato, float randomness, bool snapping, bool fadeOut) {
  const Made made = NewTransformNode(t, property, Motion::Shake, Vec4(0.0f), duration);
  SetUpShake(made.node(), strength, vibrato, randomness, snapping, fadeOut);
  return made;
}

Made MakePunch(Transform& t, Property property, const Vec3& punch, float duration, int vibrato,
               float elasticity, bool snapping) {
  const Made made = NewTransformNode(t, property, Motion::Punch, Vec4(0.0f), duration);
  Node& n = made.node();
  n.aux = punch;
  n.vibrato = std::max(1, vibrato);
  // Punches have no random turn, so this field carries the elasticity that PunchPoint reads.
  n.randomness = std::clamp(elasticity, 0.0f, 1.0f);
  n.snapping = snapping;
  n.ease = Ease::Linear;
  return made;
}

Made MakeRotate(Transform& t, Property property, const Vec3& endEuler, float duration,
                RotateMode mode) {
  // Fast slerps the shortest way, so an end of 360 degrees goes nowhere. FastBeyond360
  // interpolates the angles themselves and makes the full turns. Other modes add the angles to the
  // starting rotation about its local axes.
  const Motion motion = mode == RotateMode::Fast            ? Motion::Slerp
                        : mode == RotateMode::FastBeyond360 ? Motion::Euler
                                                            : Motion::LocalAdd;
  const Made made = NewTransformNode(t, property, motion, Vec4(endEuler, 0.0f), duration);
  // Tells Startup that the slerp end is still in degrees and must be converted; Rotate with a
  // quaternion passes a packed one and leaves this alone.
  Cold(made.node()).endIsEuler = mode == RotateMode::Fast;
  return made;
}

Made MakeJump(Transform& t, Property property, const Vec3& end, float power, int numJumps,
              float duration) {
  const Made made = NewTransformNode(t, property, Motion::Jump, Vec4(end, 0.0f), duration);
  // ApplySpecial reads the hop height from x and the number of hops from y.
  made.node().aux = Vec3(power, static_cast<float>(std::max(1, numJumps)), 0.0f);
  return made;
}

Made MakePath(Transform& t, Property property, std::span<const Vec3> points, float duration,
              const PathOptions& options) {
  const Made made = NewTransformNode(t, property, Motion::Path, Vec4(0.0f), duration);
  Node& n = made.node();
  NodeCold& c = Cold(n);
  c.pathType = options.type;
  c.resolution = std::max(1, options.resolution);
  n.orientToPath = options.orientToPath;
  c.up = options.up;
  c.points.reserve(points.size() + 1);
  // The points are copied, so the caller's span need only last for this call.
  c.points.assign(points.begin(), points.end());
  // Room for the start point and the length table is set aside now, so starting the path does not
  // reallocate in the middle of a frame. Three points at resolution 10 need 31 lengths, and 41 are
  // reserved.
  c.lengths.reserve((points.size() + 1) * static_cast<std::size_t>(c.resolution) + 1);
  return made;
}

}  // namespace

// The record has no target, so no object's destruction ends it; whatever the getter and setter
// capture must outlive it. The shake is laid over the value the getter returns at startup.
std::uint32_t MakeCustomShake(float duration, const Vec3& strength, int vibrato, float randomness,
                              bool fadeOut, Getter getter, Setter setter, std::uint32_t* generation) {
  const std::uint32_t index =
      MakeCustom(Vec4(0.0f), false, duration, std::move(getter), std::move(setter), generation);
  SetUpShake(NodeAt(index), strength, vibrato, randomness, false, fadeOut);
  return index;
}

}  // namespace tween_detail

using tween_detail::Made;
using tween_detail::Motion;
using tween_detail::NewTransformNode;
using tween_detail::Property;

Tween Tweens::Move(Transform& t, const Vec3& end, float duration) {
  return MakeHandle(NewTransformNode(t, Property::Position, Motion::Lerp, Vec4(end, 0.0f), duration));
}
Tween Tweens::MoveX(Transform& t, float end, float duration) {
  return MakeHandle(tween_detail::MakeAxis(t, Property::Position, 0, end, duration));
}
Tween Tweens::MoveY(Transform& t, float end, float duration) {
  return MakeHandle(tween_detail::MakeAxis(t, Property::Position, 1, end, duration));
}
Tween Tweens::MoveZ(Transform& t, float end, float duration) {
  return MakeHandle(tween_detail::MakeAxis(t, Property::Position, 2, end, duration));
}
Tween Tweens::MoveLocal(Transform& t, const Vec3& end, float duration) {
  return MakeHandle(
      NewTransformNode(t, Property::LocalPosition, Motion::Lerp, Vec4(end, 0.0f), duration));
}
Tween Tweens::MoveLocalX(Transform& t, float end, float duration) {
  return MakeHandle(tween_detail::MakeAxis(t, Property::LocalPosition, 0, end, duration));
}
Tween Tweens::MoveLocalY(Transform& t, float end, float duration) {
  return MakeHandle(tween_detail::MakeAxis(t, Property::LocalPosition, 1, end, duration));
}
Tween Tweens::MoveLocalZ(Transform& t, float end, float duration) {
  return MakeHandle(tween_detail::MakeAxis(t, Property::LocalPosition, 2, end, duration));
}

Tween Tweens::Rotate(Transform& t, const Vec3& endEuler, float duration, RotateMode mode) {
  return MakeHandle(tween_detail::MakeRotate(t, Property::Rotation, endEuler, duration, mode));
}
Tween Tweens::Rotate(Transform& t, const Quat& end, float duration) {
  return MakeHandle(
      NewTransformNode(t, Property::Rotation, Motion::Slerp, tween_detail::Pack(end), duration));
}
Tween Tweens::RotateLocal(Transform& t, const Vec3& endEuler, float duration, RotateMode mode) {
  return MakeHandle(tween_detail::MakeRotate(t, Property::LocalRotation, endEuler, duration, mode));
}
Tween Tweens::RotateLocal(Transform& t, const Quat& end, float duration) {
  return MakeHandle(NewTransformNode(t, Property::LocalRotation, Motion::Slerp,
                                    tween_detail::Pack(end), duration));
}
// Only the point is stored. Startup works out the facing from the transform's position at that
// moment and goes on as a slerp, so later movement of the object does not change the final
// rotation.
Tween Tweens::LookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& up) {
  const Made made = NewTransformNode(t, Property::Rotation, Motion::LookAt, Vec4(0.0f), duration);
  made.node().aux = worldPoint;
  Cold(made.node()).up = up;
  return MakeHandle(made);
}

Tween Tweens::Scale(Transform& t, const Vec3& end, float duration) {
  return MakeHandle(
      NewTransformNode(t, Property::LocalScale, Motion::Lerp, Vec4(end, 0.0f), duration));
}
Tween Tweens::Scale(Transform& t, float end, float duration) {
  return Scale(t, Vec3(end), duration);
}
Tween Tweens::ScaleX(Transform& t, float end, float duration) {
  return MakeHandle(tween_detail::MakeAxis(t, Property::LocalScale, 0, end, duration));
}
Tween Tweens::ScaleY(Transform& t, float end, float duration) {
  return MakeHandle(tween_detail::MakeAxis(t, Property::LocalScale, 1, end, duration));
}
Tween Tweens::ScaleZ(Transform& t, float end, float duration) {
  return MakeHandle(tween_detail::MakeAxis(t, Property::LocalScale, 2, end, duration));
}

Tween Tweens::Jump(Transform& t, const Vec3& end, float power, int numJumps, float duration) {
  return MakeHandle(tween_detail::MakeJump(t, Property::Position, end, power, numJumps, duration));
}
// The hop is added to local y, so under a rotated parent it follows the parent's up axis.
Tween Tweens::JumpLocal(Transform& t, const Vec3& end, float power, int numJumps,
                        float duration) {
  return MakeHandle(
      tween_detail::MakeJump(t, Property::LocalPosition, end, power, numJumps, duration));
}

// Shakes the local position, so a moving parent still carries the object along.
Tween Tweens::ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
  return MakeHandle(tween_detail::MakeShake(t, Property::LocalPosition, duration, strength, vibrato,
                                           randomness, snapping, fadeOut));
}
Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
  return ShakePosition(t, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}
// Strength is in degrees about each local axis.
Tween Tweens::ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
  return MakeHandle(tween_detail::MakeShake(t, Property::LocalRotation, duration, strength, vibrato,
                                           randomness, false, fadeOut));
}
Tween Tweens::ShakeRotation(Transform& t, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
  return ShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform& t, float duration, const Vec3& strength, int vibrato,
                         float randomness, bool fadeOut) {
  return MakeHandle(tween_detail::MakeShake(t, Property::LocalScale, duration, strength, vibrato,
                                           randomness, false, fadeOut));
}
Tween Tweens::ShakeScale(Transform& t, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
  return ShakeScale(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tweens::PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato,
                            float elasticity, bool snapping) {
  return MakeHandle(tween_detail::MakePunch(t, Property::LocalPosition, punch, duration, vibrato,
                                           elasticity, snapping));
}
Tween Tweens::PunchRotation(Transform& t, const Vec3& punch, float duration, int vibrato,
                            float elasticity) {
  return MakeHandle(tween_detail::MakePunch(t, Property::LocalRotation, punch, duration, vibrato,
                                           elasticity, false));
}
Tween Tweens::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato,
                         float elasticity) {
  return MakeHandle(tween_detail::MakePunch(t, Property::LocalScale, punch, duration, vibrato,
                                           elasticity, false));
}

Tween Tweens::Path(Transform& t, std::span<const Vec3> points, float duration,
                   const PathOptions& options) {
  return MakeHandle(tween_detail::MakePath(t, Property::Position, points, duration, options));
}
Tween Tweens::PathLocal(Transform& t, std::span<const Vec3> points, float duration,
                        const PathOptions& options) {
  return MakeHandle(tween_detail::MakePath(t, Property::LocalPosition, points, duration, options));
}

}  // namespace platform
