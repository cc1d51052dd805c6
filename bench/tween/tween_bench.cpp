// One frame of the tween engine at the game's reserved load: 1500 tweens
// (900 on their own, 600 nested) and 300 sequences, all running endlessly.
// Heap allocations are counted with a replaced global operator new; the
// "allocs/frame" counter must read 0 in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "tests/support/world.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// GCC cannot see that these replacements pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace platform;

struct Load {
  std::vector<Transform*> transforms;
  std::vector<float> values;
};

/// `solo` tweens of mixed kinds plus `sequences` sequences of two tweens each.
void Build(testing::World& world, Load& load, int solo, int sequences) {
  Tweens::SetCapacity(1500, 300);
  load.values.assign(static_cast<std::size_t>(solo), 0.0f);
  for (int i = 0; i < solo + sequences; ++i) load.transforms.push_back(&world.Create("o").transform());
  for (int i = 0; i < solo; ++i) {
    Transform& t = *load.transforms[static_cast<std::size_t>(i)];
    float* v = &load.values[static_cast<std::size_t>(i)];
    switch (i % 6) {
      case 0:
        Tweens::Move(t, {3, 1, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        break;
      case 1:
        Tweens::Rotate(t, Vec3(0, 360, 0), 2.0f, RotateMode::FastBeyond360)
            .SetLoops(-1, LoopType::Incremental)
            .SetEase(Ease::Linear);
        break;
      case 2:
        Tweens::Scale(t, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
        break;
      case 3:
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.7f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(true)
            .OnUpdate([v] { *v += 0.0f; });
        break;
      case 4:
        Tweens::ShakePosition(t, 1.5f, 0.3f, 10, 90.0f).SetLoops(-1);
        break;
      default:
        Tweens::Jump(t, {2, 0, 2}, 1.0f, 2, 1.2f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
        break;
    }
  }
  for (int i = 0; i < sequences; ++i) {
    Transform& t = *load.transforms[static_cast<std::size_t>(solo + i)];
    Tweens::NewSequence()
        .Append(Tweens::MoveLocal(t, {0, 2, 0}, 0.6f).SetEase(Ease::OutQuad))
        .Join(Tweens::Scale(t, 0.5f, 0.3f).SetLoops(2, LoopType::Yoyo))
        .AppendInterval(0.2f)
        .SetLoops(-1, LoopType::Restart);
  }
}

void RunFrames(benchmark::State& state, int solo, int sequences) {
  testing::World world;
  Load load;
  Build(world, load, solo, sequences);
  for (int i = 0; i < 120; ++i) world.Frame();  // past every start
  const long before = gAllocations.load();
  std::int64_t frames = 0;
  for (auto _ : state) {
    world.Frame();
    ++frames;
  }
  const long allocations = gAllocations.load() - before;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["records"] = Tweens::Capacity();
  state.counters["running"] = Tweens::ActiveCount();
}

// The reserved load: 900 + 600 nested tweens, 300 sequences.
void BM_TweenFrame_Reserved(benchmark::State& state) { RunFrames(state, 900, 300); }
BENCHMARK(BM_TweenFrame_Reserved)->Unit(benchmark::kMicrosecond);

// 1500 tweens on their own plus 300 sequences (another 600 nested tweens).
void BM_TweenFrame_1500Plus300Sequences(benchmark::State& state) { RunFrames(state, 1500, 300); }
BENCHMARK(BM_TweenFrame_1500Plus300Sequences)->Unit(benchmark::kMicrosecond);

// The same objects without tweens: the frame's own cost, to subtract.
void BM_FrameWithoutTweens(benchmark::State& state) {
  testing::World world;
  for (int i = 0; i < 1800; ++i) world.Create("o");
  world.Frame();
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_FrameWithoutTweens)->Unit(benchmark::kMicrosecond);

// Steady churn: each frame 20 short tweens end and 20 new ones start.
void BM_TweenFrame_Churn(benchmark::State& state) {
  testing::World world;
  Load load;
  Build(world, load, 900, 300);
  std::vector<Tween> live(20);
  for (int i = 0; i < 120; ++i) world.Frame();
  const long before = gAllocations.load();
  std::int64_t frames = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    for (Tween& t : live) {
      t.Kill();
      Transform& target = *load.transforms[next++ % load.transforms.size()];
      t = Tweens::MoveY(target, 1.0f, 0.25f).SetDelay(0.01f).OnComplete([&target] { (void)target; });
    }
    world.Frame();
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_TweenFrame_Churn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
