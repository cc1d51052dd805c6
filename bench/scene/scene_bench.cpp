// One frame of a scene whose 2000 components all update.
#include <benchmark/benchmark.h>

#include "platform/scene/scene.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

class Spinner : public Component {
 public:
  float angle = 0.0f;
  void OnUpdate() override { angle += Time::deltaTime() * 90.0f; }
};

void BM_FrameOf2000UpdatingComponents(benchmark::State& state) {
  testing::World world;
  // Each of the 1000 objects carries two Spinners, which makes the 2000 the counter reports;
  // change one and the other must follow.
  for (int i = 0; i < 1000; ++i) {
    auto& o = world.Create("o");
    o.AddComponent<Spinner>();
    o.AddComponent<Spinner>();
  }
  // An untimed first frame keeps one-off start-up work out of the measured loop.
  world.Frame();
  for (auto _ : state) world.Frame();
  state.counters["components"] = 2000;
}
BENCHMARK(BM_FrameOf2000UpdatingComponents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
