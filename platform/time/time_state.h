// Internal: the values behind Time, shared by time.cpp and frame_loop.cpp.
#pragma once

#include <memory>

#include "platform/time/time.h"

namespace platform {

struct Time::State {
  std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  double startTime = 0.0;   // clock reading when the loop (re)started
  double lastTick = -1.0;   // clock reading at the previous Tick
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  float timeScale = 1.0f;
  float fixedDelta = 0.02f;
  float maxDelta = 1.0f / 3.0f;
  std::int64_t frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

}  // namespace platform
