// Twenty enemies under status conditions at once, five of each kind (frozen,
// shocked, crumbling to dust, blown up), on the first Classic stage of a
// fresh player, running. Every 0.6 s of game time, while all four effects are
// still under way, the crowd is replaced by a fresh one that is struck again
// (outside the timing). One 1/60 s frame per iteration, 720 of them (twenty
// crowds, the same frames every run); target: the mean frame within 3 ms on
// one core, headless (argument 0: as `knifeline --headless` runs, nothing
// drawn; argument 1 also builds the draw lists of a picture). Reported beside
// it: p99_us (the 99th-percentile frame, one that runs two or three of the
// halved physics steps of a slow motion), p99_cpu_us (that frame on the
// main thread's processor time) and engine_us (the mean frame's wall time
// inside Bullet's own step).
#include <benchmark/benchmark.h>


#include <algorithm>
#include <string>
#include <vector>

#include "characters/enemy.h"
#include "fighter/booster_shell.h"
#include "fighter/fighter.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/math/functions.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "stages/level.h"
#include "bench/support/floor_ahead.h"
#include "bench/support/frame_times.h"
#include "tests/core/game_world.h"

namespace {

using namespace platform;
using bench_support::P99;

constexpr int kPerKind = 5;
constexpr int kCycleFrames = 36;  // 0.6 s: shorter than the quickest condition
const char* const kProjectiles[] = {"Boosters/FreezeBolt", "Boosters/LightningArc", "Boosters/DustShot",
                                    "Boosters/Dynamite"};

class ConditionCrowd {
 public:
  ConditionCrowd() {
    game_.world.Frame();
    game_.user().RunGame();
    game_.world.Simulate(0.5f);
    if (auto made = Resources::Load<Template>("Characters/Enemy_Classic")) kind_ = *made;
    for (const char* path : kProjectiles)
      if (auto made = Resources::Load<Template>(path)) shots_.push_back(*made);
  }
  ~ConditionCrowd() { game_.Quit(); }

  /// Removes what is left of the last crowd, places twenty enemies ahead of
  /// the Fighter and strikes five with each projectile.
  void Renew() {
    for (const Ref<Enemy>& e : crowd_)
      if (e) DestroyNow(&e->sceneObject());
    crowd_.clear();
    Fighter* fighter = game_.user().fighter.Get();
    if (!kind_ || !fighter || shots_.size() != std::size(kProjectiles)) return;
    const bench_support::FloorAhead floor(fighter->transform());
    for (int i = 0; i < kPerKind * static_cast<int>(shots_.size()); ++i) {
      const auto at = floor.At(8.0f + 3.0f * static_cast<float>(i / 5), 2.6f * static_cast<float>(i % 5 - 2));
      if (!at) continue;
      SceneObject* made = Instantiate(kind_, *at, floor.FacingFighter());
      Enemy* enemy = made ? made->GetComponent<Enemy>() : nullptr;
      if (!enemy) continue;
      enemy->HP = 100.0f;  // the dynamite and the shock knock down but do not kill
      crowd_.emplace_back(enemy);
    }
    game_.world.Frame(1.0f / 60.0f);  // the new enemies start
    for (std::size_t i = 0; i < crowd_.size(); ++i) {
      Enemy* enemy = crowd_[i].Get();
      Rigidbody* chest = enemy && enemy->rgSegments.size() > 1 ? enemy->rgSegments[1].Get() : nullptr;
      if (!chest) continue;
      SceneObject* shot = Instantiate(shots_[i / kPerKind], chest->position() - floor.ahead * 0.4f, QuatIdentity());
      if (BoosterShell* shell = shot ? shot->GetComponent<BoosterShell>() : nullptr) shell->Hit(chest->sceneObject());
    }
    struck_ = static_cast<int>(crowd_.size());
  }

  void Frame() { game_.world.Frame(1.0f / 60.0f); }
  int struck() const { return struck_; }

 private:
  bench_support::SeededRandom seed_;
  game_testing::TempDataDir dir_;
  game_testing::GameWorld game_{dir_.path()};
  AssetRef<Template> kind_;
  std::vector<AssetRef<Template>> shots_;
  std::vector<Ref<Enemy>> crowd_;
  int struck_ = 0;
};

void BM_TwentyEnemiesUnderConditions(benchmark::State& state) {
  ConditionCrowd stage;
  Renderer::SetEnabled(state.range(0) != 0);
  state.SetLabel(bench_support::DrawingLabel(state.range(0)));
  bench_support::FrameTimes times;
  int frame = 0;
  int fewest = 1 << 20;
  for (auto _ : state) {
    if (frame++ % kCycleFrames == 0) {
      state.PauseTiming();
      stage.Renew();
      fewest = std::min(fewest, stage.struck());
      state.ResumeTiming();
    }
    times.Time([&stage] { stage.Frame(); });
  }
  state.counters["engine_us"] = times.MeanEngine();
  state.counters["p99_us"] = P99(times.wall);
  state.counters["p99_cpu_us"] = P99(times.cpu);
  state.counters["struck"] = fewest;
  if (fewest < kPerKind * 4) state.SkipWithError("the stage's floor ahead has no room for the crowd");
  Renderer::SetEnabled(true);
}
BENCHMARK(BM_TwentyEnemiesUnderConditions)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(720);

}  // namespace
