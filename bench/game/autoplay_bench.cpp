// Whole Classic stages played by the self-playing bot, headless, as
// `knifeline --headless --autoplay` plays them: the real game scene over a
// fresh data folder with the stored stage set, frames of 1/60 s, nothing
// drawn (as headless runs without pictures), the bot tapping after each
// frame, until it has logged
// the stage's result. Reports how many times faster than real time the
// stage plays (game seconds over wall seconds, and over the main thread's
// processor time, which does not depend on what else the machine runs),
// and, in timesRealTimeEngineOnly, over the wall seconds spent inside
// Bullet's own step alone: the most any speed-up outside the physics engine
// could reach. Target: at least 100 times real time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>

#include "app/autoplay.h"
#include "core/persistent_keys.h"
#include "platform/ads/local_ads.h"
#include "platform/ads/ui_ad_view.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/ui/render_ui_painter.h"
#include "tests/core/game_world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLongestStage = 180.0f;  ///< game seconds before giving up

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Argument: the stored stage index (0 = the pack's first stage).
void BM_AutoplayedStage(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  double gameSeconds = 0.0, wallSeconds = 0.0, cpuSeconds = 0.0, engineSeconds = 0.0;
  int wins = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game_testing::TempDataDir dir;
    if (stage > 0) game_testing::StoreInts(dir.path(), {{PersistentKeys::kStage, stage}});
    platform::Random::Global().Seed(1);
    game_testing::GameWorld game(dir.path());
    platform::UseLocalAds({}, std::make_unique<platform::UiAdView>());
    platform::UseRenderUiPainter();
    platform::Renderer::SetEnabled(false);
    knifeline::Autoplay bot(1, 1);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    const double engineStart = platform::Physics::engineSeconds();
    float played = 0.0f;
    while (!bot.done() && played < kLongestStage) {
      game.world.Frame(kFrame);
      bot.AfterFrame();
      played += kFrame;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpuSeconds += ThreadCpuSeconds() - cpuStart;
    engineSeconds += platform::Physics::engineSeconds() - engineStart;
    gameSeconds += played;
    state.PauseTiming();
    wins += game.user().currentStage > stage ? 1 : 0;
    game.Quit();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["gameSecondsPerStage"] = gameSeconds / runs;
  state.counters["timesRealTime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["timesRealTimeCpu"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
  state.counters["timesRealTimeEngineOnly"] = engineSeconds > 0.0 ? gameSeconds / engineSeconds : 0.0;
  state.counters["wins"] = wins / runs;
}
BENCHMARK(BM_AutoplayedStage)->Arg(0)->Arg(8)->Arg(17)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
