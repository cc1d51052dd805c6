// FrameLoop: runs one frame of the game in the engine's fixed order.
//
//   input → fixed steps (accumulated on scaled time; each step: OnPhysicsStep,
//   physics-step hooks such as tweens, physics, contact calls) → starts and
//   updates → routines → tweens → late updates → render → end-of-frame
//   routines → deferred destruction → pending scene load.
//
// Systems above this layer (routines, tweens, physics, render, input) add a
// hook to their phase once, when they are created, and a reset hook so that a
// test or a new run starts from a clean state (ResetAll).
// Use: FrameLoop::RunFrame(dt) steps one frame of `dt` unscaled seconds (tests,
// headless runs); FrameLoop::Tick() reads the clock instead (the window loop).
// Does not: pace frames (see render/window), or catch exceptions from hooks.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

enum class FramePhase {
  Input,         ///< pointer and window events
  StepBegin,     ///< inside a fixed step, after components' OnPhysicsStep
  StepPhysics,   ///< inside a fixed step: simulate, then deliver contacts
  StepEnd,       ///< inside a fixed step, after physics (routines' NextStep)
  Routines,      ///< after updates
  Tweens,        ///< after routines
  LateTweens,    ///< after late updates
  Render,
  EndOfFrame,    ///< end-of-frame routines
  Count
};

class FrameLoop {
 public:
  using Hook = std::function<void()>;

  /// Adds a hook to a phase; lower `order` runs first. Returns a token.
  static std::uint64_t AddHook(FramePhase phase, Hook hook, int order = 0);
  static void RemoveHook(std::uint64_t token);
  /// Called by ResetAll, after the scenes are cleared.
  static std::uint64_t AddResetHook(Hook hook);

  /// Runs one frame of `unscaledDelta` seconds (clamped to maximumDeltaTime).
  static void RunFrame(float unscaledDelta);
  /// Runs one frame timed by the clock since the previous Tick.
  static void Tick();
  /// Fixed steps run in the last frame (tests).
  static int StepsLastFrame();

  /// Clears scenes, time and every system's state (tests and tools).
  static void ResetAll();
};

}  // namespace platform
