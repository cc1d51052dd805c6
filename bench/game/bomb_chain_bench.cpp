// The busiest trap stage (Classic_Traps, "Gauntlet": six trap kinds, twelve
// enemies and a hostage), running, with twenty more enemies walking up to the
// Fighter around a row of five bombs that is set off at once: the chain runs
// its bombs 0.4 s apart, each blast flinging and killing the enemies in
// reach. Every 2.5 s of game time the crowd and the row are replaced by fresh
// ones (outside the timing) and the row is set off again. One 1/60 s frame
// per iteration, 1,800 of them (twelve chains, the same frames every run);
// target: the worst frame within 4 ms on one core, headless (argument 0: as
// `knifeline --headless` runs, nothing drawn; argument 1 also builds the draw
// lists of a picture). Reported: worst_us, p99_us beside it, the main
// thread's processor time as *_cpu_us, and the wall time inside Bullet's own
// step in the worst frame (worst_engine_us) and the mean one (engine_us).
#include <benchmark/benchmark.h>


#include <algorithm>
#include <optional>
#include <vector>

#include "characters/enemy.h"
#include "environment/bombs_trap.h"
#include "environment/explosion_item.h"
#include "fighter/fighter.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/math/functions.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "stages/stage_manager.h"
#include "bench/support/floor_ahead.h"
#include "bench/support/frame_times.h"
#include "tests/core/game_world.h"

namespace {

using namespace platform;
using bench_support::P99;
using bench_support::Worst;

constexpr int kCrowd = 20;
constexpr int kCycleFrames = 150;  // 2.5 s: the whole chain and its blasts

class BombChainStage {
 public:
  BombChainStage() {
    StageManager::chosenStage = "Stages/Classic_Traps";
    game_.emplace(dir_.path());
    game_->world.Frame();
    game_->user().RunGame();
    game_->world.Simulate(0.5f);
    if (auto made = Resources::Load<Template>("Characters/Enemy_Classic")) enemy_ = *made;
    if (auto made = Resources::Load<Template>("Traps/BombsTrap")) row_ = *made;
  }
  ~BombChainStage() {
    game_->Quit();
    StageManager::chosenStage.clear();
  }

  /// Clears what is left of the last crowd and row, places twenty enemies
  /// ahead of the Fighter round a fresh row of bombs and sets the row off.
  void Renew() {
    for (const Ref<Enemy>& e : crowd_)
      if (e) DestroyNow(&e->sceneObject());
    crowd_.clear();
    if (placedRow_) DestroyNow(&placedRow_->sceneObject());
    placedRow_ = {};
    Fighter* fighter = game_->user().fighter.Get();
    if (!enemy_ || !row_ || !fighter) return;
    const bench_support::FloorAhead floor(fighter->transform());
    for (int i = 0; i < kCrowd; ++i) {
      const auto at = floor.At(7.0f + 2.5f * static_cast<float>(i / 5), 2.4f * static_cast<float>(i % 5 - 2));
      if (!at) continue;
      SceneObject* made = Instantiate(enemy_, *at, floor.FacingFighter());
      if (Enemy* enemy = made ? made->GetComponent<Enemy>() : nullptr) crowd_.emplace_back(enemy);
    }
    if (const auto rowAt = floor.At(10.5f, 0.0f)) {
      SceneObject* made = Instantiate(row_, *rowAt, LookRotation(floor.side, kVec3Up));
      placedRow_ = made ? made->GetComponent<BombsTrap>() : nullptr;
    }
    game_->world.Frame(1.0f / 60.0f);  // the newcomers start
    if (placedRow_ && !placedRow_->bombs.empty() && placedRow_->bombs.front()) {
      placedRow_->TriggerEffect(placedRow_->bombs.front()->sceneObject());
      bombs_ = static_cast<int>(placedRow_->bombs.size());
    }
  }

  void Frame() { game_->world.Frame(1.0f / 60.0f); }
  int placed() const { return static_cast<int>(crowd_.size()); }
  int bombs() const { return bombs_; }

 private:
  bench_support::SeededRandom seed_;
  game_testing::TempDataDir dir_;
  std::optional<game_testing::GameWorld> game_;
  AssetRef<Template> enemy_, row_;
  std::vector<Ref<Enemy>> crowd_;
  Ref<BombsTrap> placedRow_;
  int bombs_ = 0;
};

void BM_TrapStageWithABombChain(benchmark::State& state) {
  BombChainStage stage;
  Renderer::SetEnabled(state.range(0) != 0);
  state.SetLabel(bench_support::DrawingLabel(state.range(0)));
  bench_support::FrameTimes times;
  int frame = 0;
  int fewest = kCrowd, fewestBombs = 1 << 20;
  for (auto _ : state) {
    if (frame++ % kCycleFrames == 0) {
      state.PauseTiming();
      stage.Renew();
      fewest = std::min(fewest, stage.placed());
      fewestBombs = std::min(fewestBombs, stage.bombs());
      state.ResumeTiming();
    }
    times.Time([&stage] { stage.Frame(); });
  }
  state.counters["engine_us"] = times.MeanEngine();
  state.counters["worst_engine_us"] = times.EngineOfWorst();
  state.counters["worst_us"] = Worst(times.wall);
  state.counters["worst_cpu_us"] = Worst(times.cpu);
  state.counters["p99_us"] = P99(times.wall);
  state.counters["p99_cpu_us"] = P99(times.cpu);
  state.counters["enemies"] = fewest;
  state.counters["bombs"] = fewestBombs;
  if (fewest < kCrowd || fewestBombs < 5) state.SkipWithError("the stage's floor ahead has no room for the crowd and the row");
  Renderer::SetEnabled(true);
}
BENCHMARK(BM_TrapStageWithABombChain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(1800);

}  // namespace
