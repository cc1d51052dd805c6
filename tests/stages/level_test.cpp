// The stage's Level: location and look from the league, the swap of the
// designer's characters for location templates, the kill tally, the pause of
// every character, and the walk of the rescued hostages into the transport.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boss/helycopter.h"
#include "characters/ai.h"
#include "characters/hostage.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/render_component.h"
#include "platform/render/render_settings.h"
#include "platform/routine/routine.h"
#include "platform/scene/transform.h"
#include "stages/water_surface.h"
#include "stages/waypoint.h"
#include "stages/waypoints_manager.h"
#include "tests/stages/stage_fixture.h"

namespace {

using namespace stage_testing;
using platform::log::Capture;
using platform::RenderSettings;

constexpr LocationType kLocations[] = {LocationType::Classic, LocationType::City, LocationType::Beach,
                                       LocationType::Moon, LocationType::Volcano};
// Runs parallel to kLocations and is also indexed by the enum's value in the league test, so the
// order of both must follow LocationType.
const char* const kLocationNames[] = {"Classic", "City", "Beach", "Moon", "Volcano"};

/// Enemy presets "<Location><i>" / "<Location>Big<i>" for every location,
/// hostage templates "<Location>Man" / "<Location>Woman", and six looks with
/// the fog density 0.01 × (number + 1).
Settings Tuning(int classicTemplates, int bigTemplates) {
  Settings s;
  for (int i = 0; i < 5; ++i) {
    const std::string name = kLocationNames[i];
    // Presets are stored in the order of kLocations, which lets a test reach City's as
    // enemyPresets[1].
    s.enemyPresets.push_back({kLocations[i], Templates(name, classicTemplates), Templates(name + "Big", bigTemplates)});
    s.hostagePreset.push_back(
        {kLocations[i], CharacterTemplate(name + "Man", true), CharacterTemplate(name + "Woman", true)});
  }
  // One look more than there are locations: look 5 exists without a location of its own. Look 2,
  // for instance, gets a fog density of 0.03, so the density tells which look was applied.
  for (int i = 0; i < 6; ++i) {
    Settings::StageStyle style;
    style.fogDensity = 0.01f * static_cast<float>(i + 1);
    s.styles.push_back(style);
  }
  return s;
}

// Names are the prefix and a running number, which later tells kept originals from clones. The
// step of 1.5 along x gives each enemy a place of its own.
json Enemies(const char* prefix, int count, const char* kind, float z) {
  json out = json::array();
  for (int i = 0; i < count; ++i) out.push_back(EnemyNode(prefix + std::to_string(i), 1.5f * i, z, kind));
  return out;
}

json Append(json a, const json& b) {
  for (const auto& e : b) a.push_back(e);
  return a;
}

/// A route whose one enemy waypoint reaches every enemy of the stage.
json WideRoute() {
  json stop = WaypointNode("Stop", 5, 10, "Enemy");
  // The key is spelled as the component's data has it. The radius of 40 covers the widest row, ten
  // enemies reaching x = 13.5.
  stop["components"][0]["raduis"] = 40;
  return {stop, WaypointNode("Mid", 0, 20), WaypointNode("End", 0, 30)};
}

// FindAll can still return enemies already marked for destruction, such as originals just
// replaced, so these are taken out before counting.
std::vector<Enemy*> LiveEnemies() {
  auto all = platform::SceneManager::FindAll<Enemy>();
  std::erase_if(all, [](Enemy* e) { return e->IsBeingDestroyed(); });
  return all;
}

// Adds up the counts of the names that start with the prefix. "City" would therefore take in
// "CityBig0" too.
int CountPrefix(const std::map<std::string, int>& names, const std::string& prefix) {
  int n = 0;
  for (const auto& [name, count] : names)
    if (name.rfind(prefix, 0) == 0) n += count;
  return n;
}

// The number to swap is the count times the share, rounded with halves to even, then split into
// one group per template. With 10 enemies, share 1 and 3 templates the group is round(10/3) = 3,
// and the tenth goes to the last template: 3, 3, 4. Ordinary and big enemies are worked out
// separately, each with their own share and templates.
TEST(Level, SwapsSharesOfEachKindInGroupsOnePerTemplate) {
  struct Case {
    int classic, big;
    float share, bigShare;
    int classicTemplates, bigTemplates;
    std::vector<int> perTemplate;  // clones of City0, City1, ...
    std::vector<int> perBigTemplate;
  };
  const Case cases[] = {
      {10, 0, 0.6f, 0.5f, 3, 1, {2, 2, 2}, {}},  // n 6, groups of 2, 4 kept
      {10, 0, 1.0f, 0.5f, 3, 1, {3, 3, 4}, {}},  // the leftover joins the last group
      {5, 0, 0.5f, 0.5f, 1, 1, {2}, {}},         // round(2.5) is 2
      {1, 0, 1.0f, 0.5f, 3, 1, {1, 0, 0}, {}},   // a group of round(1/3) holds one
      {2, 4, 0.5f, 0.5f, 1, 2, {1}, {1, 1}},     // big enemies from their own list
      {4, 3, 0.0f, 0.5f, 1, 0, {0}, {}},         // no share, no big templates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.classic << " at " << c.share << ", " << c.big << " big");
    // League 1 makes the location City, so clones carry the names City0, CityBig0 and so on.
    StageWorld stage(Tuning(c.classicTemplates, c.bigTemplates), 1);
    Level* level = stage.Load(StageNode(
        WideRoute(), Append(Enemies("E", c.classic, "classic", 10), Enemies("B", c.big, "big", 12)),
        {{"percentEnemyChange", c.share}, {"percentBigEnemyChange", c.bigShare}}));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->locationType, LocationType::City);
    EXPECT_EQ(level->totalEnemiesCount, c.classic + c.big);
    std::vector<platform::Vec3> places;
    // Taken before the frame and without the filter of LiveEnemies, so an original already marked
    // for destruction still gives its place.
    for (Enemy* e : platform::SceneManager::FindAll<Enemy>()) places.push_back(e->transform().position());
    stage.game.world.Frame();

    const auto names = NamesOf(LiveEnemies());
    int swapped = 0;
    for (std::size_t t = 0; t < c.perTemplate.size(); ++t) {
      // A template that got no clone has no entry in the map, and at() would throw for it; hence
      // the count first. This happens in the row {1, 0, 0}.
      EXPECT_EQ(names.count("City" + std::to_string(t)) ? names.at("City" + std::to_string(t)) : 0,
                c.perTemplate[t]) << "template " << t;
      swapped += c.perTemplate[t];
    }
    int bigSwapped = 0;
    for (std::size_t t = 0; t < c.perBigTemplate.size(); ++t) {
      EXPECT_EQ(names.count("CityBig" + std::to_string(t)) ? names.at("CityBig" + std::to_string(t)) : 0,
                c.perBigTemplate[t]) << "big template " << t;
      bigSwapped += c.perBigTemplate[t];
    }
    // Whatever was not swapped must still be there under its old name: 10 enemies with 6 swapped
    // leave 4.
    EXPECT_EQ(CountPrefix(names, "E"), c.classic - swapped);
    EXPECT_EQ(CountPrefix(names, "B"), c.big - bigSwapped);

    // Each clone stands where an original stood, with its behaviour settings.
    const auto live = LiveEnemies();
    // Goes over kept originals and clones alike, so a clone must show the same behaviour values as
    // an enemy that was never swapped.
    for (Enemy* e : live) {
      const AI& ai = *e->GetComponent<AI>();
      EXPECT_TRUE(ai.isStatic) << e->sceneObject().name();
      EXPECT_FLOAT_EQ(ai.distanceFindPlayer, 7.0f) << e->sceneObject().name();
      const platform::Vec3 at = e->transform().position();
      EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                              [&at](const platform::Vec3& p) { return glm::distance(p, at) < 1e-4f; }));
    }
    // After the frame the level and the waypoint know the clones, not the originals.
    EXPECT_EQ(level->allEnemies.size(), live.size());
    const Waypoint& stop = *WaypointsManager::instance->waypoints[0];
    // Equal sizes alone would also hold if the list kept old colliders in place of new ones, so
    // each entry is checked to be alive as well.
    EXPECT_EQ(stop.enemiesList.size(), live.size());
    for (const auto& collider : stop.enemiesList) {
      ASSERT_TRUE(collider);
      EXPECT_FALSE(collider->IsBeingDestroyed());
    }
  }
}

