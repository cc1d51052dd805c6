// One frame of a small stage with knives at work: six enemies on a ground
// between two walls, six knives stuck in them (five thrown, one aimed at a
// face) and five in the air (straight throws, spinning, with their trails).
// The game's own tuning and templates. Target: ≤ 0.5 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "characters/enemy.h"
#include "core/game_components.h"
#include "core/settings.h"
#include "core/user.h"
#include "fighter/fighter.h"
#include "fighter/shell.h"
#include "platform/analytics/analytics.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "tests/core/game_world.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

struct KnifeStage {
  KnifeStage() {
    Prefs::Open(dir.path());
    Analytics::SetDataDir(dir.path());
    RegisterGameComponents();
    user = &world.Create("User").AddComponent<User>();
    if (auto settings = Resources::Load<HyperCasual::Core::Settings>("Settings/GameSettings")) user->settings = *settings;
    SceneObject& holder = world.Create("FighterHolder");
    holder.SetActive(false);
    Fighter& fighter = world.Create("Fighter", &holder.transform()).AddComponent<Fighter>();
    spawn = &world.Create("Spawn");
    spawn->transform().SetPosition({0.0f, 1.6f, 0.0f});
    fighter.shellSpawnPoint = *spawn;
    fighter.speedShell = user->tuning().shellSpeed;
    user->fighter = fighter;

    SceneObject& ground = world.Create("Ground");
    ground.SetLayer(layers::kFloor);
    ground.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    for (float x : {-6.0f, 6.0f}) {
      SceneObject& wall = world.Create("Wall");
      wall.SetLayer(layers::kWall);
      wall.AddComponent<BoxCollider>().SetSize({0.6f, 3.0f, 16.0f});
      wall.transform().SetPosition({x, 1.5f, 8.0f});
    }
    if (auto made = Resources::Load<Template>("Characters/Enemy_Classic")) enemyTemplate = *made;
    if (auto made = Resources::Load<Template>("Knives/Knife_Default")) knife = *made;
    for (int i = 0; i < 6; ++i) {
      SceneObject* e = Instantiate(enemyTemplate, {-3.75f + 1.5f * static_cast<float>(i), 0.0f, 9.0f},
                                   QuatIdentity());
      enemies.push_back(e->GetComponent<Enemy>());
    }
    world.Simulate(0.5f);
    // Stuck: three in enemies' torsos, two in heads (the tuning's hit mask
    // leaves walls out, so knives glance off them), and the aimed one.
    for (int i = 0; i < 3; ++i) Throw({-3.75f + 1.5f * static_cast<float>(i), 1.0f, 9.0f});
    Throw({0.75f, 1.6f, 9.0f});
    Throw({2.25f, 1.6f, 9.0f});
    Fresh().CalculatedLaunch(*enemies[5]);
    world.Simulate(2.0f);
    Refill();
  }
  Shell& Fresh() {
    SceneObject* made = Instantiate(knife, &spawn->transform());
    return *made->GetComponent<Shell>();
  }
  /// A straight throw, then a few frames so knives leave the hand one by one.
  void Throw(Vec3 at) {
    Fresh().LaunchShell(at);
    world.Simulate(0.1f);
  }
  /// Keeps five knives in the air: thrown over the open ground behind.
  void Refill() {
    while (Shell::InFlightCount() < 5) Throw({static_cast<float>(Shell::InFlightCount()) - 3.0f, 3.0f, -40.0f});
  }

  game_testing::TempDataDir dir;
  platform::testing::World world;
  User* user = nullptr;
  SceneObject* spawn = nullptr;
  AssetRef<Template> enemyTemplate, knife;
  std::vector<Enemy*> enemies;
};

void BM_FrameWithKnives(benchmark::State& state) {
  KnifeStage stage;
  int frames = 0;
  for (auto _ : state) {
    stage.world.Frame();
    if (++frames % 60 == 0) {
      state.PauseTiming();
      stage.Refill();
      state.ResumeTiming();
    }
  }
  int stuck = 0;
  for (Shell* knife : SceneManager::FindAll<Shell>())
    if (knife->isCollision && !knife->GetComponent<Rigidbody>()) ++stuck;
  state.counters["knivesInFlight"] = Shell::InFlightCount();
  state.counters["knivesStuck"] = stuck;
  state.counters["objects"] = static_cast<double>(SceneManager::ActiveScene().ObjectCount());
}
BENCHMARK(BM_FrameWithKnives)->Unit(benchmark::kMicrosecond);

}  // namespace
