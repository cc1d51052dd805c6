// Timed routines: game code written as C++20 coroutines that wait on game
// time, frames, physics steps or conditions, started on a component and
// stopped with it.
//
// Use:
//   class Blade : public Component {
//     Routine Fly(float height) {              // parameters by value
//       co_await Wait(0.5f);                   // scaled game seconds
//       co_await Until([this, height] { return transform().position().y >= height; });
//       co_await Land();                       // nested: goes on when Land ends
//     }
//     void OnStart() override { fly_ = StartRoutine(*this, Fly(3.0f)); }
//     RoutineHandle fly_;                      // reads empty once Fly has ended
//   };
//   StopRoutine(fly_);  StopAllRoutines(*this);
//
// Starting runs the routine at once up to its first suspension. It is refused
// (logged, empty handle) on a component that is inactive or disabled, which
// includes its OnDisable and OnDestroy: nothing would ever stop it there.
//
// Where each wait resumes (frame order: time/frame_loop.h):
//   Wait(s)         FramePhase::Routines of the first frame whose Time::time()
//                   is at least start + s (a tolerance of 10 µs absorbs float
//                   rounding); counted on accumulated time, so it is exact
//                   over frames of any length. Inside a fixed step the start
//                   is the frame's time, not the step's.
//   WaitRealtime(s) the same on Time::unscaledTime() (ignores the time scale).
//   NextFrame()     FramePhase::Routines of the next frame.
//   While/Until     checked when awaited (no suspension if already satisfied),
//                   then once per frame in FramePhase::Routines.
//   EndOfFrame()    FramePhase::EndOfFrame of this frame, or of the next one
//                   when awaited during or after that phase.
//   NextStep()      FramePhase::StepEnd of the next fixed step (which may come
//                   in this frame when awaited before the steps ran).
//   co_await R()    runs R at once; resumes right after R ends.
// Anything awaited during frame N resumes in frame N + 1 at the earliest in
// FramePhase::Routines (so Wait(0) is NextFrame, and a routine started during
// the routine walk is not resumed in the same walk). Within one walk: due
// scaled waits by wake time, then real-time waits, then NextFrame, then
// conditions; ties in the order they were awaited.
//
// Stopping: StopRoutine, StopAllRoutines(component), and the owner's
// deactivation, disabling or destruction (they change its routine epoch). A
// stopped routine never resumes; its frame, with any routine it awaits, is
// destroyed (locals' destructors run). StopRoutine/StopAllRoutines destroy it
// at once; an epoch change or destroyed owner is noticed at the latest at the
// start of the next routine walk. A routine that stops itself (or whose owner
// goes) while running goes on to its next co_await and is destroyed there.
// An exception leaving a routine is logged and stops it.
//
// Cost: a parked routine costs nothing per frame (timed waits sit in a heap by
// wake time); each component that has routines costs one check per frame,
// which is how an epoch change or a destroyed owner is noticed.
//
// Does not: run on other threads; keep the owner alive (locals' destructors
// may run after the owner is gone, so they must not touch it); pass values
// back from awaited routines; support co_await on other awaitable types.
#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

#include "platform/scene/component.h"

namespace platform {

class Routine;

/// A started routine: generation-checked, reads empty once it has ended or
/// been stopped. Cheap to copy; safe to keep across frames.
struct RoutineHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  ///< 0: no routine

