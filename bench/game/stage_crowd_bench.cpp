// The heaviest fight the game should carry: the first Classic stage of a
// fresh player loaded as the game loads it, running, with thirty enemies of
// the location's own template standing on its floor ahead of the Fighter and
// chasing it. Knives are thrown at them by taps on the screen, four a
// second, so knives are in the air and enemies are knocked down by real hits
// and get up again; an enemy that comes within 3 m of the Fighter is knocked
// down by a blow of no damage before it can strike, and hit points are
// topped up, so all thirty stay alive and the stage runs on. The interface
// is painted every frame (the render painter over the null backend).
// One 1/60 s frame per iteration, 1,200 of them (20 s of the fight, the
// same frames every run): the mean frame and, in p99_us, the
// 99th-percentile frame (target: the whole frame within 2 ms on one core);
// p99_cpu_us is that frame on the main thread's processor time, which does
// not depend on what else the machine runs; engine_us is the mean frame's
// wall time inside Bullet's own step.
#include <benchmark/benchmark.h>


#include <algorithm>
#include <vector>

#include "characters/ai.h"
#include "characters/enemy.h"
#include "fighter/fighter.h"
#include "fighter/shell.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/input/input.h"
#include "platform/math/functions.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "platform/ui/render_ui_painter.h"
#include "stages/level.h"
#include "bench/support/floor_ahead.h"
#include "bench/support/frame_times.h"
#include "tests/core/game_world.h"
#include "ui/ui_manager.h"

namespace {

using namespace platform;
using bench_support::P99;

constexpr int kEnemies = 30;
constexpr int kThrowEvery = 15;       // frames between taps: four throws a second
constexpr float kKnockRange = 3.0f;   // m from the Fighter: knocked down before the 2 m strike
constexpr float kChaseRange = 60.0f;  // m: every enemy of the crowd chases

class StageCrowd {
 public:
  StageCrowd() {
    UseRenderUiPainter();
    game_.world.Frame();
    game_.user().RunGame();
    game_.world.Simulate(0.5f);
    Place();
    for (int i = 0; i < 30; ++i) Frame();  // settle on the floor, start the chase
  }
  ~StageCrowd() { game_.Quit(); }

  void Frame() {
    ++frame_;
    Guard();
    if (frame_ % kThrowEvery == 0) TapAnEnemy();
    game_.world.Frame(1.0f / 60.0f);
  }

  int Placed() const { return static_cast<int>(crowd_.size()); }
  int Alive() const {
    int n = 0;
    for (const Ref<Enemy>& e : crowd_) n += e && !e->dead ? 1 : 0;
    return n;
  }
  int Down() const {
    int n = 0;
    for (const Ref<Enemy>& e : crowd_) n += e && e->knockDown ? 1 : 0;
    return n;
  }
  bool running() { return game_.user().gameIsRunning; }

 private:
  // Thirty enemies of the location's template on the stage's floor, on a
  // grid 8 to 24 m ahead of the Fighter.
  void Place() {
    Level* level = Level::instance;
    AssetRef<Template> kind;
    if (level && level->enemyPreset && !level->enemyPreset->standartEnemies.empty())
      kind = level->enemyPreset->standartEnemies.front();
    else if (auto made = Resources::Load<Template>("Characters/Enemy_Classic"))
      kind = *made;
    Fighter* fighter = game_.user().fighter.Get();
    if (!kind || !fighter) return;
    const bench_support::FloorAhead floor(fighter->transform());
    for (int row = 0; row < 12 && static_cast<int>(crowd_.size()) < kEnemies; ++row) {
      for (int col = -3; col <= 3 && static_cast<int>(crowd_.size()) < kEnemies; ++col) {
        const auto at = floor.At(8.0f + 1.5f * static_cast<float>(row), 1.6f * static_cast<float>(col));
        if (!at) continue;
        SceneObject* made = Instantiate(kind, *at, floor.FacingFighter());
        Enemy* enemy = made ? made->GetComponent<Enemy>() : nullptr;
        if (!enemy) continue;
        if (AI* ai = made->GetComponent<AI>()) ai->distanceFindPlayer = kChaseRange;
        crowd_.emplace_back(enemy);
        if (level) level->allEnemies.emplace_back(enemy);
      }
    }
  }

  // Nobody strikes the Fighter and nobody of the crowd dies.
  void Guard() {
    const Fighter* fighter = game_.user().fighter.Get();
    if (!fighter) return;
    const Vec3 at = fighter->transform().position();
    for (const Ref<Enemy>& ref : Level::instance ? Level::instance->allEnemies : crowd_) {
      Enemy* e = ref.Get();
      if (!e || e->dead) continue;
      e->HP = std::max(e->HP, 100.0f);  // a head hit costs 4
      const Rigidbody* pelvis = e->pelvis.Get();
      if (pelvis && !e->knockDown && glm::distance(pelvis->position(), at) < kKnockRange)
        e->TakeDamage(0.0f, false, false);
    }
  }

  // A tap on the torso of the next standing enemy in view.
  void TapAnEnemy() {
    const Camera* camera = Camera::main();
    if (!camera || crowd_.empty()) return;
    for (std::size_t tries = 0; tries < crowd_.size(); ++tries) {
      Enemy* e = crowd_[next_++ % crowd_.size()].Get();
      if (!e || e->dead || e->knockDown || !e->pelvis) continue;
      const Vec3 p = camera->WorldToScreenPoint(e->pelvis->position() + Vec3(0, 0.3f, 0));
      if (p.z <= 0.0f || p.x < 0 || p.y < 0 || p.x > camera->pixelWidth() || p.y > camera->pixelHeight()) continue;
      Input::InjectTap(p.x, p.y);
      return;
    }
  }

  bench_support::SeededRandom seed_;
  game_testing::TempDataDir dir_;
  game_testing::GameWorld game_{dir_.path()};
  std::vector<Ref<Enemy>> crowd_;
  std::size_t next_ = 0;
  int frame_ = 0;
};

void BM_ClassicStageThirtyEnemies(benchmark::State& state) {
  StageCrowd stage;
  bench_support::FrameTimes times;
  int downSum = 0, inFlightSum = 0;
  for (auto _ : state) {
    times.Time([&stage] { stage.Frame(); });
    downSum += stage.Down();
    inFlightSum += Shell::InFlightCount();
  }
  const double n = static_cast<double>(std::max<std::size_t>(times.wall.size(), 1));
  state.counters["engine_us"] = times.MeanEngine();
  state.counters["p99_us"] = P99(times.wall);
  state.counters["p99_cpu_us"] = P99(times.cpu);
  state.counters["placed"] = stage.Placed();
  state.counters["alive"] = stage.Alive();
  state.counters["meanDown"] = downSum / n;
  state.counters["meanKnivesInFlight"] = inFlightSum / n;
  if (stage.Placed() < kEnemies) state.SkipWithError("the stage's floor ahead has no room for the crowd");
  else if (stage.Alive() < kEnemies) state.SkipWithError("an enemy of the crowd died");
  else if (!stage.running()) state.SkipWithError("the stage ended during the run");
}
BENCHMARK(BM_ClassicStageThirtyEnemies)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
