#include <gtest/gtest.h>

#include <set>

#include "core/persistent_keys.h"
#include "core/utilities.h"
#include "platform/assets/resources.h"
#include "platform/math/random.h"
#include "platform/log/log.h"
#include "tests/core/game_world.h"

namespace {

using namespace platform;
namespace ptest = platform::testing;
using game_testing::GameWorld;
using game_testing::TempDataDir;

StageManager::StagesPackData Pack(int length) {
  StageManager::StagesPackData pack{"P", {}};
  for (int i = 0; i < length; ++i) pack.stageData.push_back({i, "Resources/Stages/S" + std::to_string(i) + ".prefab"});
  return pack;
}

TEST(StageManager, WindowsStayInsideThePack) {
  struct Case {
    int length;
    std::optional<IVec2> range;
    int first, count;
  };
  const Case cases[] = {
      {18, IVec2(9, 18), 9, 9}, {12, IVec2(9, 18), 3, 9}, {9, IVec2(9, 18), 0, 9}, {5, IVec2(9, 18), 0, 5},
      {18, IVec2(0, 9), 0, 9},  {18, std::nullopt, 0, 18}, {12, IVec2(0, 9), 0, 9},
  };
  for (const Case& c : cases) {
    const auto stages = StageManager::GetAvailableStages(Pack(c.length), c.range);
    ASSERT_EQ(static_cast<int>(stages.size()), c.count) << c.length;
    EXPECT_EQ(stages.front().stageNumber, c.first) << c.length;
  }
}

TEST(StageManager, TemplateNamesAreCutFromTheStoredPath) {
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"Assets/Resources/Stages/Classic_1.prefab", "Stages/Classic_1"},
      {"Resources/Stage.prefab", "Stage"},
      {"Assets/Stages/Classic_1.prefab", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StageManager::TemplateNameFromPath(c.path), c.name) << c.path;
}

TEST(StageManager, InsideTheCatalogueTheCounterPicksTheEntry) {
  TempDataDir dir;
  GameWorld game(dir.path());
  StageManager& stages = *game.user().stageManager;
  // Counter 9 in the second window of pack 0 plays position 9; 17 plays 17.
  for (int counter : {9, 17}) {
    stages.currentStagesPaths = StageManager::GetAvailableStages(stages.stagesPacks[0], User::StageRange(counter, 18));  // a catalogue of one pack of 18
    const int index = counter % static_cast<int>(stages.currentStagesPaths.size());
    EXPECT_EQ(stages.currentStagesPaths[static_cast<std::size_t>(index)].stageNumber, counter + 1);
  }
  // The scene's own stage: counter 0, pack 0, named after its template.
  ASSERT_TRUE(stages.currentStage);
  EXPECT_EQ(stages.currentStage->sceneObject().name(), "Classic_1");
  EXPECT_EQ(stages.currentStageData.stageNumber, 1);
  game.Quit();
}

TEST(StageManager, MixBeyondTheCatalogueKeepsALostStageAndRedrawsAfterAWin) {
  TempDataDir dir;
  game_testing::StoreInts(dir.path(), {{PersistentKeys::kStage, 95}});  // a player past every stage
  GameWorld game(dir.path());
  const int drawn = StageManager::savedLastLevelPassed;
  ASSERT_GE(drawn, 0);
  EXPECT_EQ(StageManager::temporalLastLevelPassed, drawn);

  // A loss keeps the draw, across a scene reload and a process restart.
  game.user().RunGame();
  game.user().Fail(false);
  game.user().Restart();
  game.world.Frame();
  EXPECT_EQ(StageManager::savedLastLevelPassed, drawn);
  game.Quit();
  game.Start(dir.path());
  EXPECT_EQ(StageManager::savedLastLevelPassed, drawn);
  EXPECT_EQ(StageManager::temporalLastLevelPassed, drawn);

  // A win clears it; the next load draws another stage than the one played.
  game.user().RunGame();
  game.user().Finish(false);
  EXPECT_EQ(StageManager::savedLastLevelPassed, -1);
  game.user().Restart();
  game.world.Frame();
  EXPECT_NE(StageManager::savedLastLevelPassed, -1);
  EXPECT_NE(StageManager::savedLastLevelPassed, drawn);
  game.Quit();
}

TEST(StageManager, ASeedRepeatsTheDrawBeyondTheCatalogue) {
  // What one process start with --seed picks, from a fresh store past every stage.
  auto firstDraw = [](std::uint64_t seed) {
    Random::Global().Seed(seed);
    TempDataDir dir;
    game_testing::StoreInts(dir.path(), {{PersistentKeys::kStage, 95}});
    GameWorld game(dir.path());
    const std::string stage = game.user().stageManager->currentStage->sceneObject().name();
    game.Quit();
    return stage;
  };
  const std::string seven = firstDraw(7);
  EXPECT_EQ(firstDraw(7), seven);
  EXPECT_EQ(firstDraw(7), seven);
  std::set<std::string> drawn{seven};
  for (std::uint64_t seed = 1; seed <= 6; ++seed) drawn.insert(firstDraw(seed));
  EXPECT_GE(drawn.size(), 2u);  // the seed does choose

  // The shuffle seeds a generator of its own on every call, from the same source.
  auto order = [] {
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Utilities::Shuffle(list);
    return list;
  };
  Random::Global().Seed(11);
  const auto first = order();
  const auto second = order();
  Random::Global().Seed(11);
  EXPECT_EQ(order(), first);
  EXPECT_EQ(order(), second);
  EXPECT_NE(first, second);
}

