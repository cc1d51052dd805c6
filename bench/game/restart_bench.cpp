// From User.Restart to the first frame of the reloaded game scene (the stage
// template of about 500 objects cloned, its floor tiles laid), and the
// resident memory over many restarts in a row. The interface is painted as in
// the game (render painter over the null backend), so the draw lists and text
// are built too.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/analytics/analytics.h"
#include "platform/ui/render_ui_painter.h"
#include "tests/core/game_world.h"

namespace {

using namespace platform;

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void BM_RestartToFirstFrame(benchmark::State& state) {
  game_testing::TempDataDir dir;
  game_testing::GameWorld game(dir.path());
  UseRenderUiPainter();
  game.world.Frame();
  for (int i = 0; i < 5; ++i) {  // warm the caches: templates, glyphs, sprites
    game.user().Restart();
    game.world.Frame();
    game.world.Frame();
  }
  const long before = ResidentKilobytes();
  std::size_t objects = 0;
  for (auto _ : state) {
    User::instance->Restart();
    game.world.Frame();  // the load happens at the end of this frame
    game.world.Frame();  // the new scene's first frame
    objects = SceneManager::ActiveScene().ObjectCount();
  }
  const long after = ResidentKilobytes();
  state.counters["sceneObjects"] = static_cast<double>(objects);
  state.counters["rssBeforeKB"] = static_cast<double>(before);
  state.counters["rssAfterKB"] = static_cast<double>(after);
  game.Quit();
}
// 200 restarts in a row for the memory figures; timing per restart.
BENCHMARK(BM_RestartToFirstFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
