// Frame-time figures the game benchmarks report beside Google Benchmark's
// mean: the main thread's processor time around a frame, the part of the
// frame spent inside the physics engine's own step, and the 99th percentile
// and the worst of a run's frames; and a fixed seed for the
// game's random draws, so that a run plays the same frames every time and
// two builds are compared on the same fight.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/math/random.h"
#include "platform/physics/physics.h"

namespace bench_support {

/// Seeds the game's shared random sequence on construction: the first member
/// of a benchmark's stage, so that even the stage's loading draws the same.
struct SeededRandom {
  explicit SeededRandom(std::uint64_t seed = 20261225) { platform::Random::Global().Seed(seed); }
};

/// Benchmark argument for how a frame is run: 0 headless as `knifeline
/// --headless` runs it (nothing drawn: no draw lists are built), 1 with the
/// frame's draw lists built as for a picture (over the null backend).
inline const char* DrawingLabel(long arg) { return arg == 0 ? "headless" : "draw lists built"; }

/// Processor time of the calling thread, microseconds.
inline double ThreadCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

/// A run's frames: the wall time, the main thread's processor time and the
/// wall time inside Bullet's step of each, microseconds.
struct FrameTimes {
  std::vector<double> wall, cpu, engine;

  /// Runs `frame` once and records its times.
  template <typename Frame>
  void Time(Frame&& frame) {
    const double engineStart = platform::Physics::engineSeconds();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMicroseconds();
    frame();
    cpu.push_back(ThreadCpuMicroseconds() - cpuStart);
    wall.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    engine.push_back((platform::Physics::engineSeconds() - engineStart) * 1e6);
  }

  /// The mean frame's time inside Bullet's step.
  double MeanEngine() const {
    double sum = 0.0;
    for (double e : engine) sum += e;
    return engine.empty() ? 0.0 : sum / static_cast<double>(engine.size());
  }
  /// Bullet's part of the frame with the longest wall time.
  double EngineOfWorst() const {
    if (wall.empty()) return 0.0;
    return engine[static_cast<std::size_t>(std::max_element(wall.begin(), wall.end()) - wall.begin())];
  }
};

/// The 99th percentile of `frames` (a sorted copy: the frames keep their order).
inline double P99(std::vector<double> frames) {
  std::sort(frames.begin(), frames.end());
  return frames.empty() ? 0.0 : frames[frames.size() * 99 / 100];
}

/// The longest of `frames`.
inline double Worst(const std::vector<double>& frames) {
  return frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end());
}

}  // namespace bench_support
