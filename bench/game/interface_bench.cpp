// One frame of the real game scene with the interface painted as the game
// paints it (the render painter over the null backend): the start menu, and
// the in-run display while the coin counter changes every frame.
#include <benchmark/benchmark.h>

#include "platform/ui/render_ui_painter.h"
#include "tests/core/game_world.h"
#include "ui/ui_manager.h"

namespace {

using namespace platform;

// The game scene loaded, the painter on, a few frames run so caches are warm.
struct PaintedGame {
  game_testing::TempDataDir dir;
  game_testing::GameWorld game{dir.path()};
  PaintedGame() {
    UseRenderUiPainter();
    for (int i = 0; i < 10; ++i) game.world.Frame();
  }
  ~PaintedGame() { game.Quit(); }
};

void BM_StartMenuFrame(benchmark::State& state) {
  PaintedGame g;
  for (auto _ : state) g.game.world.Frame();
  state.counters["uiDrawCalls"] = static_cast<double>(Renderer::lastFrame().interfaceItems.size());
}
BENCHMARK(BM_StartMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_RunningFrame(benchmark::State& state) {
  PaintedGame g;
  g.game.user().RunGame();
  g.game.world.Simulate(1.0f);  // the start menu's fade has ended
  UIManager* ui = g.game.user().UIManager.Get();
  int coins = 0;
  for (auto _ : state) {
    if (ui) ui->UpdateMoneyText(false, false, ++coins, 0.0f);
    g.game.world.Frame();
  }
  state.counters["uiDrawCalls"] = static_cast<double>(Renderer::lastFrame().interfaceItems.size());
}
BENCHMARK(BM_RunningFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
