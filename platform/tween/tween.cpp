// The tween engine: record pool, update passes, sequence timelines, control.
//
// Sections: engine state · records · values · timeline · update passes ·
// handle · sequence · Tweens
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/scene/transform.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"
#include "platform/tween/ease_inline.h"
#include "platform/tween/tween_node.h"

namespace platform {
namespace tween_detail {
namespace {

// --- engine state --------------------------------------------------------------

struct Entry {
  std::uint32_t index;
  std::uint32_t serial;
};

struct Engine {
  std::uint32_t allocated = 0;
  std::vector<std::uint32_t> freeList;     // stack; lowest index on top
  std::vector<std::uint32_t> pendingFree;  // killed, freed once no call is running
  std::vector<Entry> lists[static_cast<int>(UpdateKind::Count)];
  // Entries that stopped matching their record since the list was last
  // compacted; while there are none the compaction is skipped.
  int stale[static_cast<int>(UpdateKind::Count)] = {};
  std::uint32_t nextSerial = 1;
  int depth = 0;  // engine calls on the stack (callbacks run inside them)
  bool hooked = false;
  Ease defaultEase = Ease::OutQuad;
  bool defaultAutoKill = true;
};

constinit Engine gEngine;  // constant-initialised: no guard on the hot path

Engine& E() { return gEngine; }

void FlushFree();
void ForgetLiveTarget();

/// Marks an engine call on the stack; the outermost one frees killed records,
/// so a record is never cleared while one of its callbacks runs.
struct Scope {
  Scope() { ++E().depth; }
  ~Scope() {
    if (--E().depth == 0) {
      ForgetLiveTarget();
      FlushFree();
    }
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

void RunPass(UpdateKind kind);
void ResetEngine();

void EnsureHooks() {
  Engine& e = E();
  if (e.hooked) return;
  e.hooked = true;
  FrameLoop::AddHook(FramePhase::Tweens, [] { RunPass(UpdateKind::Frame); });
  FrameLoop::AddHook(FramePhase::LateTweens, [] { RunPass(UpdateKind::Late); });
  FrameLoop::AddHook(FramePhase::StepBegin, [] { RunPass(UpdateKind::PhysicsStep); });
  FrameLoop::AddResetHook([] { ResetEngine(); });
}

// --- records ---------------------------------------------------------------------

void AddChunk() {
  Engine& e = E();
  gChunks.push_back(std::make_unique<Chunk>());
  const std::uint32_t first = e.allocated;
  e.allocated += kChunkSize;
  for (std::uint32_t i = 0; i < kChunkSize; ++i) gChunks.back()->hot[i].self = first + i;
  for (std::uint32_t i = e.allocated; i > first; --i) e.freeList.push_back(i - 1);
}

void Reserve(std::size_t total) {
  Engine& e = E();
  while (e.allocated < total) AddChunk();
  e.freeList.reserve(e.allocated);
  e.pendingFree.reserve(e.allocated);
  for (auto& list : e.lists) list.reserve(e.allocated);
}

/// Clears a record for reuse, keeping its place and generation.
void ClearNode(Node& n) {
  const std::uint32_t self = n.self;
  const std::uint32_t generation = n.generation;
  ColdAt(self) = NodeCold{};
  n = Node{};
  n.self = self;
  n.generation = generation;
}

void FlushFree() {
  Engine& e = E();
  for (std::uint32_t index : e.pendingFree) {
    ClearNode(NodeAt(index));
    e.freeList.push_back(index);
  }
  e.pendingFree.clear();
}

bool Alive(const Node& n, std::uint32_t generation) {
  return n.alive && n.generation == generation;
}

/// Counts the list entry of `n` as stale (its record left the list).
void Unlist(Node& n) {
  if (n.listSerial == 0) return;
  ++E().stale[static_cast<int>(n.updateKind)];
  n.listSerial = 0;
}

void List(Node& n, std::uint32_t index) {
  Engine& e = E();
  Unlist(n);
  n.listSerial = e.nextSerial++;
  if (e.nextSerial == 0) e.nextSerial = 1;
  e.lists[static_cast<int>(n.updateKind)].push_back({index, n.listSerial});
}

// --- live targets ----------------------------------------------------------------
//
// The update pass checks a record's target once and keeps the object it found
// for that record's writes. Only user code (callbacks, getters, setters) can
// destroy objects while the engine runs, so the kept object is forgotten
// around any user code and when the outermost engine call returns.

struct LiveTarget {
  ObjectId id;  // no id: nothing kept
  Object* object = nullptr;
};

constinit LiveTarget gLive;

void ForgetLiveTarget() { gLive.id = ObjectId{}; }

/// True when `n` has no target or its target lives; keeps the object found.
/// Records in a row on one target (a sequence's tweens, a move and a scale
/// on one object) look it up once.
[[gnu::always_inline]] inline bool ResolveTarget(const Node& n) {
  if (!n.target || n.target == gLive.id) return true;
  Object* object = Object::Lookup(n.target);
  if (!object) return false;
  gLive = {n.target, object};
  return true;
}

/// The object behind `n`'s target, or nullptr.
[[gnu::always_inline]] inline Object* TargetObject(const Node& n) {
  if (!n.target) return nullptr;
  return n.target == gLive.id ? gLive.object : Object::Lookup(n.target);
}

/// Runs user code: the kept object is forgotten before and after, since the
/// code may destroy objects or run the engine on other records.
template <typename Fn>
void RunUserCode(Fn&& fn) {
  ForgetLiveTarget();
  fn();
  ForgetLiveTarget();
}

void Call(const std::function<void()>& fn) {
  if (fn) RunUserCode(fn);
}

/// Ends a record and its nested records; OnKill runs only for the record
/// itself and only when asked.
void KillNode(Node& n, bool fireOnKill) {
  if (!n.alive) return;
  n.alive = false;
  Unlist(n);
  if (++n.generation == 0) n.generation = 1;
  for (std::int32_t c = n.firstChild; c >= 0; c = NodeAt(c).nextSibling) KillNode(NodeAt(c), false);
  E().pendingFree.push_back(n.self);
  if (fireOnKill) Call(Cold(n).onKill);
}

void ResetEngine() {
  Engine& e = E();
  for (std::uint32_t i = 0; i < e.allocated; ++i) {
    Node& n = NodeAt(i);
    if (n.alive && ++n.generation == 0) n.generation = 1;
    ClearNode(n);
  }
  e.freeList.clear();
  e.pendingFree.clear();
  for (std::uint32_t i = e.allocated; i > 0; --i) e.freeList.push_back(i - 1);
  for (auto& list : e.lists) list.clear();
  for (auto& stale : e.stale) stale = 0;
  ForgetLiveTarget();
  e.defaultEase = Ease::OutQuad;
  e.defaultAutoKill = true;
}

// --- values ------------------------------------------------------------------------

Transform* TransformOf(const Node& n) { return static_cast<Transform*>(TargetObject(n)); }

bool IsTransformVector(Property p) {
  return p == Property::Position || p == Property::LocalPosition || p == Property::LocalScale;
}

int TotalLoops(const Node& n) { return n.loops < 0 ? -1 : std::max(1, n.loops); }

/// Timeline length of a nested record: its delay and all its loops.
float FullLength(const Node& n) { return n.delay + n.duration * static_cast<float>(TotalLoops(n)); }

/// `v` on the axes in `mask`, `current` on the others.
[[gnu::always_inline]] inline Vec3 Masked(const Vec4& v, const Vec3& current, std::uint8_t mask) {
  if (mask == 0x7) return Xyz(v);
  Vec3 out = current;
  for (int i = 0; i < 3; ++i)
    if (mask & (1u << i)) out[i] = v[i];
  return out;
}

/// WriteValue, inlined into the frame pass.
[[gnu::always_inline]] inline void Write(Node& n, const Vec4& value) {
  if (n.property == Property::Custom) {
    if (n.setter) RunUserCode([&] { n.setter(value); });
    return;
  }
  Transform* t = TransformOf(n);
  if (!t) return;
  switch (n.property) {
    case Property::Position:
      if (n.axisMask == 0x7) {
        t->SetPosition(Xyz(value));
      } else {  // a root's world position is its local one: no matrix needed
        t->SetPosition(Masked(value, t->parent() ? t->position() : t->localPosition(), n.axisMask));
      }
      break;
    case Property::LocalPosition:
      t->SetLocalPosition(Masked(value, t->localPosition(), n.axisMask));
      break;
    // Both setters normalise the rotation they store.
    case Property::Rotation: t->SetRotation(ToQuat(value)); break;
    case Property::LocalRotation: t->SetLocalRotation(ToQuat(value)); break;
    case Property::LocalScale: t->SetLocalScale(Masked(value, t->localScale(), n.axisMask)); break;
    default: break;
  }
}

/// Eased progress of loop `loop` at `local` seconds into it.
[[gnu::always_inline]] inline float Ratio(const Node& n, int loop, float local) {
  float t = n.duration > 0.0f ? local / n.duration : 1.0f;
  if (n.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
  if (n.useCurve) return Cold(n).curve.Evaluate(t);
  if (float k; ease_detail::InlineEase(n.ease, t, n.easeParam, k)) return k;
  return EaseValue(n.ease, t, n.easeParam, n.easePeriod);
}

/// Works out the slerp angle once; SlerpUnclamped does the same every call.
void PrepareSlerp(Node& n) {
  float cosTheta = glm::dot(ToQuat(n.start), ToQuat(n.end));
  n.slerpSign = 1.0f;
  if (cosTheta < 0.0f) {
    n.slerpSign = -1.0f;
    cosTheta = -cosTheta;
  }
  n.slerpNear = !(cosTheta <= 0.9995f);
  n.slerpTheta = std::acos(std::min(cosTheta, 1.0f));
}

/// SlerpUnclamped(start, end, t), with the angle prepared at start. The
/// weights leave out their common 1 / sin(theta): the sum is scaled to unit
/// length anyway, here for a setter and by the Transform setters, which
/// normalise what they store, for a rotation.
Quat SlerpPrepared(const Node& n, float t) {
  if (n.slerpNear) return SlerpUnclamped(ToQuat(n.start), ToQuat(n.end), t);
  const float wa = std::sin((1.0f - t) * n.slerpTheta);
  const float wb = std::sin(t * n.slerpTheta);
  const Quat q = ToQuat(n.start) * wa + (ToQuat(n.end) * n.slerpSign) * wb;
  const float len2 = glm::dot(q, q);
  if (!(len2 > 0.0f) || !std::isfinite(len2)) return QuatIdentity();
  if (n.property != Property::Custom) return q;
  return q * (1.0f / std::sqrt(len2));
}

/// Reads start values and settles lengths, once, when the delay is over.
void Startup(Node& n) {
  const NodeCold& c = Cold(n);
  switch (n.motion) {
    case Motion::None:
      break;
    case Motion::Lerp:
      n.start = c.hasFrom ? c.from : ReadValue(n);
      if (c.relative) n.end += n.start;
      if (IsTransformVector(n.property))
        for (int i = 0; i < 3; ++i)
          if (!(n.axisMask & (1u << i))) n.end[i] = n.start[i];
      n.change = n.end - n.start;
      break;
    case Motion::Slerp: {
      n.start = c.hasFrom ? c.from : ReadValue(n);
      Quat end = c.endIsEuler ? QuatFromEuler(Xyz(n.end)) : ToQuat(n.end);
      if (c.relative) end = ToQuat(n.start) * end;
      n.end = Pack(end);
      PrepareSlerp(n);
      break;
    }
    case Motion::Euler:
      n.start = c.hasFrom ? c.from : Pack(EulerFromQuat(ToQuat(ReadValue(n))));
      if (c.relative) n.end += n.start;
      n.change = n.end - n.start;
      break;
    case Motion::LocalAdd:
      n.start = ReadValue(n);
      n.change = n.end;
      break;
    case Motion::LookAt: {
      n.start = ReadValue(n);
      const Transform* t = TransformOf(n);
      const Vec3 eye = t ? t->position() : kVec3Zero;
      n.end = Pack(LookRotation(n.aux - eye, c.up));
      n.motion = Motion::Slerp;
      PrepareSlerp(n);
      break;
    }
    case Motion::Jump:
    case Motion::Shake:
    case Motion::Punch:
    case Motion::Path:
      StartupSpecial(n);
      break;
  }
  if (!c.speedBased) return;
  float distance = 0.0f;
  switch (n.motion) {
    case Motion::Lerp:
    case Motion::Euler:
    case Motion::LocalAdd: distance = glm::length(n.change); break;
    case Motion::Slerp: distance = Angle(ToQuat(n.start), ToQuat(n.end)); break;
    default: distance = SpecialDistance(n); break;
  }
  n.duration = n.duration > 0.0f ? distance / n.duration : 0.0f;
}

/// Rotation `q` raised to the power `k` (k turns of the same rotation).
Quat PowQuat(const Quat& q, float k) {
  const Quat u = q.w < 0.0f ? -q : q;
  const float angle = 2.0f * std::acos(std::clamp(u.w, -1.0f, 1.0f));
  const float s = std::sqrt(std::max(0.0f, 1.0f - u.w * u.w));
  if (s < 1e-6f) return QuatIdentity();
  const Vec3 axis(u.x / s, u.y / s, u.z / s);
  return glm::angleAxis(angle * k, axis);
}

/// The rotation `k` whole turns (and a part) from start towards end
/// (Incremental loops of a shortest-way rotation).
[[gnu::noinline]] Quat SlerpTurns(const Node& n, float k) {
  const Quat start = ToQuat(n.start);
  return start * PowQuat(glm::inverse(start) * ToQuat(n.end), k);
}

/// Whole loops an Incremental record has added to its change.
[[gnu::always_inline]] inline float LoopOffset(const Node& n, int loop) {
  return n.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
}

/// A Lerp record's value in loop `loop` at `local` seconds into it.
[[gnu::always_inline]] inline Vec4 LerpAt(const Node& n, int loop, float local) {
  return n.start + n.change * (Ratio(n, loop, local) + LoopOffset(n, loop));
}

/// Writes the value of loop `loop` at `local` seconds into it.
void Apply(Node& n, int loop, float local) {
  if (n.motion == Motion::None) return;
  if (n.motion == Motion::Lerp) {
    Write(n, LerpAt(n, loop, local));
    return;
  }
  const float r = Ratio(n, loop, local);
  const float k = LoopOffset(n, loop);
  Vec4 v;
  switch (n.motion) {
    case Motion::Slerp: v = Pack(k == 0.0f ? SlerpPrepared(n, r) : SlerpTurns(n, k + r)); break;
    case Motion::Euler: v = Pack(EulerToQuat(Xyz(n.start + n.change * (r + k)))); break;
    case Motion::LocalAdd: v = Pack(ToQuat(n.start) * EulerToQuat(Xyz(n.change * (r + k)))); break;
    default: ApplySpecial(n, r, loop); return;
  }
  Write(n, v);
}

// --- timeline --------------------------------------------------------------------------

bool Advance(Node& n, float time);

/// Where `time` (delay included) falls on a started record's timeline.
struct Place {
  int loop = 0;        // the loop it is in (the last one once done)
  float local = 0.0f;  // seconds into that loop
  bool done = false;   // past the end of the last loop
};

[[gnu::always_inline]] inline Place Locate(const Node& n, float time) {
  const int loops = TotalLoops(n);
  const float pos = std::max(0.0f, time - n.delay);
  Place at;
  at.done = loops > 0 && pos >= n.duration * static_cast<float>(loops);
  if (at.done) {
    at.loop = loops - 1;
    at.local = n.duration;
  } else if (n.duration > 0.0f) {
    at.loop = static_cast<int>(pos / n.duration);
    at.local = pos - static_cast<float>(at.loop) * n.duration;
  }
  return at;
}

bool DriveChildren(Node& seq, float s);

/// A sequence's timeline time in loop `loop` at `local` seconds into it.
[[gnu::always_inline]] inline float SequenceTime(const Node& n, int loop, float local) {
  return std::clamp(Ratio(n, loop, local) * n.duration, 0.0f, n.duration);
}

/// Advance for the frames that make up most of a record's life: started and
/// staying inside its loop, it writes its value (a sequence drives its
/// children) and runs OnUpdate, nothing else. Starts, loop ends, completion
/// and going back go through Advance; a Lerp, the common case, is written
/// here without a call.
//
// Locate would divide to find the loop; here the loop is taken to be the one
// the record is in, and kept only when `local` is clear of both loop ends by
// more than the rounding of that division (2^-20 of the position against
// its few ulps), so Locate would find the same loop and the same `local`.
[[gnu::always_inline]] inline void Step(Node& n, float time) {
  if (n.started) {
    const int loops = TotalLoops(n);
    const float pos = std::max(0.0f, time - n.delay);
    const int loop = n.loopIndex;
    const float local = pos - static_cast<float>(loop) * n.duration;
    const float slack = pos * 0x1p-20f;
    const bool done = loops > 0 && pos >= n.duration * static_cast<float>(loops);
    if (!done && local >= slack && local + slack < n.duration) {
      n.time = time;
      if (n.kind == NodeKind::Sequence) {
        if (!DriveChildren(n, SequenceTime(n, loop, local))) return;
      } else if (n.motion == Motion::Lerp) {
        Write(n, LerpAt(n, loop, local));
      } else {
        Apply(n, loop, local);
      }
      if (n.hasOnUpdate) Call(Cold(n).onUpdate);
      return;
    }
  }
  Advance(n, time);
}

/// Puts a record back at its start value, ready to be played again.
void Rewind(Node& n) {
  if (n.kind == NodeKind::Sequence) {
    for (std::int32_t c = n.lastChild; c >= 0; c = NodeAt(c).prevSibling) Rewind(NodeAt(c));
    n.seqCursor = 0.0f;
  } else if (n.started && TargetAlive(n)) {
    Apply(n, 0, 0.0f);
  }
  n.time = -1.0f;
  n.loopIndex = 0;
  n.complete = false;
}

/// Moves a sequence's nested records to timeline time `s`. False when the
/// sequence died in a callback.
bool DriveChildren(Node& seq, float s) {
  const std::uint32_t generation = seq.generation;
  const bool forward = s >= seq.seqCursor;
  seq.seqCursor = s;
  std::int32_t i = forward ? seq.firstChild : seq.lastChild;
  while (i >= 0) {
    Node& c = NodeAt(i);
    const std::int32_t next = forward ? c.nextSibling : c.prevSibling;
    if (ResolveTarget(c)) {
      const float local = s - c.startInParent;
      if (local < 0.0f) {
        if (c.started && c.time >= 0.0f) Rewind(c);
      } else {
        const float t = std::min(local, FullLength(c));
        if (!(c.started && c.time == t)) Step(c, t);
      }
    }
    if (!Alive(seq, generation)) return false;
    i = next;
  }
  return true;
}

/// Moves a record to `time` on its own timeline (delay included), writing its
/// value and running the callbacks passed. False when it died on the way.
bool Advance(Node& n, float time) {
  const std::uint32_t generation = n.generation;
  n.time = time;
  if (!n.started) {
    if (time < n.delay) return true;
    n.started = true;
    if (n.kind == NodeKind::Tween) Startup(n);
    Call(Cold(n).onStart);
    if (!Alive(n, generation)) return false;
  }
  const int loops = TotalLoops(n);
  const Place at = Locate(n, time);
  const bool done = at.done;
  const int loop = at.loop;
  const float local = at.local;
  const bool sequence = n.kind == NodeKind::Sequence;
  if (loop < n.loopIndex) {  // moved back: no callbacks on the way
    n.loopIndex = loop;
    n.complete = false;
  }
  while (n.loopIndex < loop) {
    if (sequence) {
      const float loopEnd = (n.loopType == LoopType::Yoyo && (n.loopIndex & 1)) ? 0.0f : n.duration;
      if (!DriveChildren(n, loopEnd)) return false;
    }
    ++n.loopIndex;
    Call(Cold(n).onStepComplete);
    if (!Alive(n, generation)) return false;
    if (sequence && n.loopType != LoopType::Yoyo) {
      for (std::int32_t c = n.lastChild; c >= 0; c = NodeAt(c).prevSibling) Rewind(NodeAt(c));
      n.seqCursor = 0.0f;
    }
  }
  if (sequence) {
    if (!DriveChildren(n, SequenceTime(n, loop, local))) return false;
  } else {
    Apply(n, loop, local);
  }
  if (n.hasOnUpdate) {
    Call(Cold(n).onUpdate);
    if (!Alive(n, generation)) return false;
  }
  if (done && !n.complete) {
    n.complete = true;
    n.loopIndex = loops;
    Call(Cold(n).onStepComplete);
    if (!Alive(n, generation)) return false;
    Call(Cold(n).onComplete);
    if (!Alive(n, generation)) return false;
    if (Cold(n).autoKill && n.parent < 0) KillNode(n, true);
    return Alive(n, generation);
  }
  return true;
}

/// Jumps a record to its end (an endless one to the end of its current loop).
void CompleteNode(Node& n) {
  if (!n.alive || n.complete) return;
  if (!TargetAlive(n)) {
    KillNode(n, false);
    return;
  }
  const std::uint32_t generation = n.generation;
  if (!n.started && !Advance(n, n.delay)) return;
  if (!Alive(n, generation) || n.complete) return;
  if (n.loops < 0) n.loops = n.loopIndex + 1;
  Advance(n, FullLength(n));
}

// --- update passes ------------------------------------------------------------------------

void RunPass(UpdateKind kind) {
  Engine& e = E();
  Scope scope;
  float scaled = 0.0f;
  float unscaled = 0.0f;
  if (kind == UpdateKind::PhysicsStep) {
    scaled = unscaled = Time::fixedDeltaTime();
  } else {
    scaled = Time::deltaTime();
    unscaled = Time::unscaledDeltaTime();
  }
  auto& list = e.lists[static_cast<int>(kind)];
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry entry = list[i];
    Node& n = NodeAt(entry.index);
    if (!n.alive || n.listSerial != entry.serial || !n.playing || n.complete) continue;
    if (!ResolveTarget(n)) {
      KillNode(n, false);
      continue;
    }
    const float dt = (n.unscaled ? unscaled : scaled) * n.timeScale;
    Step(n, n.time + dt);
  }
  ForgetLiveTarget();
  int& stale = e.stale[static_cast<int>(kind)];
  if (stale == 0) return;
  stale = 0;
  // Keep the entries still listed, in order (those added meanwhile included).
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Entry entry = list[i];
    const Node& n = NodeAt(entry.index);
    if (n.alive && n.listSerial == entry.serial) list[kept++] = entry;
  }
  list.resize(kept);
}

/// Calls `fn(index, node)` for every record that is alive and not nested, in
/// update order; records made by `fn` are not visited.
template <typename Fn>
void ForEachRoot(Fn&& fn) {
  Engine& e = E();
  for (auto& list : e.lists) {
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Entry entry = list[i];
      Node& n = NodeAt(entry.index);
      if (n.alive && n.listSerial == entry.serial) fn(entry.index, n);
    }
  }
}

}  // namespace

// --- records (shared with transform_tweens.cpp) -------------------------------------------

constinit std::vector<std::unique_ptr<Chunk>> gChunks;

std::uint32_t NewNode(NodeKind kind, std::uint32_t* generation) {
  EnsureHooks();
  Engine& e = E();
  if (e.freeList.empty()) AddChunk();
  const std::uint32_t index = e.freeList.back();
  e.freeList.pop_back();
  Node& n = NodeAt(index);
  n.alive = true;
  n.kind = kind;
  n.ease = kind == NodeKind::Sequence ? Ease::Linear : e.defaultEase;
  n.easeParam = DefaultEaseParameter(n.ease);
  Cold(n).autoKill = e.defaultAutoKill;
  List(n, index);
  *generation = n.generation;
  return index;
}

bool TargetAlive(const Node& n) { return !n.target || Object::Lookup(n.target) != nullptr; }

Vec4 ReadValue(const Node& n) {
  if (n.property == Property::Custom) {
    Vec4 v(0.0f);
    if (const Getter& getter = Cold(n).getter) RunUserCode([&] { getter(v); });
    return v;
  }
  const Transform* t = TransformOf(n);
  if (!t) return Vec4(0.0f);
  switch (n.property) {
    case Property::Position: return Pack(t->position());
    case Property::LocalPosition: return Pack(t->localPosition());
    case Property::Rotation: return Pack(t->rotation());
    case Property::LocalRotation: return Pack(t->localRotation());
    case Property::LocalScale: return Pack(t->localScale());
    default: return Vec4(0.0f);
  }
}

void WriteValue(Node& n, const Vec4& value) { Write(n, value); }

std::uint32_t MakeCustom(const Vec4& end, bool isQuat, float duration, Getter getter,
                         Setter setter, std::uint32_t* generation) {
  const std::uint32_t index = NewNode(NodeKind::Tween, generation);
  Node& n = NodeAt(index);
  n.property = Property::Custom;
  n.motion = isQuat ? Motion::Slerp : Motion::Lerp;
  n.end = end;
  n.duration = duration;
  Cold(n).getter = std::move(getter);
  n.setter = std::move(setter);
  return index;
}

}  // namespace tween_detail

using namespace tween_detail;

namespace {

/// The record behind a handle, or nullptr once it is gone.
Node* Resolve(std::uint32_t index, std::uint32_t generation) {
  if (generation == 0 || index >= E().allocated) return nullptr;
  Node& n = NodeAt(index);
  return Alive(n, generation) ? &n : nullptr;
}

/// A root record (not nested), or nullptr.
Node* ResolveRoot(std::uint32_t index, std::uint32_t generation) {
  Node* n = Resolve(index, generation);
  return n && n->parent < 0 ? n : nullptr;
}

}  // namespace

// --- handle -----------------------------------------------------------------------------------

bool TweenHandle::IsActive() const { return Resolve(index_, generation_) != nullptr; }

bool TweenHandle::IsPlaying() const {
  const Node* n = Resolve(index_, generation_);
  return n && n->playing && !n->complete;
}

bool TweenHandle::IsComplete() const {
  const Node* n = Resolve(index_, generation_);
  return n && n->complete;
}

bool TweenHandle::IsNested() const {
  const Node* n = Resolve(index_, generation_);
  return n && n->parent >= 0;
}

float TweenHandle::Duration(bool includeLoops) const {
  const Node* n = Resolve(index_, generation_);
  if (!n) return 0.0f;
  if (!includeLoops) return n->duration;
  const int loops = TotalLoops(*n);
  return loops < 0 ? std::numeric_limits<float>::infinity()
                   : n->duration * static_cast<float>(loops);
}

float TweenHandle::Elapsed(bool includeLoops) const {
  const Node* n = Resolve(index_, generation_);
  if (!n || !n->started) return 0.0f;
  const float pos = std::max(0.0f, n->time - n->delay);
  if (includeLoops) return pos;
  if (n->complete) return n->duration;
  return n->duration > 0.0f ? std::fmod(pos, n->duration) : 0.0f;
}

int TweenHandle::CompletedLoops() const {
  const Node* n = Resolve(index_, generation_);
  return n ? n->loopIndex : 0;
}

void TweenHandle::Kill(bool complete) {
  Scope scope;
  Node* n = ResolveRoot(index_, generation_);
  if (!n) return;
  if (complete) CompleteNode(*n);
  if (Alive(*n, generation_)) KillNode(*n, true);
}

void TweenHandle::Complete() {
  Scope scope;
  if (Node* n = ResolveRoot(index_, generation_)) CompleteNode(*n);
}

void TweenHandle::Pause() {
  if (Node* n = ResolveRoot(index_, generation_)) n->playing = false;
}

void TweenHandle::Play() {
  if (Node* n = ResolveRoot(index_, generation_)) n->playing = true;
}

void TweenHandle::Restart(bool includeDelay) {
  Scope scope;
  Node* n = ResolveRoot(index_, generation_);
  if (!n) return;
  tween_detail::Rewind(*n);
  n->time = includeDelay || !n->started ? 0.0f : n->delay;
  n->playing = true;
}

void TweenHandle::Rewind() {
  Scope scope;
  Node* n = ResolveRoot(index_, generation_);
  if (!n) return;
  tween_detail::Rewind(*n);
  n->time = 0.0f;
  n->playing = false;
}

void TweenHandle::Goto(float seconds, bool andPlay) {
  Scope scope;
  Node* n = ResolveRoot(index_, generation_);
  if (!n) return;
  tween_detail::Rewind(*n);
  n->time = 0.0f;
  if (!Advance(*n, n->delay + std::max(0.0f, seconds))) return;
  n->playing = andPlay;
}

void TweenHandle::DoSetEase(Ease ease, float param, float period) {
  if (Node* n = Resolve(index_, generation_)) {
    n->ease = ease;
    n->easeParam = param;
    n->easePeriod = period;
    n->useCurve = false;
  }
}

void TweenHandle::DoSetEaseCurve(const AnimationCurve& curve) {
  if (Node* n = Resolve(index_, generation_)) {
    Cold(*n).curve.keys.assign(curve.keys.begin(), curve.keys.end());
    n->useCurve = true;
  }
}

void TweenHandle::DoSetLoops(int loops, LoopType type) {
  if (Node* n = Resolve(index_, generation_)) {
    n->loops = loops < 0 ? -1 : std::max(1, loops);
    n->loopType = type;
  }
}

void TweenHandle::DoSetDelay(float seconds) {
  if (Node* n = Resolve(index_, generation_)) n->delay = std::max(0.0f, seconds);
}

void TweenHandle::DoSetRelative(bool relative) {
  if (Node* n = Resolve(index_, generation_)) Cold(*n).relative = relative;
}

void TweenHandle::DoSetSpeedBased(bool speedBased) {
  if (Node* n = Resolve(index_, generation_)) Cold(*n).speedBased = speedBased;
}

void TweenHandle::DoSetUpdate(UpdateKind kind, bool unscaled) {
  Node* n = Resolve(index_, generation_);
  if (!n) return;
  n->unscaled = unscaled;
  if (kind == n->updateKind || kind == UpdateKind::Count) return;
  Unlist(*n);  // the old entry no longer matches
  n->updateKind = kind;
  if (n->parent < 0) List(*n, index_);
}

void TweenHandle::DoSetUnscaled(bool unscaled) {
  if (Node* n = Resolve(index_, generation_)) n->unscaled = unscaled;
}

void TweenHandle::DoSetTimeScale(float scale) {
  if (Node* n = Resolve(index_, generation_)) n->timeScale = std::max(0.0f, scale);
}

void TweenHandle::DoSetAutoKill(bool autoKill) {
  if (Node* n = Resolve(index_, generation_)) Cold(*n).autoKill = autoKill;
}

void TweenHandle::DoSetTarget(ObjectId target) {
  if (Node* n = Resolve(index_, generation_)) n->target = target;
}

void TweenHandle::DoSetCallback(CallbackSlot slot, std::function<void()> fn) {
  Node* n = Resolve(index_, generation_);
  if (!n) return;
  switch (slot) {
    case CallbackSlot::Start: Cold(*n).onStart = std::move(fn); break;
    case CallbackSlot::Update:
      n->hasOnUpdate = static_cast<bool>(fn);
      Cold(*n).onUpdate = std::move(fn);
      break;
    case CallbackSlot::StepComplete: Cold(*n).onStepComplete = std::move(fn); break;
    case CallbackSlot::Complete: Cold(*n).onComplete = std::move(fn); break;
    case CallbackSlot::Kill: Cold(*n).onKill = std::move(fn); break;
  }
}

Tween Tween::DoFrom(const Vec4& value, bool isVec3) {
  Node* n = Resolve(index_, generation_);
  if (!n || n->started) return *this;
  Vec4 v = value;
  switch (n->motion) {
    case Motion::Lerp:
      // A single number on a transform vector: its one axis, or all three.
      if (IsTransformVector(n->property) && !isVec3 && value.y == 0.0f && value.z == 0.0f) {
        const float x = value.x;
        v = Vec4(0.0f);
        for (int i = 0; i < 3; ++i)
          if ((n->axisMask & (1u << i)) || n->axisMask == 0x7) v[i] = x;
      }
      break;
    case Motion::Slerp:
      if (isVec3) v = Pack(QuatFromEuler(Xyz(value)));
      break;
    case Motion::Euler:
      if (!isVec3) v = Pack(EulerFromQuat(ToQuat(value)));
      break;
    default:
      return *this;  // jumps, shakes, punches, paths and additive turns start where they are
  }
  Cold(*n).hasFrom = true;
  Cold(*n).from = v;
  if (TargetAlive(*n)) {
    WriteValue(*n, n->motion == Motion::Euler ? Pack(QuatFromEuler(Xyz(v))) : v);
  }
  return *this;
}

// --- sequence -----------------------------------------------------------------------------------

namespace {

/// Places `child` on `seq`'s timeline at `at` seconds; false (logged) when it
/// cannot be nested.
void Nest(std::uint32_t seqIndex, std::uint32_t seqGeneration, std::uint32_t childIndex,
          std::uint32_t childGeneration, float at) {
  Node* seq = Resolve(seqIndex, seqGeneration);
  Node* child = Resolve(childIndex, childGeneration);
  if (!seq || !child || seq->kind != NodeKind::Sequence) return;
  if (seq->started) {
    log::Error("Tween sequence: changed after it started; ignored");
    return;
  }
  if (child->parent >= 0 || child->started || child == seq) {
    log::Error("Tween sequence: a tween already nested or started cannot be added");
    return;
  }
  for (std::int32_t p = seq->parent; p >= 0; p = NodeAt(p).parent) {
    if (&NodeAt(p) == child) {
      log::Error("Tween sequence: a sequence cannot contain itself");
      return;
    }
  }
  if (child->loops < 0) {
    log::Error("Tween sequence: endless loops inside a sequence play once");
    child->loops = 1;
  }
  if (Cold(*child).speedBased) {
    log::Error("Tween sequence: speed-based tweens inside a sequence take the value as seconds");
    Cold(*child).speedBased = false;
  }
  at = std::max(0.0f, at);
  Unlist(*child);  // leaves the update lists: the sequence drives it
  child->parent = static_cast<std::int32_t>(seqIndex);
  child->startInParent = at;
  // Keep the children ordered by start time; equal times keep insertion order.
  std::int32_t after = seq->lastChild;
  while (after >= 0 && NodeAt(after).startInParent > at) after = NodeAt(after).prevSibling;
  const auto self = static_cast<std::int32_t>(childIndex);
  child->prevSibling = after;
  child->nextSibling = after >= 0 ? NodeAt(after).nextSibling : seq->firstChild;
  if (after >= 0) NodeAt(after).nextSibling = self;
  else seq->firstChild = self;
  if (child->nextSibling >= 0) NodeAt(child->nextSibling).prevSibling = self;
  else seq->lastChild = self;
  seq->duration = std::max(seq->duration, at + FullLength(*child));
  Cold(*seq).seqLastInsert = at;
}

std::uint32_t NewCallbackNode(std::function<void()> fn, std::uint32_t* generation) {
  const std::uint32_t index = NewNode(NodeKind::Tween, generation);
  ColdAt(index).onComplete = std::move(fn);
  return index;
}

}  // namespace

Sequence Sequence::Append(const TweenHandle& tween) {
  if (const Node* n = Resolve(index_, generation_))
    Nest(index_, generation_, tween.index_, tween.generation_, n->duration);
  return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) {
  if (const Node* n = Resolve(index_, generation_))
    Nest(index_, generation_, tween.index_, tween.generation_, Cold(*n).seqLastInsert);
  return *this;
}

Sequence Sequence::Insert(float atSeconds, const TweenHandle& tween) {
  Nest(index_, generation_, tween.index_, tween.generation_, atSeconds);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
  Node* n = Resolve(index_, generation_);
  if (n && !n->started) n->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
  Node* n = Resolve(index_, generation_);
  if (!n || n->started) return *this;
  seconds = std::max(0.0f, seconds);
  for (std::int32_t c = n->firstChild; c >= 0; c = NodeAt(c).nextSibling)
    NodeAt(c).startInParent += seconds;
  n->duration += seconds;
  Cold(*n).seqLastInsert += seconds;
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) {
  const Node* n = Resolve(index_, generation_);
  return n ? InsertCallback(n->duration, std::move(fn)) : *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (!Resolve(index_, generation_)) return *this;
  std::uint32_t generation = 0;
  const std::uint32_t index = NewCallbackNode(std::move(fn), &generation);
  const float lastInsert = ColdAt(index_).seqLastInsert;
  Nest(index_, generation_, index, generation, atSeconds);
  ColdAt(index_).seqLastInsert = lastInsert;  // Join follows tweens, not callbacks
  if (NodeAt(index).parent < 0) KillNode(NodeAt(index), false);
  return *this;
}

// --- Tweens ------------------------------------------------------------------------------------------

void Tweens::SetCapacity(int tweens, int sequences) {
  EnsureHooks();
  Reserve(static_cast<std::size_t>(std::max(0, tweens) + std::max(0, sequences)));
}

int Tweens::Capacity() { return static_cast<int>(E().allocated); }

int Tweens::ActiveCount() {
  int count = 0;
  ForEachRoot([&](std::uint32_t, Node&) { ++count; });
  return count;
}

void Tweens::SetDefaultEase(Ease ease) { E().defaultEase = ease; }
Ease Tweens::DefaultEase() { return E().defaultEase; }
void Tweens::SetDefaultAutoKill(bool autoKill) { E().defaultAutoKill = autoKill; }

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
  std::uint32_t generation = 0;
  const std::uint32_t index = NewCallbackNode(std::move(fn), &generation);
  Node& n = NodeAt(index);
  n.duration = std::max(0.0f, seconds);
  n.ease = Ease::Linear;
  n.unscaled = ignoreTimeScale;
  return Tween(index, generation);
}

