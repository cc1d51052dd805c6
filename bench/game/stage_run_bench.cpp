// A whole stage played headless, from the start control to the transport's
// take-off and the win: the first stage of a fresh player, frames of 1/60 s,
// each enemy stop cleared by killing its enemies once the Fighter waits
// there. Reports how many times faster than real time the run plays, on the
// wall clock and on the main thread's processor time (the figure that does
// not depend on what else the machine runs).
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>

#include "boss/helycopter.h"
#include "characters/enemy.h"
#include "fighter/fighter.h"
#include "platform/physics/collider.h"
#include "stages/waypoint.h"
#include "stages/waypoints_manager.h"
#include "tests/core/game_world.h"

namespace {

using namespace platform;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLongestRun = 120.0f;  ///< seconds of game time before giving up

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Kills the enemies that hold the Fighter at the waypoint being processed.
void ClearTheStop() {
  WaypointsManager* route = WaypointsManager::instance;
  Waypoint* stop = route ? route->currentWaypoint.Get() : nullptr;
  if (!stop || stop->type != Waypoint::Type::Enemy) return;
  const auto holding = stop->enemiesList;
  for (const Ref<Collider>& collider : holding)
    if (Enemy* enemy = collider ? collider->GetComponentInParent<Enemy>() : nullptr) enemy->Dead();
}

void BM_StageRunToTakeOff(benchmark::State& state) {
  double gameSeconds = 0.0, wallSeconds = 0.0, cpuSeconds = 0.0;
  bool won = true;
  for (auto _ : state) {
    state.PauseTiming();
    game_testing::TempDataDir dir;
    game_testing::GameWorld game(dir.path());
    game.world.Frame();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    game.user().RunGame();
    float played = 0.0f;
    while (played < kLongestRun && !(Helycopter::instance && Helycopter::instance->isFlying() &&
                                     !game.user().gameIsRunning)) {
      ClearTheStop();
      game.world.Frame(kFrame);
      played += kFrame;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpuSeconds += ThreadCpuSeconds() - cpuStart;
    gameSeconds += played;
    won = won && game.user().currentStage == 1;
    state.PauseTiming();
    game.Quit();
    state.ResumeTiming();
  }
  state.counters["gameSecondsPerRun"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["timesRealTime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["timesRealTimeCpu"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
  if (!won) state.SkipWithError("a run did not reach the take-off and the win");
}
BENCHMARK(BM_StageRunToTakeOff)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
