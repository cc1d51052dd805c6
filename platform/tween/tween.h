// Tweens: values animated over time — floats, vectors, colours, rotations and
// transforms — with eases, loops, delays, sequences and callbacks.
//
// Models: a pool of tween records updated by the frame loop. Each record
// animates one value through built-in transform access or a getter/setter
// pair, between a start value (read when the tween starts, after its delay)
// and an end value. A sequence is a record whose timeline drives nested
// tweens, intervals and callbacks. Records are preallocated (SetCapacity) and
// reused: an ordinary frame allocates nothing.
//
// Use:
//   Tweens::SetCapacity(1500, 300);                      // once, optional
//   Tweens::Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack);
//   Tweens::To([this] { return alpha; }, [this](float a) { alpha = a; }, 0.0f, 0.3f)
//       .SetTarget(Id()).SetUpdate(true /*unscaled*/).OnComplete([this] { Hide(); });
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Scale(t, 1.2f, 0.3f)).AppendInterval(0.5f).AppendCallback(fn);
//   Tweens::Kill(transform.Id());                        // every tween on it
// A Tween or Sequence value is a generation-checked handle: it reads empty once
// the record has been killed (by Kill, by completing with auto-kill, or because
// its target died). Keep handles across frames, never pointers.
//
// Targets: a tween whose target (an ObjectId of the object or component it
// animates; set for you by the transform shortcuts, by SetTarget otherwise)
// is destroyed ends quietly: its getter, setter and callbacks are not called
// again, OnKill included. Kill/Complete/IsTweening by target look at tweens
// that are not nested in a sequence (a sequence's own target counts, if set).
//
// Time: a tween runs in the per-frame tween phase (after routines), the late
// tween phase (after late updates) or inside each fixed step (after the
// components' OnPhysicsStep), on scaled time or, with `unscaled`, on
// Time::unscaledDeltaTime(). Fixed-step tweens advance by the fixed step either
// way. A tween made during a frame is first advanced in the next run of its
// phase (possibly in the same frame), by that run's full frame time; a tween
// made inside another tween's callback joins the next run.
// Units: seconds; speeds in units (or degrees) per second; angles in degrees.
//
// Defaults: ease OutQuad for tweens (SetDefaultEase), Linear for sequences,
// shakes, punches and delayed calls; one loop; auto-kill on.
//
// Does not: run off the main thread; support calling Complete/Goto/Restart on
// a tween from inside that same tween's callbacks (Kill is fine there); update
// a tween nested in a sequence by itself (the sequence's update kind, time
// scale and pause apply to it; its own are ignored); let a sequence take
// endless or speed-based children (logged, then played once / by seconds);
// play Incremental loops on a sequence (they run as Restart); fire callbacks
// when a Yoyo sequence plays backwards over them.
//
// Sections: enums · handle settings · Tween · Sequence · Tweens (make, control)
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>

#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/scene/object.h"
#include "platform/tween/ease.h"

