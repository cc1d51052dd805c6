// Frames of the first-person hands rig (Fighter/Hands: four animated
// transforms, nine states), running, with a throw fired every half second
// so cross-fades and the throw clip are in the mix. BM_HandsFrame/N plays N
// rigs; the per-rig cost is the time divided by N (one rig should stay
// under 10 µs a frame: its whole frame, sampling, transitions and the
// transform writes with their dirty marks). Heap allocations are counted with a replaced global
// operator new; "allocs/frame" must read 0 in steady state.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/animation/animator.h"
#include "platform/assets/template.h"
#include "platform/components/engine_components.h"
#include "bench/support/allocation_count.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

void BM_HandsFrame(benchmark::State& state) {
  testing::World world;
  RegisterEngineComponents();
  auto hands = Resources::Load<Template>("Fighter/Hands");
  if (!hands) {
    state.SkipWithError("Fighter/Hands does not load");
    return;
  }
  std::vector<Animator*> rigs;
  for (int i = 0; i < state.range(0); ++i) {
    Animator* a = Instantiate(*hands, nullptr)->GetComponent<Animator>();
    a->SetInteger("Movement", 2);
    rigs.push_back(a);
  }
  world.Simulate(1.0f);  // bound, resolved, running
  long frames = 0, allocations = 0;
  for (auto _ : state) {
    if (frames % 30 == 0)
      for (Animator* a : rigs) a->SetTrigger("throw");
    const long before = bench::Allocations();
    world.Frame();
    allocations += bench::Allocations() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  state.counters["per rig"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_HandsFrame)->Arg(1)->Arg(50);

}  // namespace

BENCHMARK_MAIN();