  /// True while the routine is running or suspended.
  explicit operator bool() const;
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

/// Starts `routine` on `owner`: runs it up to its first suspension and
/// returns its handle (empty if it already ended or was refused).
RoutineHandle StartRoutine(Component& owner, Routine routine);
/// Stops the routine if it is still running. Empty or stale handles are ignored.
void StopRoutine(RoutineHandle handle);
/// Stops every routine started on `owner` (and bumps its routine epoch).
void StopAllRoutines(Component& owner);
/// Number of routines started and not yet ended (tests, diagnostics).
std::size_t RunningRoutineCount();

namespace detail {

inline constexpr std::uint32_t kNoTask = 0xffffffffu;

enum class WaitKind : std::uint8_t { None, Scaled, Realtime, NextFrame, Condition, EndOfFrame, NextStep };

/// What a suspended routine waits for.
struct WaitRequest {
  WaitKind kind = WaitKind::None;
  float seconds = 0.0f;                 ///< Scaled / Realtime
  void* context = nullptr;              ///< Condition: the awaiter
  bool (*satisfied)(void*) = nullptr;   ///< Condition: true when it may go on
};

/// Parks started routine `task`, to go on at `at` (the innermost coroutine).
void Suspend(std::uint32_t task, std::coroutine_handle<> at, const WaitRequest& request);
/// False once `task` has been stopped: a nested routine that ends then does
/// not hand control back to its parent.
bool MayContinue(std::uint32_t task);
/// Logs the exception being handled and stops `task`.
void Fail(std::uint32_t task) noexcept;

}  // namespace detail

/// The return type of a routine coroutine. Move-only; owns its frame until
/// started (StartRoutine) or awaited (co_await). A routine never started is
/// destroyed without running.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::uint32_t task = detail::kNoTask;  ///< started routine this frame runs in
    std::coroutine_handle<> parent;        ///< awaiting routine, when nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        promise_type& p = h.promise();
        if (p.parent && detail::MayContinue(p.task)) return p.parent;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { detail::Fail(task); }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Awaiting a routine runs it inside the awaiting one; the awaiting routine
  /// goes on when it ends. The temporary keeps the frame, so stopping the
  /// parent destroys the child too.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child.promise().task = parent.promise().task;
      child.promise().parent = parent;
      return child;
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

 private:
  friend RoutineHandle StartRoutine(Component&, Routine);
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

namespace detail {

/// Awaiter for the waits that need only a request.
struct PlainAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { Suspend(h.promise().task, h, request); }
  void await_resume() const noexcept {}
};

/// While (kWhile) or Until a predicate holds. Lives in the routine's frame
/// while it waits, so the scheduler keeps only a pointer to it.
template <typename Pred, bool kWhile>
struct ConditionAwaiter {
  Pred pred;
  bool Satisfied() { return static_cast<bool>(pred()) != kWhile; }
  bool await_ready() { return Satisfied(); }
  void await_suspend(Routine::Handle h) {
    Suspend(h.promise().task, h,
            WaitRequest{WaitKind::Condition, 0.0f, this,
                        [](void* self) { return static_cast<ConditionAwaiter*>(self)->Satisfied(); }});
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

/// Scaled game seconds (Time::time()); 0, less or NaN waits for the next frame.
inline detail::PlainAwaiter Wait(float seconds) {
  return {{detail::WaitKind::Scaled, seconds}};
}
/// Unscaled seconds (Time::unscaledTime()): unaffected by the time scale.
inline detail::PlainAwaiter WaitRealtime(float seconds) {
  return {{detail::WaitKind::Realtime, seconds}};
}
/// The routine walk of the next frame.
inline detail::PlainAwaiter NextFrame() { return {{detail::WaitKind::NextFrame}}; }
/// The end of this frame, after rendering.
inline detail::PlainAwaiter EndOfFrame() { return {{detail::WaitKind::EndOfFrame}}; }
/// Right after the physics of the next fixed step.
inline detail::PlainAwaiter NextStep() { return {{detail::WaitKind::NextStep}}; }
/// Waits as long as `pred()` is true.
template <typename Pred>
detail::ConditionAwaiter<Pred, true> While(Pred pred) {
  return {std::move(pred)};
}
/// Waits until `pred()` is true.
template <typename Pred>
detail::ConditionAwaiter<Pred, false> Until(Pred pred) {
  return {std::move(pred)};
}

}  // namespace platform
