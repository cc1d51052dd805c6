// Internal to platform/tween: the pooled tween record and the engine calls the
// transform shortcuts build on. Not for use outside this folder.
//
// Models: one record per tween, sequence or sequence callback, kept in chunks
// that never move (so a record stays put while callbacks make new ones).
// Values of every type are held as Vec4 (quaternions as x, y, z, w).
// Does not: check handles; tween.cpp does that before reaching a Node.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/scene/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace platform::tween_detail {

enum class NodeKind : std::uint8_t { Tween, Sequence };

/// Where a tween's value lives.
enum class Property : std::uint8_t {
  None,           ///< delayed calls and sequence callbacks: no value
  Custom,         ///< getter and setter
  Position,       ///< Transform world position
  LocalPosition,
  Rotation,       ///< Transform world rotation (Vec4 quaternion)
  LocalRotation,
  LocalScale,
};

/// How the value moves from start to end.
enum class Motion : std::uint8_t {
  None,
  Lerp,      ///< componentwise; axisMask limits transform vectors to some axes
  Slerp,     ///< quaternions, the shortest way
  Euler,     ///< Euler degrees interpolated literally, written as a rotation
  LocalAdd,  ///< Euler offset from 0 to end, applied as start · offset
  LookAt,    ///< Slerp to a rotation facing `aux` (worked out at start)
  Jump,
  Shake,
  Punch,
  Path,
};

// A record is split in two: Node holds what an update reads, NodeCold what is
// set up once and read at start or on events. Nodes sit next to each other in
// their chunk, so the frame's pass streams through them. Within Node, an
// ordinary tween (lerp towards a transform value) reads the first two cache
// lines only; shortest-way rotations and getter/setter tweens reach into the
// third, the special motions into the fourth.
struct alignas(64) Node {
  // --- line 0: identity, timing, ease, flags ---------------------------------
  std::uint32_t generation = 1;
  std::uint32_t listSerial = 0;  // matches the update-list entry; 0: not listed
  ObjectId target;
  float time = 0.0f;      // timeline position, delay included; < 0: rewound
  float duration = 0.0f;  // one loop (a speed until start when speedBased)
  float delay = 0.0f;
  float timeScale = 1.0f;
  int loops = 1;      // -1: endless
  int loopIndex = 0;  // loops completed so far
  float easeParam = 1.0f;
  float easePeriod = 0.0f;
  bool alive = false;
  bool playing = true;
  bool started = false;
  bool complete = false;
  bool unscaled = false;
  bool useCurve = false;
  bool hasOnUpdate = false;  // NodeCold::onUpdate is set
  NodeKind kind = NodeKind::Tween;
  UpdateKind updateKind = UpdateKind::Frame;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  Property property = Property::None;
  Motion motion = Motion::None;
  std::uint8_t axisMask = 0x7;  // bits x, y, z written by Lerp on transforms
  // --- line 1: tree, start and change --------------------------------------------
  std::int32_t parent = -1;
  std::int32_t firstChild = -1, lastChild = -1;
  std::int32_t prevSibling = -1, nextSibling = -1;
  float startInParent = 0.0f;  // seconds on the parent's timeline
  float seqCursor = 0.0f;      // sequences: last timeline time driven
  std::uint32_t self = 0;      // own index in the pool
  Vec4 start{0.0f}, change{0.0f};
  // --- line 2: end, setter, slerp angle ---------------------------------------------
  Vec4 end{0.0f};
  Setter setter;
  // Slerp: the angle between start and end (end negated by `slerpSign` to go
  // the short way), worked out at start; `slerpNear` when they nearly match.
  float slerpTheta = 0.0f;
  float slerpSign = 1.0f;
  bool slerpNear = false;
  // --- line 3: special motions ----------------------------------------------------
  Vec3 aux{0.0f};  // jump: (power, jumps); shake: strength; punch: vector; look: point
  Vec3 legFrom{0.0f}, legTo{0.0f};
  int cachedLeg = -1;        // shake and punch: the leg whose ends are cached
  float randomness = 90.0f;  // shake: degrees; punch: elasticity
  int vibrato = 10;
  bool snapping = false;
  bool fadeOut = true;
  bool orientToPath = false;
};

struct NodeCold {
  std::function<void()> onUpdate;
  Getter getter;
  bool autoKill = true;
  bool speedBased = false;
  bool relative = false;
  bool hasFrom = false;
  bool endIsEuler = false;
  PathType pathType = PathType::Linear;
  std::uint32_t seed = 0;
  int resolution = 10;
  float seqLastInsert = 0.0f;
  Vec4 from{0.0f};
  Vec3 up = kVec3Up;  // look-at and path orientation
  AnimationCurve curve;
  std::vector<Vec3> points;    // path: start first, then the given points
  std::vector<float> lengths;  // path: cumulative length at each sample
  std::function<void()> onStart, onStepComplete, onComplete, onKill;
};

constexpr std::uint32_t kChunkSize = 256;

/// A fixed block of records; chunks never move once made.
struct Chunk {
  Node hot[kChunkSize];
  NodeCold cold[kChunkSize];
};

/// The pool's chunks (tween.cpp owns them; the lookups below are inline).
extern std::vector<std::unique_ptr<Chunk>> gChunks;

inline Node& NodeAt(std::uint32_t index) { return gChunks[index / kChunkSize]->hot[index % kChunkSize]; }
inline NodeCold& ColdAt(std::uint32_t index) {
  return gChunks[index / kChunkSize]->cold[index % kChunkSize];
}
inline NodeCold& Cold(const Node& n) { return ColdAt(n.self); }

/// A new root record, playing, listed for frame updates, with defaults set.
/// Returns its index; `generation` receives the handle generation.
std::uint32_t NewNode(NodeKind kind, std::uint32_t* generation);

inline Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
inline Vec3 Xyz(const Vec4& v) { return Vec3(v.x, v.y, v.z); }

/// Sine and cosine of half of `degrees`; a zero angle (the still axes of a
/// spin) skips the trigonometry.
inline void HalfAngle(float degrees, float& s, float& c) {
  constexpr float kHalfDegToRad = 3.14159265358979323846f / 360.0f;
  if (degrees == 0.0f) {
    s = 0.0f;
    c = 1.0f;
    return;
  }
  s = std::sin(degrees * kHalfDegToRad);
  c = std::cos(degrees * kHalfDegToRad);
}

/// Euler degrees (yaw·pitch·roll, as QuatFromEuler) to a rotation, in float:
/// the per-frame rotation paths use this; start values keep the exact one.
inline Quat EulerToQuat(const Vec3& degrees) {
  float sx, cx, sy, cy, sz, cz;
  HalfAngle(degrees.x, sx, cx);
  HalfAngle(degrees.y, sy, cy);
  HalfAngle(degrees.z, sz, cz);
  // Ry · Rx · Rz multiplied out.
  return Quat(cy * cx * cz + sy * sx * sz, cy * sx * cz + sy * cx * sz,
              sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz);
}

// Value access used by the motions (transform properties and custom).
Vec4 ReadValue(const Node& n);
void WriteValue(Node& n, const Vec4& v);
/// True when the node has no target or its target still lives.
bool TargetAlive(const Node& n);

// Motions of the special kinds: jump, shake, punch, path (transform_tweens.cpp).
/// Reads the start value and prepares the motion's tables.
void StartupSpecial(Node& n);
/// Writes the value at eased progress `ratio` of loop `loop`.
void ApplySpecial(Node& n, float ratio, int loop);
/// Distance one loop covers (speed-based tweens): jump and path length.
float SpecialDistance(const Node& n);

}  // namespace platform::tween_detail