namespace {
// An asset kind without files whose loads are counted.
struct Probe {};
int probeLoads = 0;
}  // namespace

TEST(StageManager, ChoosingAStageReleasesStoredDataNoLongerInUse) {
  ptest::World world;
  RegisterGameComponents();
  Resources::RegisterLoader<Probe>("Probe", "", [](const AssetSource&) -> Result<std::shared_ptr<const Probe>> {
    ++probeLoads;
    return std::make_shared<const Probe>();
  });
  probeLoads = 0;
  auto held = Resources::Load<Probe>("Held");
  (void)Resources::Load<Probe>("Dropped");
  ASSERT_EQ(probeLoads, 2);

  // Two scene loads choose a stage: what neither used is released by then;
  // what the one before used is kept for a replay.
  auto& manager = world.Create("Catalogue").AddComponent<StageManager>();
  manager.stagesPacks = {{"Classic", {{1, "Assets/Resources/Stages/Classic_1.prefab"}}}};
  manager.Initialize(0, 0, 1, std::nullopt);
  ASSERT_TRUE(manager.currentStage);
  DestroyNow(&manager.currentStage->sceneObject());
  manager.Initialize(0, 0, 1, std::nullopt);
  ASSERT_TRUE(manager.currentStage);

  (void)Resources::Load<Probe>("Held");
  EXPECT_EQ(probeLoads, 2);  // still loaded: it is in use
  (void)Resources::Load<Probe>("Dropped");
  EXPECT_EQ(probeLoads, 3);  // released with the choices, read again now
  StageManager::ResetClassValues();
}

TEST(StageManager, RepeatAndASingleStagePlayTheFirstAgain) {
  StageManager manager;
  manager.outType = StageManager::OutType::Repeat;
  StageManager::ResetClassValues();
  EXPECT_EQ(manager.GetStageOutNumber(18), 0);
  EXPECT_EQ(StageManager::savedLastLevelPassed, -1);

  manager.outType = StageManager::OutType::Mix;
  StageManager::temporalLastLevelPassed = 0;
  EXPECT_EQ(manager.GetStageOutNumber(1), 0);  // nothing else to draw
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    StageManager::savedLastLevelPassed = -1;
    StageManager::temporalLastLevelPassed = 3;
    seen.insert(manager.GetStageOutNumber(5));
  }
  EXPECT_EQ(seen.count(3), 0u);
  EXPECT_GE(seen.size(), 3u);
  StageManager::ResetClassValues();
}

TEST(StageManager, ABadPathIsLoggedAndTheStartScreenStays) {
  ptest::World world;
  RegisterGameComponents();
  SceneObject& o = world.Create("Catalogue");
  auto& manager = o.AddComponent<StageManager>();
  manager.stagesPacks = {{"Broken", {{1, "Assets/Stages/Nowhere.prefab"}, {2, "Assets/Resources/Stages/Missing.prefab"}}}};
  log::Capture log;
  manager.Initialize(0, 0, 2, std::nullopt);
  EXPECT_FALSE(manager.currentStage);
  EXPECT_TRUE(log.Contains("does not lie in a Resources folder"));
  manager.Initialize(1, 0, 2, std::nullopt);
  EXPECT_FALSE(manager.currentStage);
  EXPECT_TRUE(log.Contains("Missing"));
  manager.Initialize(0, 4, 2, std::nullopt);
  EXPECT_TRUE(log.Contains("Stage pack 4 does not exist"));
  world.Frame();
  StageManager::ResetClassValues();
}

}  // namespace

TEST(StageManager, AChosenStageReplacesTheDrawWithItsOwnEntry) {
  ptest::World world;
  RegisterGameComponents();
  auto& manager = world.Create("Catalogue").AddComponent<StageManager>();
  manager.stagesPacks = {{"Classic", {{1, "Assets/Resources/Stages/Classic_1.prefab"}}},
                         {"City", {{7, "Assets/Resources/Stages/City_2.prefab"}}}};
  struct Case {
    const char* chosen;
    const char* played;
    int number, pack;
  };
  const Case cases[] = {
      {"Stages/City_2", "City_2", 7, 1},        // in the catalogue: its number and pack
      {"Stages/Classic_12", "Classic_12", 1, 0},  // not in it: played under the drawn entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    StageManager::chosenStage = c.chosen;
    manager.Initialize(0, 0, 2, std::nullopt);
    ASSERT_TRUE(manager.currentStage);
    EXPECT_EQ(manager.currentStage->sceneObject().name(), c.played);
    EXPECT_EQ(manager.currentStageData.stageNumber, c.number);
    EXPECT_EQ(manager.currentPackID, c.pack);
    DestroyNow(&manager.currentStage->sceneObject());
  }
  StageManager::chosenStage.clear();
  StageManager::ResetClassValues();
}