namespace platform {

class Transform;

// --- enums -----------------------------------------------------------------

enum class LoopType : std::uint8_t {
  Restart,      ///< every loop runs from the start value to the end value
  Yoyo,         ///< odd loops run backwards, end to start
  Incremental,  ///< each loop continues from the last: start + k·change
};

enum class UpdateKind : std::uint8_t {
  Frame,        ///< FramePhase::Tweens, after routines
  Late,         ///< FramePhase::LateTweens, after late updates
  PhysicsStep,  ///< FramePhase::StepBegin, once per fixed step
  Count
};

enum class RotateMode : std::uint8_t {
  Fast,           ///< the shortest way to the end rotation (at most 180°)
  FastBeyond360,  ///< Euler angles interpolated literally: 0 → 720 spins twice
  LocalAxisAdd,   ///< the Euler offset turned about the start's local axes
};

enum class PathType : std::uint8_t { Linear, CatmullRom };

struct PathOptions {
  PathType type = PathType::Linear;
  int resolution = 10;        ///< samples per segment when measuring curves
  bool orientToPath = false;  ///< turn +Z along the direction of travel
  Vec3 up = kVec3Up;          ///< up for the orientation
};

/// The value types a getter/setter tween animates. Color is Vec4.
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> ||
                     std::same_as<T, Vec3> || std::same_as<T, Vec4> || std::same_as<T, Quat>;

namespace tween_detail {
using Getter = std::function<void(Vec4&)>;
using Setter = std::function<void(const Vec4&)>;
inline Vec4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
inline Vec4 Pack(const Vec2& v) { return {v.x, v.y, 0.0f, 0.0f}; }
inline Vec4 Pack(const Vec3& v) { return {v.x, v.y, v.z, 0.0f}; }
inline Vec4 Pack(const Vec4& v) { return v; }
inline Vec4 Pack(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
template <TweenValue T>
T Unpack(const Vec4& v) {
  if constexpr (std::is_same_v<T, float>) return v.x;
  else if constexpr (std::is_same_v<T, Vec2>) return Vec2(v.x, v.y);
  else if constexpr (std::is_same_v<T, Vec3>) return Vec3(v.x, v.y, v.z);
  else if constexpr (std::is_same_v<T, Vec4>) return v;
  else return Quat(v.w, v.x, v.y, v.z);
}
std::uint32_t MakeCustom(const Vec4& end, bool isQuat, float duration, Getter getter,
                         Setter setter, std::uint32_t* generation);
std::uint32_t MakeCustomShake(float duration, const Vec3& strength, int vibrato, float randomness,
                              bool fadeOut, Getter getter, Setter setter, std::uint32_t* generation);
}  // namespace tween_detail

// --- handle settings -------------------------------------------------------

/// What every tween and sequence handle offers: state, control and settings.
/// Settings are meant to be given when the tween is made; changing timing
/// after it started is allowed for pause, time scale and callbacks only.
class TweenHandle {
 public:
  TweenHandle() = default;

  /// Alive: not killed (a completed tween without auto-kill is still alive).
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  bool IsPlaying() const;   ///< alive, not paused and not complete
  bool IsComplete() const;
  bool IsNested() const;    ///< inside a sequence
  /// Length of one loop, or with loops (-1 loops: infinity); no delay. A
  /// speed-based tween knows its length once it has started.
  float Duration(bool includeLoops = true) const;
  /// Seconds played since the delay ended, with or without earlier loops.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;

  /// Ends the tween; with `complete` it first jumps to its end (callbacks run).
  void Kill(bool complete = false);
  /// Jumps to the end value synchronously, running OnUpdate/OnStepComplete/
  /// OnComplete; an endless tween ends after its current loop.
  void Complete();
  void Pause();
  void Play();
  /// Back to the start (start value written, delay waited again) and playing.
  void Restart(bool includeDelay = true);
  /// Back to the start value and paused.
  void Rewind();
  /// Moves to `seconds` after the delay (loops included); callbacks passed on
  /// the way run. Leaves the tween playing or paused as asked.
  void Goto(float seconds, bool andPlay = false);

  friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 protected:
  TweenHandle(std::uint32_t index, std::uint32_t generation)
      : index_(index), generation_(generation) {}
  // Settings (exposed with the right return type by TweenSettings).
  void DoSetEase(Ease ease, float param, float period);
  void DoSetEaseCurve(const AnimationCurve& curve);
  void DoSetLoops(int loops, LoopType type);
  void DoSetDelay(float seconds);
  void DoSetRelative(bool relative);
  void DoSetSpeedBased(bool speedBased);
  void DoSetUpdate(UpdateKind kind, bool unscaled);
  void DoSetUnscaled(bool unscaled);
  void DoSetTimeScale(float scale);
  void DoSetAutoKill(bool autoKill);
  void DoSetTarget(ObjectId target);
  enum class CallbackSlot { Start, Update, StepComplete, Complete, Kill };
  void DoSetCallback(CallbackSlot slot, std::function<void()> fn);

 private:
  friend class Tween;
  friend class Sequence;
  friend class Tweens;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0: empty handle
};

template <typename Self>
class TweenSettings : public TweenHandle {
 public:
  TweenSettings() = default;

