// Cost of one frame with many timed routines: parked on a long wait (should
// cost next to nothing), and resuming every frame (for reference). Owners
// vary: routines spread over few components, or one component each.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "tests/support/world.h"

namespace platform {
namespace {

class Spinner : public Component {
 public:
  int turns = 0;
  Routine Park() { co_await Wait(100.0f); }
  Routine Spin() {
    for (;;) {
      ++turns;
      co_await NextFrame();
    }
  }
};

constexpr int kRoutines = 10000;

// Builds `owners` components and starts kRoutines routines over them.
std::vector<Spinner*> Populate(testing::World& world, int owners, bool spin) {
  std::vector<Spinner*> spinners;
  for (int i = 0; i < owners; ++i) spinners.push_back(&world.Create().AddComponent<Spinner>());
  for (int i = 0; i < kRoutines; ++i) {
    Spinner& s = *spinners[i % owners];
    StartRoutine(s, spin ? s.Spin() : s.Park());
  }
  world.Frame();
  return spinners;
}

void RunFrames(benchmark::State& state, bool spin, bool withRoutines) {
  testing::World world;
  const int owners = static_cast<int>(state.range(0));
  if (withRoutines) Populate(world, owners, spin);
  else for (int i = 0; i < owners; ++i) world.Create().AddComponent<Spinner>();
  for (auto _ : state) world.Frame();
  state.counters["routines"] = static_cast<double>(RunningRoutineCount());
}

void BM_FrameWithoutRoutines(benchmark::State& state) { RunFrames(state, false, false); }
void BM_FrameWithParkedRoutines(benchmark::State& state) { RunFrames(state, false, true); }
void BM_FrameWithRoutinesResumingEveryFrame(benchmark::State& state) { RunFrames(state, true, true); }

// 5000 frames of 1/60 s stay inside the parked routines' 100 s wait (the
// "routines" counter shows they are all still parked at the end).
BENCHMARK(BM_FrameWithoutRoutines)->Arg(100)->Arg(kRoutines)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithParkedRoutines)->Arg(100)->Arg(kRoutines)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithRoutinesResumingEveryFrame)->Arg(100)->Arg(kRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform

BENCHMARK_MAIN();
