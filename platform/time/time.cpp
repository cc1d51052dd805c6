/*
 * Holds the single Time::State behind S(), which FrameLoop advances and the getters here read.
 * While inFixedStep is set, deltaTime() and time() return the fixed step's values. SetClock swaps
 * the time source and restarts the measurements taken from it.
 */
#include "platform/time/time.h"

#include "platform/time/time_state.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace platform {



Time::State& Time::S() {
  static State state;
  return state;
}

double SystemClock::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float Time::deltaTime() { return S().inFixedStep ? S().fixedDelta : S().delta; }
float Time::unscaledDeltaTime() { return S().unscaledDelta; }
double Time::time() { return S().inFixedStep ? S().fixedTime : S().time; }
double Time::unscaledTime() { return S().unscaledTime; }
double Time::fixedTime() { return S().fixedTime; }
double Time::realtimeSinceStartup() { return S().clock->Now() - S().startTime; }
float Time::timeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return S().fixedDelta; }
void Time::SetFixedDeltaTime(float seconds) {
  assert(seconds > 0.0f);
  // With asserts off, a value of 0 or less is ignored; a step of 0 would keep RunFrame's
  // fixed-step loop from ending.
  if (seconds > 0.0f) S().fixedDelta = seconds;
}
float Time::maximumDeltaTime() { return S().maxDelta; }
void Time::SetMaximumDeltaTime(float seconds) {
  if (seconds > 0.0f) S().maxDelta = seconds;
}
std::int64_t Time::frameCount() { return S().frameCount; }
int Time::targetFrameRate() { return S().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Time::inFixedStep() { return S().inFixedStep; }

void Time::SetClock(std::shared_ptr<Clock> clock) {
  S().clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
  S().startTime = S().clock->Now();
  // Readings of two clocks cannot be compared, so the next Tick starts afresh with a delta of 0.
  S().lastTick = -1.0;
}

const Clock& Time::clock() { return *S().clock; }

}  // namespace platform