  /// A standard ease with its default parameters.
  Self SetEase(Ease ease) { return SetEase(ease, DefaultEaseParameter(ease)); }
  /// Back: overshoot; Elastic: amplitude and period (see ease.h).
  Self SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) {
    DoSetEase(ease, overshootOrAmplitude, period);
    return self();
  }
  /// A curve over normalised time 0..1 giving the progress (copied).
  Self SetEase(const AnimationCurve& curve) {
    DoSetEaseCurve(curve);
    return self();
  }
  /// `loops` plays in all; -1 loops forever.
  Self SetLoops(int loops, LoopType type = LoopType::Restart) {
    DoSetLoops(loops, type);
    return self();
  }
  /// Seconds to wait before the first loop (start values are read after it).
  Self SetDelay(float seconds) {
    DoSetDelay(seconds);
    return self();
  }
  /// The end value is an offset from the start value read at start.
  Self SetRelative(bool relative = true) {
    DoSetRelative(relative);
    return self();
  }
  /// The duration given is a speed (units, or degrees, per second); the length
  /// is worked out from the distance when the tween starts.
  Self SetSpeedBased(bool speedBased = true) {
    DoSetSpeedBased(speedBased);
    return self();
  }
  Self SetUpdate(UpdateKind kind, bool unscaled = false) {
    DoSetUpdate(kind, unscaled);
    return self();
  }
  /// Counts Time::unscaledDeltaTime() (keeps its real length in slow motion).
  Self SetUpdate(bool unscaled) {
    DoSetUnscaled(unscaled);
    return self();
  }
  /// The tween's own speed factor on top of the time it counts (1 normal).
  Self SetTimeScale(float scale) {
    DoSetTimeScale(scale);
    return self();
  }
  /// Without auto-kill a completed tween stays alive (and restartable).
  Self SetAutoKill(bool autoKill) {
    DoSetAutoKill(autoKill);
    return self();
  }
  /// The lifetime target: when it is destroyed the tween ends quietly.
  Self SetTarget(ObjectId target) {
    DoSetTarget(target);
    return self();
  }
  Self SetTarget(const Object& target) { return SetTarget(target.Id()); }

  /// Once, when the delay is over and start values have been read.
  Self OnStart(std::function<void()> fn) { return Set(CallbackSlot::Start, std::move(fn)); }
  /// After every update that wrote a value.
  Self OnUpdate(std::function<void()> fn) { return Set(CallbackSlot::Update, std::move(fn)); }
  /// At the end of every loop, the last included.
  Self OnStepComplete(std::function<void()> fn) {
    return Set(CallbackSlot::StepComplete, std::move(fn));
  }
  Self OnComplete(std::function<void()> fn) { return Set(CallbackSlot::Complete, std::move(fn)); }
  /// When the tween is killed (also after completing with auto-kill); not when
  /// its target died or the frame loop was reset.
  Self OnKill(std::function<void()> fn) { return Set(CallbackSlot::Kill, std::move(fn)); }

 protected:
  TweenSettings(std::uint32_t index, std::uint32_t generation) : TweenHandle(index, generation) {}

 private:
  Self self() const { return static_cast<const Self&>(*this); }
  Self Set(CallbackSlot slot, std::function<void()> fn) {
    DoSetCallback(slot, std::move(fn));
    return self();
  }
};

// --- Tween -------------------------------------------------------------------

class Tween final : public TweenSettings<Tween> {
 public:
  Tween() = default;

  /// Starts from `value` instead of the value read at start, and writes it at
  /// once (a scale "from 0" shows 0 during the delay). For rotations a Vec3 is
  /// Euler degrees.
  Tween From(float value) { return DoFrom(tween_detail::Pack(value), false); }
  Tween From(const Vec2& value) { return DoFrom(tween_detail::Pack(value), false); }
  Tween From(const Vec3& value) { return DoFrom(tween_detail::Pack(value), true); }
  Tween From(const Vec4& value) { return DoFrom(value, false); }
  Tween From(const Quat& value) { return DoFrom(tween_detail::Pack(value), false); }

