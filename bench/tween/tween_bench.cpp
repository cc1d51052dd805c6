// One frame of the tween engine under load, all tweens running endlessly.
// The headline case is BM_TweenFrame_GameMix: 1500 tweens of the kinds the
// game plays (mostly moves, scales and getter/setter fades, some rotations, a
// few shakes and punches) plus 300 sequences of three tweens each; its frame
// should stay within 60 µs on one core. The older cases weight jumps, shakes
// and literal Euler spins far more heavily and are kept for reference.
// Heap allocations are counted with a replaced global operator new; the
// "allocs/frame" counter must read 0 in steady state.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "bench/support/allocation_count.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

struct Load {
  std::vector<Transform*> transforms;
  std::vector<float> values;
  std::vector<Vec4> colours;
};

/// A pickup's endless turn about +Y, Euler angles played literally.
Tween Spin(Transform& t) {
  return Tweens::Rotate(t, Vec3(0, 360, 0), 2.0f, RotateMode::FastBeyond360)
      .SetLoops(-1, LoopType::Incremental)
      .SetEase(Ease::Linear);
}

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
        Spin(t);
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

/// A fade of `*v` the way UI code writes it: getter, setter, lifetime target.
Tween Fade(Transform& owner, float* v, float end, float duration) {
  return Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, end, duration)
      .SetTarget(owner.Id());
}

/// The game's mix: per 20 tweens 7 moves (world, local, one axis), 4 scales,
/// 4 fades (one a colour with an OnUpdate), 3 rotations (2 shortest-way, 1
/// spin) and a shake and a punch; each sequence moves, scales and fades.
void BuildGameMix(testing::World& world, Load& load, int solo, int sequences) {
  Tweens::SetCapacity(solo + 3 * sequences, sequences);
  load.values.assign(static_cast<std::size_t>(solo + sequences), 0.0f);
  load.colours.assign(static_cast<std::size_t>(solo), Vec4(1.0f));
  for (int i = 0; i < solo + sequences; ++i) load.transforms.push_back(&world.Create("o").transform());
  for (int i = 0; i < solo; ++i) {
    const auto at = static_cast<std::size_t>(i);
    Transform& t = *load.transforms[at];
    float* v = &load.values[at];
    Vec4* colour = &load.colours[at];
    const float d = 0.4f + 0.1f * static_cast<float>(i % 7);  // loops end on different frames
    switch (i % 20) {
      case 0: case 1: case 2: case 3:
        Tweens::Move(t, {3, 1, 0}, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        break;
      case 4: case 5:
        Tweens::MoveLocal(t, {0, 0.5f, 0}, d).SetLoops(-1, LoopType::Yoyo);
        break;
      case 6:
        Tweens::MoveY(t, 2.0f, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutCubic);
        break;
      case 7: case 8: case 9: case 10:
        Tweens::Scale(t, 1.2f, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
        break;
      case 11: case 12: case 13:
        Fade(t, v, 1.0f, d).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
        break;
      case 14:
        Tweens::To([colour] { return *colour; }, [colour](const Vec4& c) { *colour = c; },
                   Vec4(1, 0.2f, 0.2f, 0.5f), d)
            .SetTarget(t.Id())
            .SetLoops(-1, LoopType::Yoyo)
            .OnUpdate([colour] { colour->w += 0.0f; });
        break;
      case 15: case 16:
        Tweens::RotateLocal(t, Vec3(0, 90, 0), d).SetLoops(-1, LoopType::Yoyo);
        break;
      case 17:
        Spin(t);
        break;
      case 18:
        Tweens::ShakePosition(t, 0.6f, 0.3f).SetLoops(-1);
        break;
      default:
        Tweens::PunchScale(t, Vec3(0.2f), 0.5f).SetLoops(-1);
        break;
    }
  }
  for (int i = 0; i < sequences; ++i) {
    const auto at = static_cast<std::size_t>(solo + i);
    Transform& t = *load.transforms[at];
    Tweens::NewSequence()
        .Append(Tweens::MoveLocal(t, {0, 2, 0}, 0.6f))
        .Join(Tweens::Scale(t, 0.5f, 0.3f).SetLoops(2, LoopType::Yoyo))
        .Append(Fade(t, &load.values[at], 1.0f, 0.3f).SetEase(Ease::Linear))
        .AppendInterval(0.2f)
        .SetLoops(-1, LoopType::Restart);
  }
}

using BuildFn = void (*)(testing::World&, Load&, int, int);

void RunFrames(benchmark::State& state, int solo, int sequences, BuildFn build = Build) {
  testing::World world;
  Load load;
  build(world, load, solo, sequences);
  for (int i = 0; i < 120; ++i) world.Frame();  // past every start
  const long before = bench::Allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    world.Frame();
    ++frames;
  }
  const long allocations = bench::Allocations() - before;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["records"] = Tweens::Capacity();
  state.counters["running"] = Tweens::ActiveCount();
}

// The game's mix: 1500 tweens plus 300 sequences (another 900 nested tweens).
void BM_TweenFrame_GameMix(benchmark::State& state) { RunFrames(state, 1500, 300, BuildGameMix); }
BENCHMARK(BM_TweenFrame_GameMix)->Unit(benchmark::kMicrosecond);

// Reference: the old mix (a sixth each of moves, Euler spins, scales, fades
// with OnUpdate, shakes and jumps), 900 + 600 nested tweens, 300 sequences.
void BM_TweenFrame_Reserved(benchmark::State& state) { RunFrames(state, 900, 300); }
BENCHMARK(BM_TweenFrame_Reserved)->Unit(benchmark::kMicrosecond);

// Reference: the old mix, 1500 tweens plus 300 sequences (another 600 nested).
void BM_TweenFrame_1500Plus300Sequences(benchmark::State& state) { RunFrames(state, 1500, 300); }
BENCHMARK(BM_TweenFrame_1500Plus300Sequences)->Unit(benchmark::kMicrosecond);

// The same objects without tweens: the frame's own cost, to subtract.
void BM_FrameWithoutTweens(benchmark::State& state) {
  testing::World world;
  for (int i = 0; i < 1800; ++i) world.Create("o");  // as many as the 1500 + 300 cases
  world.Frame();
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_FrameWithoutTweens)->Unit(benchmark::kMicrosecond);

// Reference: steady churn over the old mix; each frame 20 short tweens end and
// 20 new ones start.
void BM_TweenFrame_Churn(benchmark::State& state) {
  testing::World world;
  Load load;
  Build(world, load, 900, 300);
  std::vector<Tween> live(20);
  for (int i = 0; i < 120; ++i) world.Frame();
  const long before = bench::Allocations();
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
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_TweenFrame_Churn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
