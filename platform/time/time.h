// Time: the game clock as the components read it.
//
// Models: unscaled frame time from a clock, a global time scale (slow motion),
// scaled frame time, time since start, a fixed physics step that may change at
// run time (0.02 s normally, 0.01 s in slow motion), frame count and a target
// frame rate. Inside a fixed step deltaTime() reads the fixed step length.
// The clock is injectable: ManualClock lets headless runs and tests step time
// by hand. Values are set by FrameLoop (time/frame_loop.h).
// Units: seconds, frames per second.
// Does not: sleep or pace frames itself (the window loop does), or run on any
// thread but the main one.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

/// Monotonic seconds.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;
};

/// The process's steady clock.
class SystemClock final : public Clock {
 public:
  double Now() const override;
};

/// A clock that moves only when told to.
class ManualClock final : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};

class Time {
 public:
  /// Scaled seconds of this frame (the fixed step inside a fixed step).
  static float deltaTime();
  static float unscaledDeltaTime();
  /// Scaled seconds since start (fixed time inside a fixed step).
  static double time();
  static double unscaledTime();
  static double fixedTime();
  /// Seconds from the clock since the loop started, independent of frames.
  static double realtimeSinceStartup();

  static float timeScale();
  /// Clamped at 0; 1 is normal speed.
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  /// The fixed physics step length; must be > 0.
  static void SetFixedDeltaTime(float seconds);
  /// Longest frame counted (a stall does not run hundreds of fixed steps).
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);

  static std::int64_t frameCount();
  static int targetFrameRate();
  /// Frames per second the window loop paces to; <= 0 means uncapped.
  static void SetTargetFrameRate(int fps);
  static bool inFixedStep();

  /// Uses `clock` from now on (nullptr: the system clock).
  static void SetClock(std::shared_ptr<Clock> clock);
  static const Clock& clock();

 private:
  friend class FrameLoop;
  struct State;
  static State& S();
};

}  // namespace platform