Sequence Tweens::NewSequence() {
  std::uint32_t generation = 0;
  const std::uint32_t index = NewNode(NodeKind::Sequence, &generation);
  return Sequence(index, generation);
}

namespace {

/// Kills the root records with `target` (every root when `all`), completing
/// them first if asked; returns how many.
int KillMatching(bool all, ObjectId target, bool complete) {
  if (!all && !target) return 0;
  Scope scope;
  int count = 0;
  ForEachRoot([&](std::uint32_t, Node& n) {
    if (!n.alive || (!all && n.target != target)) return;
    const std::uint32_t generation = n.generation;
    ++count;
    if (complete) CompleteNode(n);
    if (Alive(n, generation)) KillNode(n, true);
  });
  return count;
}

int CompleteMatching(bool all, ObjectId target) {
  if (!all && !target) return 0;
  Scope scope;
  int count = 0;
  ForEachRoot([&](std::uint32_t, Node& n) {
    if (!n.alive || n.complete || (!all && n.target != target)) return;
    ++count;
    CompleteNode(n);
  });
  return count;
}

int SetPlaying(ObjectId target, bool playing) {
  if (!target) return 0;
  int count = 0;
  ForEachRoot([&](std::uint32_t, Node& n) {
    if (n.target != target) return;
    n.playing = playing;
    ++count;
  });
  return count;
}

}  // namespace

int Tweens::Kill(ObjectId target, bool complete) { return KillMatching(false, target, complete); }
int Tweens::KillAll(bool complete) { return KillMatching(true, ObjectId{}, complete); }
int Tweens::Complete(ObjectId target) { return CompleteMatching(false, target); }
int Tweens::CompleteAll() { return CompleteMatching(true, ObjectId{}); }
int Tweens::Pause(ObjectId target) { return SetPlaying(target, false); }
int Tweens::Play(ObjectId target) { return SetPlaying(target, true); }

bool Tweens::IsTweening(ObjectId target) {
  if (!target) return false;
  bool found = false;
  ForEachRoot([&](std::uint32_t, Node& n) {
    if (n.target == target && n.playing && !n.complete && TargetAlive(n)) found = true;
  });
  return found;
}

void Tweens::ForEachPlaying(const std::function<void(Tween)>& fn) {
  Scope scope;
  ForEachRoot([&](std::uint32_t index, Node& n) {
    if (n.alive && n.playing && !n.complete) RunUserCode([&] { fn(Tween(index, n.generation)); });
  });
}

}  // namespace platform
