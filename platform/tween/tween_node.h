// Internal to platform/tween: the pooled tween record and the engine calls the
// transform shortcuts build on. Not for use outside this folder.
//
// Models: one Node per tween, sequence or sequence callback, kept in chunks
// that never move (so a record stays put while callbacks make new ones).
// Values of every type are held as Vec4 (quaternions as x, y, z, w).
// Does not: check handles; tween.cpp does that before reaching a Node.
#pragma once

#include <cstdint>
#include <functional>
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

// Fields read on every update come first, so an ordinary update touches the
// first few cache lines of a record only.
struct alignas(64) Node {
  // --- hot: identity, timing, value ------------------------------------------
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
  std::int32_t parent = -1;
  std::int32_t firstChild = -1, lastChild = -1;
  std::int32_t prevSibling = -1, nextSibling = -1;
  float startInParent = 0.0f;  // seconds on the parent's timeline
  float seqCursor = 0.0f;      // sequences: last timeline time driven
  bool alive = false;
  bool playing = true;
  bool started = false;
  bool complete = false;
  bool unscaled = false;
  bool useCurve = false;
  NodeKind kind = NodeKind::Tween;
  UpdateKind updateKind = UpdateKind::Frame;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  Property property = Property::None;
  Motion motion = Motion::None;
  std::uint8_t axisMask = 0x7;  // bits x, y, z written by Lerp on transforms
  bool snapping = false;
  bool fadeOut = true;
  bool orientToPath = false;
  Vec4 start{0.0f}, change{0.0f}, end{0.0f};
  Vec3 aux{0.0f};  // jump: (power, jumps); shake: strength; punch: vector; look: point
  int cachedLeg = -1;  // shake and punch: the leg whose ends are cached
  Vec3 legFrom{0.0f}, legTo{0.0f};
  float randomness = 90.0f;  // shake: degrees; punch: elasticity
  std::function<void()> onUpdate;
  Getter getter;
  Setter setter;

  // --- cold: set up once, read at start or on events --------------------------
  std::uint32_t self = 0;  // own index in the pool
  bool autoKill = true;
  bool speedBased = false;
  bool relative = false;
  bool hasFrom = false;
  bool endIsEuler = false;
  PathType pathType = PathType::Linear;
  int vibrato = 10;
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

/// A new root record, playing, listed for frame updates, with defaults set.
/// Returns its index; `generation` receives the handle generation.
std::uint32_t NewNode(NodeKind kind, std::uint32_t* generation);
Node& NodeAt(std::uint32_t index);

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
