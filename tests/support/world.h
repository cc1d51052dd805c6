// World: the headless test fixture. Clears every scene and system, puts a
// manual clock in charge, and steps frames by hand, so a test plays ten
// seconds in milliseconds.
//
// Use: World world; auto& o = world.Create("Box"); world.Simulate(1.0f);
// Does not: open a window or an audio device; systems that register with the
// frame loop (physics, routines, tweens, ...) join through their own hooks.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"

namespace platform::testing {

class World {
 public:
  explicit World(float frameSeconds = 1.0f / 60.0f) : frame_(frameSeconds) {
    clock_ = std::make_shared<ManualClock>();
    Time::SetClock(clock_);
    FrameLoop::ResetAll();
  }
  ~World() { FrameLoop::ResetAll(); }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Scene& scene() { return SceneManager::ActiveScene(); }
  SceneObject& Create(std::string name = "Object", Transform* parent = nullptr) {
    return scene().CreateObject(std::move(name), parent);
  }

  /// One frame of `seconds` (default: the world's frame length).
  void Frame(float seconds = -1.0f) {
    const float dt = seconds < 0.0f ? frame_ : seconds;
    clock_->Advance(dt);
    FrameLoop::RunFrame(dt);
  }
  /// Frames of the world's frame length until `seconds` have passed.
  void Simulate(float seconds) {
    const int frames = static_cast<int>(seconds / frame_ + 0.5f);
    for (int i = 0; i < frames; ++i) Frame();
  }
  ManualClock& clock() { return *clock_; }

 private:
  float frame_;
  std::shared_ptr<ManualClock> clock_;
};

}  // namespace platform::testing
