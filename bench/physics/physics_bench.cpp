// Ragdoll scenes on raw Bullet and through platform/physics, one process,
// side by side. Each iteration builds a fresh scene (not timed) and runs a
// fixed number of steps from the drop to rest; "per_step" (seconds per step) is the figure
// to compare.
#include <benchmark/benchmark.h>

#include "bench/physics/scenes.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"

namespace bench {
namespace {

constexpr int kSteps = 300;

template <std::unique_ptr<Scene> (*Build)(const SceneSetup&)>
void Run(benchmark::State& state, SceneSetup (*setup)()) {
  const SceneSetup s = setup();
  float height = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Scene> scene = Build(s);
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) scene->Step();
    state.PauseTiming();
    height = scene->HeightSum();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["per_step"] = benchmark::Counter(
      kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["mean_height"] = height / (s.ragdolls * 11.0f);
}

void StandardRaw(benchmark::State& state) { Run<BuildRaw>(state, StandardScene); }
void StandardLayer(benchmark::State& state) { Run<BuildLayer>(state, StandardScene); }
void GameRaw(benchmark::State& state) { Run<BuildRaw>(state, GameScene); }
void GameLayer(benchmark::State& state) { Run<BuildLayer>(state, GameScene); }
void GameApartRaw(benchmark::State& state) { Run<BuildRaw>(state, GameSceneApart); }
void GameApartLayer(benchmark::State& state) { Run<BuildLayer>(state, GameSceneApart); }

// One step of the game scene (30 ragdolls at rest) in which a new body joins:
// only the new body's joints (here none) are built, the ragdolls' stay.
void GameLayerStepAddingABody(benchmark::State& state) {
  const SceneSetup s = GameScene();
  std::unique_ptr<Scene> scene = BuildLayer(s);
  for (int i = 0; i < kSteps; ++i) scene->Step();
  int added = 0;
  for (auto _ : state) {
    platform::SceneObject& box = platform::SceneManager::ActiveScene().CreateObject("Crate");
    box.transform().SetPosition({static_cast<float>(added++ % 20) - 10.0f, 30.0f, -20.0f});
    box.AddComponent<platform::BoxCollider>();
    box.AddComponent<platform::Rigidbody>();
    scene->Step();
  }
}

BENCHMARK(GameLayerStepAddingABody)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(StandardRaw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StandardLayer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GameRaw)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(GameLayer)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(GameApartRaw)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(GameApartLayer)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace bench

BENCHMARK_MAIN();