 private:
  friend class Tweens;
  friend class Sequence;
  friend class TweenHandle;
  Tween(std::uint32_t index, std::uint32_t generation) : TweenSettings(index, generation) {}
  Tween DoFrom(const Vec4& value, bool isVec3);
};

// --- Sequence ----------------------------------------------------------------

/// A timeline of nested tweens, intervals and callbacks, played as one tween.
/// Build it before its first update (later changes are logged and ignored).
/// A nested tween starts (reads its start value) when the timeline reaches it;
/// its delay counts as part of its place on the timeline. A nested tween or
/// sequence must not have started, or be nested elsewhere.
class Sequence final : public TweenSettings<Sequence> {
 public:
  Sequence() = default;

  /// At the end of the timeline.
  Sequence Append(const TweenHandle& tween);
  /// At the same time as the last tween appended, inserted or joined.
  Sequence Join(const TweenHandle& tween);
  /// At `atSeconds` from the timeline's start; the timeline grows to hold it.
  Sequence Insert(float atSeconds, const TweenHandle& tween);
  Sequence AppendInterval(float seconds);
  /// Moves everything already placed later by `seconds`.
  Sequence PrependInterval(float seconds);
  Sequence AppendCallback(std::function<void()> fn);
  Sequence InsertCallback(float atSeconds, std::function<void()> fn);

 private:
  friend class Tweens;
  Sequence(std::uint32_t index, std::uint32_t generation) : TweenSettings(index, generation) {}
};

// --- Tweens --------------------------------------------------------------------

class Tweens {
 public:
  /// Preallocates records (callbacks inside sequences count as tweens). The
  /// pool still grows past it when needed.
  static void SetCapacity(int tweens, int sequences);
  /// Records preallocated or in use.
  static int Capacity();
  /// Tweens and sequences alive that are not nested (tests, debugging).
  static int ActiveCount();

  static void SetDefaultEase(Ease ease);
  static Ease DefaultEase();
  static void SetDefaultAutoKill(bool autoKill);

  // --- getter/setter tweens ---------------------------------------------------
  /// Animates whatever `getter` reads and `setter` writes towards `end` over
  /// `duration` seconds. Give a lifetime target with SetTarget when the
  /// accessors reach into an object. Quaternions turn the shortest way.
  template <typename Getter, typename Setter, TweenValue T>
  static Tween To(Getter getter, Setter setter, const T& end, float duration) {
    std::uint32_t generation = 0;
    const std::uint32_t index = tween_detail::MakeCustom(
        tween_detail::Pack(end), std::is_same_v<T, Quat>, duration,
        [g = std::move(getter)](Vec4& out) { out = tween_detail::Pack(static_cast<T>(g())); },
        [s = std::move(setter)](const Vec4& v) { s(tween_detail::Unpack<T>(v)); }, &generation);
    return Tween(index, generation);
  }
  /// Shakes the vector that `getter` reads and `setter` writes about the value
  /// read at start, and ends on it; strength, vibrato, randomness and fadeOut
  /// as for ShakePosition (a zero axis of `strength` stays still).
  template <typename Getter, typename Setter>
  static Tween Shake(Getter getter, Setter setter, float duration, const Vec3& strength,
                     int vibrato = 10, float randomness = 90.0f, bool fadeOut = true) {
    std::uint32_t generation = 0;
    const std::uint32_t index = tween_detail::MakeCustomShake(
        duration, strength, vibrato, randomness, fadeOut,
        [g = std::move(getter)](Vec4& out) { out = tween_detail::Pack(static_cast<Vec3>(g())); },
        [s = std::move(setter)](const Vec4& v) { s(tween_detail::Unpack<Vec3>(v)); }, &generation);
    return Tween(index, generation);
  }
  /// Calls `fn` once after `seconds` (unscaled unless told otherwise).
  static Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = true);
  static Sequence NewSequence();