TEST(Level, AStageChosenByNameTakesItsPacksLocationOverTheLeague) {
  // --stage Moon_1 in league 0 must show the Moon, not the Classic look.
  StageWorld stage(Tuning(1, 1), 0);
  ASSERT_TRUE(stage.game.user().stageManager);
  // Pack 3 stands for the Moon, in the same order as kLocations. League 0 and the stage's own
  // "Classic" both point elsewhere, so Moon can only come from the chosen stage's pack.
  stage.game.user().stageManager->currentPackID = 3;
  StageManager::chosenStage = "Stages/Moon_1";
  Level* level = stage.Load(StageNode(WideRoute(), Enemies("E", 2, "classic", 10), {{"locationType", "Classic"}}));
  // The choice is static and would reach later tests. It is cleared before the assertion, which
  // leaves the test when it fails.
  StageManager::chosenStage.clear();
  ASSERT_TRUE(level);
  EXPECT_EQ(level->locationType, LocationType::Moon);
}

TEST(Level, TakesLocationAndLookFromTheLeague) {
  struct Case {
    int league;
    bool imposter;
    LocationType designer, expected;
    const char* swappedFor;  // template prefix of the clones, or none
    float fogDensity;
    const char* logged;
  };
  const float plain = RenderSettings::kDefaultFogDensity;
  // In leagues 0 to 4 the league decides and the designer's location is ignored. League 0 swaps
  // nobody and keeps the default fog, unless the imposter flag is set: then clones come from the
  // Moon templates while the location stays Classic. League 7 has neither location nor look, so
  // the designer's City stands, its swap still runs and the missing look is logged.
  const Case cases[] = {
      {0, false, LocationType::Volcano, LocationType::Classic, nullptr, plain, nullptr},
      {0, true, LocationType::Classic, LocationType::Classic, "Moon", plain, nullptr},
      {2, false, LocationType::Classic, LocationType::Beach, "Beach", 0.03f, nullptr},
      {4, false, LocationType::Classic, LocationType::Volcano, "Volcano", 0.05f, nullptr},
      {7, false, LocationType::City, LocationType::City, "City", plain, "Stage look 7 does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "league " << c.league << (c.imposter ? " imposter" : ""));
    Settings tuning = Tuning(1, 1);
    tuning.debugImposter = c.imposter;
    StageWorld stage(tuning, c.league);
    // Starts before the load, because the message about a missing look is expected from it.
    Capture log;
    Level* level = stage.Load(StageNode(WideRoute(), Enemies("E", 4, "classic", 10),
                                        {{"locationType", kLocationNames[static_cast<int>(c.designer)]},
                                         {"percentEnemyChange", 0.5}}));
    ASSERT_TRUE(level);
    stage.game.world.Frame();
    EXPECT_EQ(level->locationType, c.expected);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, c.fogDensity);
    const auto names = NamesOf(LiveEnemies());
    // Half of the four enemies are swapped when the case names a template prefix; otherwise all
    // four originals stay.
    EXPECT_EQ(CountPrefix(names, "E"), c.swappedFor ? 2 : 4);
    if (c.swappedFor) {
      EXPECT_EQ(CountPrefix(names, c.swappedFor), 2);
    }
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
}

TEST(Level, EachLookSetsItsSkyFogAndWaterAndSwitchesOnItsScenery) {
  // The game scene's own water and background sceneries (the catalogue's),
  // under looks that each bring a sky and a water material of their own.
  struct Case {
    int look;
    bool waterShown;
    bool waterSwapped;     // dressed in the look's water material
    const char* scenery;   // the one background switched on, or none
  };
  const Case cases[] = {
      {0, true, false, nullptr},          // the scene as built
      {1, false, false, "CitySkyline"},   // City
      {2, true, true, "PalmIslands"},     // Beach
      {3, false, false, "MoonCraters"},   // Moon
      {4, true, true, "VolcanoCones"},    // Volcano
      {5, true, false, nullptr},          // beyond the table: the look, nothing else
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "look " << c.look);
    Settings tuning = Tuning(1, 1);
    // All six looks get a water material, even those that hide the water or leave it as built. The
    // check thus shows that the material is chosen by the look's number and not by whether one is
    // set.
    for (std::size_t i = 0; i < tuning.styles.size(); ++i) {
      auto& style = tuning.styles[i];
      style.fogColor = platform::Color(0.1f * static_cast<float>(i), 0.5f, 0.2f, 1.0f);
      style.skyBox = {"Test/Sky" + std::to_string(i), std::make_shared<platform::Material>("Sky")};
      style.waterMaterial = {"Test/Water" + std::to_string(i), std::make_shared<platform::Material>("Water")};
    }
    StageWorld stage(tuning, c.look);
    // Fog, sky and water are read after the scene is built and before the stage is loaded; look 0
    // must leave exactly these values in place.
    const platform::Color builtFog = RenderSettings::fogColor;
    const float builtDensity = RenderSettings::fogDensity;
    const auto builtSky = RenderSettings::skybox;
    WaterSurface* water = platform::SceneManager::FindFirst<WaterSurface>(true);
    ASSERT_TRUE(water);
    const platform::Material* builtWater = water->GetComponent<platform::RenderComponent>()->sharedMaterial();
    // With no sky in the scene, the comparison for look 0 would be between two nulls and prove
    // nothing.
    ASSERT_TRUE(builtSky) << "the scene brings its own sky";
    ASSERT_TRUE(stage.Load(StageNode(WideRoute(), Enemies("E", 2, "classic", 10))));

    const Settings::StageStyle& style = tuning.styles[static_cast<std::size_t>(c.look)];
    // Compares the material objects themselves, so an equal copy would not pass.
    EXPECT_EQ(RenderSettings::skybox, c.look == 0 ? builtSky : style.skyBox.shared());
    EXPECT_EQ(RenderSettings::fogColor, c.look == 0 ? builtFog : style.fogColor);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, c.look == 0 ? builtDensity : style.fogDensity);
    EXPECT_EQ(water->sceneObject().activeSelf(), c.waterShown);
    EXPECT_EQ(water->GetComponent<platform::RenderComponent>()->sharedMaterial(),
              c.waterSwapped ? style.waterMaterial.get() : builtWater);

    const StageManager& catalogue = *stage.game.user().stageManager;
    ASSERT_EQ(catalogue.backgrounds.size(), 4u);
    for (const auto& scenery : catalogue.backgrounds) {
      ASSERT_TRUE(scenery);
      // The null check has to come first, as comparing a string with a null pointer is undefined.
      // With no scenery named, all four backgrounds must be off.
      const bool on = c.scenery && scenery->name() == c.scenery;
      EXPECT_EQ(scenery->activeSelf(), on) << scenery->name();
    }
  }
}