  // --- transform shortcuts (the target is the transform) ----------------------
  static Tween Move(Transform& t, const Vec3& end, float duration);
  static Tween MoveX(Transform& t, float end, float duration);
  static Tween MoveY(Transform& t, float end, float duration);
  static Tween MoveZ(Transform& t, float end, float duration);
  static Tween MoveLocal(Transform& t, const Vec3& end, float duration);
  static Tween MoveLocalX(Transform& t, float end, float duration);
  static Tween MoveLocalY(Transform& t, float end, float duration);
  static Tween MoveLocalZ(Transform& t, float end, float duration);
  /// World rotation to Euler degrees (mode Fast: relative means start · offset).
  static Tween Rotate(Transform& t, const Vec3& endEuler, float duration,
                      RotateMode mode = RotateMode::Fast);
  static Tween Rotate(Transform& t, const Quat& end, float duration);
  static Tween RotateLocal(Transform& t, const Vec3& endEuler, float duration,
                           RotateMode mode = RotateMode::Fast);
  static Tween RotateLocal(Transform& t, const Quat& end, float duration);
  /// Turns +Z towards a world point (end rotation worked out at start).
  static Tween LookAt(Transform& t, const Vec3& worldPoint, float duration,
                      const Vec3& up = kVec3Up);
  static Tween Scale(Transform& t, const Vec3& end, float duration);
  static Tween Scale(Transform& t, float end, float duration);
  static Tween ScaleX(Transform& t, float end, float duration);
  static Tween ScaleY(Transform& t, float end, float duration);
  static Tween ScaleZ(Transform& t, float end, float duration);
  /// Moves to `end` while hopping `numJumps` times, each arc `power` units
  /// above the straight line (world or local position).
  static Tween Jump(Transform& t, const Vec3& end, float power, int numJumps, float duration);
  static Tween JumpLocal(Transform& t, const Vec3& end, float power, int numJumps,
                         float duration);
  /// Shakes the local position (units), local rotation (degrees about local
  /// axes) or local scale about its start value and ends on it. Strength per
  /// axis (a zero axis stays still) or the same on all; `vibrato` swings per
  /// second; `randomness` (degrees, 0..180) spreads each swing's direction
  /// around the opposite of the last; `fadeOut` shrinks the swings to zero.
  static Tween ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                             float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  static Tween ShakePosition(Transform& t, float duration, float strength = 1.0f,
                             int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                             bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, float strength = 90.0f,
                             int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);
  /// Springs out by `punch` and swings back to the start `vibrato` times, each
  /// swing smaller; `elasticity` (0..1) is how far it swings past the start.
  static Tween PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f, bool snapping = false);
  static Tween PunchRotation(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);
  static Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
  /// Moves from the current position through `points` (copied), at constant
  /// speed along the path; relative: points are offsets from the start.
  static Tween Path(Transform& t, std::span<const Vec3> points, float duration,
                    const PathOptions& options = {});
  static Tween PathLocal(Transform& t, std::span<const Vec3> points, float duration,
                         const PathOptions& options = {});

  // --- control ------------------------------------------------------------------
  /// Kills the tweens with this target (completing them first if asked);
  /// returns how many.
  static int Kill(ObjectId target, bool complete = false);
  static int Kill(const Object& target, bool complete = false) {
    return Kill(target.Id(), complete);
  }
  static int KillAll(bool complete = false);
  /// Jumps the target's tweens to their end synchronously (see Complete()).
  static int Complete(ObjectId target);
  static int Complete(const Object& target) { return Complete(target.Id()); }
  static int CompleteAll();
  static int Pause(ObjectId target);
  static int Play(ObjectId target);
  /// A tween with this target is alive, not complete and playing.
  static bool IsTweening(ObjectId target);
  static bool IsTweening(const Object& target) { return IsTweening(target.Id()); }
  /// Calls `fn` with each playing tween or sequence that is not nested (for
  /// example to set their own time scale while an advertisement pauses the
  /// game). A sequence comes as a Tween handle; the common settings apply.
  static void ForEachPlaying(const std::function<void(Tween)>& fn);

 private:
  /// Wraps a record made by the shortcuts (anything with index and generation).
  template <typename Made>
  static Tween MakeHandle(const Made& made) {
    return Tween(made.index, made.generation);
  }
};

}  // namespace platform