TEST(Level, AMissingPresetTemplateOrLookIsLoggedAndThatSwapSkipped) {
  struct Case {
    const char* what;
    void (*damage)(Settings&);
    const char* logged;
    int enemiesKept, hostagesKept;
  };
  // With nothing damaged, 2 of the 4 enemies and 1 of the 2 hostages keep their names. A higher
  // number marks the swap that was skipped, and the other one must still have run: without an
  // enemy preset 4 enemies stay, yet one hostage is swapped. A missing look stops neither.
  const Case cases[] = {
      {"no enemy preset", [](Settings& s) { s.enemyPresets.clear(); }, "No enemy preset for location City", 4, 1},
      {"no hostage preset", [](Settings& s) { s.hostagePreset.clear(); }, "No hostage preset for location City", 2, 2},
      {"empty template", [](Settings& s) { s.enemyPresets[1].standartEnemies[0] = {}; }, "missing", 4, 1},
      {"empty hostage template",
       [](Settings& s) {
         // The comma makes both assignments one loop body. Both templates are emptied, so it does
         // not matter which hostage is picked for the swap.
         for (auto& p : s.hostagePreset) p.maleHostage = {}, p.femaleHostage = {};
       },
       "hostage template is missing", 2, 2},
      {"no look", [](Settings& s) { s.styles.resize(1); }, "Stage look 1 does not exist", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings tuning = Tuning(1, 1);
    // The damage is done before the world is built from these settings.
    c.damage(tuning);
    StageWorld stage(tuning, 1);
    Capture log;
    json others = Enemies("E", 4, "classic", 10);
    others.push_back(HostageNode("H0", 0, 14, "Male", 2.0f));
    others.push_back(HostageNode("H1", 2, 14, "Female", 2.0f));
    ASSERT_TRUE(stage.Load(StageNode(WideRoute(), others, {{"percentEnemyChange", 0.5}})));
    stage.game.world.Frame();
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(CountPrefix(NamesOf(LiveEnemies()), "E"), c.enemiesKept);
    // Clones are named after their template, CityMan or CityWoman, so a leading "H" marks an
    // original.
    int hostagesKept = 0;
    for (Hostage* h : platform::SceneManager::FindAll<Hostage>())
      if (!h->IsBeingDestroyed() && h->sceneObject().name().rfind("H", 0) == 0) ++hostagesKept;
    EXPECT_EQ(hostagesKept, c.hostagesKept);
  }
}

// Half of four hostages must be swapped, but not which two: radius and template are checked from
// the place alone. A hostage at x = 2 must have radius 4 whether it is H2 itself or its clone.
TEST(Level, ReCreatesHostagesByTypeKeepingTheirRadius) {
  StageWorld stage(Tuning(1, 1), 2);
  // Radius 2 + x tells each place apart.
  json hostages = {HostageNode("H0", 0, 14, "Male", 2), HostageNode("H1", 1, 14, "Male", 3),
                   HostageNode("H2", 2, 14, "Female", 4), HostageNode("H3", 3, 14, "Female", 5)};
  ASSERT_TRUE(stage.Load(StageNode(WideRoute(), hostages, {{"percentHostageChange", 0.5}})));
  stage.game.world.Frame();
  int swapped = 0;
  for (Hostage* h : platform::SceneManager::FindAll<Hostage>()) {
    if (h->IsBeingDestroyed()) continue;
    const std::string& name = h->sceneObject().name();
    const float x = h->transform().position().x;
    EXPECT_FLOAT_EQ(h->radius, 2.0f + x) << name;
    if (name.rfind("Beach", 0) != 0) continue;
    ++swapped;
    // The two male hostages stand at x = 0 and 1 and the female ones at 2 and 3, so 1.5 parts the
    // types.
    EXPECT_EQ(name, x < 1.5f ? "BeachMan" : "BeachWoman");
  }
  EXPECT_EQ(swapped, 2);
}

// Cutscene is the flag that shows an enemy is held. The second call must clear it again, so that
// the pause leaves nothing behind.
TEST(Level, StopEveryonePausesAndReleasesEveryCharacter) {
  StageWorld stage;
  ASSERT_TRUE(stage.Load(StageNode(WideRoute(), Enemies("E", 3, "classic", 10))));
  Level::instance->StopEveryone(true);
  for (Enemy* e : LiveEnemies()) EXPECT_TRUE(e->Cutscene);
  Level::instance->StopEveryone(false);
  for (Enemy* e : LiveEnemies()) EXPECT_FALSE(e->Cutscene);
}

TEST(Level, RescuedHostagesBoardInTurnAndTheLastJumpSendsTheTransportOff) {
  StageWorld stage(ParkedFighter());
  json first = HostageNode("H0", 0, 14, "Male", 2);
  // The sign is a child object, and the component finds it by its path. H1 has none, so boarding
  // must also work without a sign.
  first["children"] = {{{"name", "Reward"}}};
  first["components"][0]["reward"] = "H0/Reward";
  json others = {TransportNode(), first, HostageNode("H1", 2, 14, "Female", 2)};
  Level* level = stage.Load(StageNode(WideRoute(), others));
  ASSERT_TRUE(level);
  auto names = [](const std::vector<platform::Ref<platform::SceneObject>>& list) {
    std::vector<std::string> out;
    for (const auto& o : list) out.push_back(o ? o->name() : "none");
    return out;
  };
  EXPECT_EQ(names(level->hostagePoints), (std::vector<std::string>{"Tp0", "Tp1"}));
  EXPECT_EQ(names(level->hostageChekPoints), (std::vector<std::string>{"Walk", "Jump"}));
  User& user = stage.game.user();
  user.RunGame();
  stage.game.world.Frame();
  auto* root = platform::SceneManager::ActiveScene().Find("TestStage");
  // Fills the list by hand in place of a rescue; the order in it is the order of boarding.
  level->hostages = {root->transform().Find("H0")->sceneObject(), root->transform().Find("H1")->sceneObject()};
  // Starts here so that the level_finish count at the end covers the boarding alone.
  Capture log;

  platform::SceneObject& reward = root->transform().Find("H0/Reward")->sceneObject();
  ASSERT_TRUE(reward.activeSelf());

  // No frame passes before the next two checks, so hiding the sign and placing the first hostage
  // at its point must happen before the routine first waits.
  platform::StartRoutine(*level, level->MoveHostage());
  EXPECT_FALSE(reward.activeSelf());  // the sign goes as the hostage sets off
  EXPECT_NEAR(glm::distance(level->hostages[0]->transform().position(), platform::Vec3(-1, 0, 35)), 0.0f, 1e-4f);
  stage.game.world.Simulate(0.5f);
  // The second boards from the other point (and has walked one frame).
  EXPECT_NEAR(level->hostages[1]->transform().position().x, 1.0f, 0.02f);
  // The second hostage sets off later than the first, so at 2.4 s num is 1 and at 2.6 s it is 2.
  // The transport must not take off in between: it waits for the last jump, not the first.
  stage.game.world.Simulate(1.9f);  // 2.4 s: the first has jumped, the second still walks
  EXPECT_EQ(level->num, 1);
  EXPECT_FALSE(Helycopter::instance->isFlying());
  stage.game.world.Simulate(0.2f);
  EXPECT_EQ(level->num, 2);
  EXPECT_TRUE(Helycopter::instance->isFlying());
  stage.game.world.Simulate(1.5f);
  // A reference to a destroyed object tests as false, while the list itself keeps its two entries.
  EXPECT_FALSE(level->hostages[0]);  // both gone into the transport
  EXPECT_FALSE(level->hostages[1]);
  // Two hostages board but the run ends once, so the finish belongs to the departure and not to
  // each hostage.
  EXPECT_EQ(log.Count("level_finish"), 1);
}

TEST(Level, WithNoRescuedHostageTheTransportLeavesOnce) {
  StageWorld stage;
  Level* level = stage.Load(StageNode(WideRoute(), {TransportNode()}));
  ASSERT_TRUE(level);
  User& user = stage.game.user();
  user.RunGame();
  stage.game.world.Frame();
  Capture log;
  // With no hostage in the list there is nothing to wait for: the transport must be flying before
  // a single frame has run.
  platform::StartRoutine(*level, level->MoveHostage());
  EXPECT_TRUE(Helycopter::instance->isFlying());
  // A further second gives a repeated departure time to show up as a second level_finish.
  stage.game.world.Simulate(1.0f);
  EXPECT_EQ(log.Count("level_finish"), 1);
  EXPECT_FALSE(user.gameIsRunning);
}

}  // namespace
