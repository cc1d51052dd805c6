// A headless game whose catalogue's stage is swapped for a small stage
// written by the test: a Level root, a route, stand-in enemies and hostages
// and a transport with its boarding points. The stand-in character templates
// are tiny: an Enemy, its AI and a root collider on the enemies' layer.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

#include "characters/enemy.h"
#include "core/settings.h"
#include "platform/assets/template.h"
#include "progression/ui_leagues_progress.h"
#include "stages/level.h"
#include "tests/core/game_world.h"
#include "ui/ui_manager.h"

namespace stage_testing {

using json = nlohmann::json;
using HyperCasual::Core::LocationType;
using HyperCasual::Core::Settings;

inline json At(float x, float z) { return {{"localPosition", {x, 0.0f, z}}}; }

/// A stand-in enemy; its root collider is on the enemies' layer unless told.
inline json EnemyNode(const std::string& name, float x, float z, const char* kind = "classic",
                      int layer = Enemy::kRootLayer) {
  return {{"name", name},
          {"layer", layer},
          {"transform", At(x, z)},
          {"components",
           {{{"type", "Enemy"}, {"enemyType", kind}},
            {{"type", "AI"}, {"isStatic", true}, {"distanceFindPlayer", 7}},
            {{"type", "SphereCollider"}, {"radius", 0.5}}}}};
}

inline json HostageNode(const std::string& name, float x, float z, const char* kind, float radius) {
  return {{"name", name},
          {"transform", At(x, z)},
          {"components", {{{"type", "Hostage"}, {"typeHostage", kind}, {"radius", radius}}}}};
}

inline json WaypointNode(const std::string& name, float x, float z, const char* kind = "Default",
                         json children = json::array()) {
  return {{"name", name},
          {"transform", At(x, z)},
          {"components", {{{"type", "Waypoint"}, {"waypointType", kind}, {"raduis", 3}}}},
          {"children", std::move(children)}};
}

/// A transport with two boarding points and the walk and jump points, a
/// child of the stage root.
inline json TransportNode() {
  return {{"name", "Transport"},
          {"transform", At(0, 0)},
          {"components", {{{"type", "Helycopter"}, {"parentTpPoints", "Transport/Tp"}, {"parentHsPoints", "Transport/Hs"}}}},
          {"children",
           {{{"name", "Tp"},
             {"children", {{{"name", "Tp0"}, {"transform", At(-1, 35)}}, {{"name", "Tp1"}, {"transform", At(1, 35)}}}}},
            {{"name", "Hs"},
             {"children", {{{"name", "Walk"}, {"transform", At(0, 38)}}, {{"name", "Jump"}, {"transform", At(0, 40)}}}}}}}};
}

/// A stage root: the Level, the route holder (after a child that holds no
/// route) and the other children.
inline json StageNode(json route, json others = json::array(), json level = json::object()) {
  level["type"] = "Level";
  json children = json::array();
  children.push_back({{"name", "Scenery"}, {"children", {{{"name", "Rock"}}}}});
  children.push_back({{"name", "Route"}, {"children", std::move(route)}});
  for (auto& o : others) children.push_back(std::move(o));
  return {{"name", "TestStage"}, {"components", {{{"type", "Stage"}}, level}}, {"children", std::move(children)}};
}

/// Tuning under which the Fighter takes 1000 s from one waypoint to the next,
/// for tests that play the route's or the finish's part themselves.
inline Settings ParkedFighter() {
  Settings s;
  s.moveDuration = 1000.0f;
  return s;
}

inline std::shared_ptr<const platform::Template> Parse(const json& node, const std::string& file) {
  RegisterGameComponents();  // templates may be made before the game starts
  auto made = platform::Template::Parse(node.dump(), file);
  EXPECT_TRUE(made) << made.error().Message();
  return made ? *made : nullptr;
}

/// A stand-in location template, named `name`.
inline platform::AssetRef<platform::Template> CharacterTemplate(const std::string& name, bool hostage = false) {
  const json node = hostage ? HostageNode(name, 0, 0, "Male", 1.0f) : [&] {
    json e = EnemyNode(name, 0, 0);
    e["components"][1] = {{"type", "AI"}};  // template defaults: chases, radius 15
    return e;
  }();
  return {"Test/" + name, Parse(node, name + ".prefab")};
}

/// Enemy templates "<prefix>0", "<prefix>1", ...
inline std::vector<platform::AssetRef<platform::Template>> Templates(const std::string& prefix, int count) {
  std::vector<platform::AssetRef<platform::Template>> out;
  for (int i = 0; i < count; ++i) out.push_back(CharacterTemplate(prefix + std::to_string(i)));
  return out;
}

/// Counts the live root objects and stage children by name.
inline std::map<std::string, int> NamesOf(const std::vector<Enemy*>& enemies) {
  std::map<std::string, int> out;
  for (Enemy* e : enemies)
    if (!e->IsBeingDestroyed()) ++out[e->sceneObject().name()];
  return out;
}

class StageWorld {
 public:
  explicit StageWorld(Settings tuning = {}, int league = 0) : game(dir.path()) {
    User& user = game.user();
    settings_ = std::make_shared<Settings>(std::move(tuning));
    user.settings = platform::AssetRef<Settings>("Test/Settings", settings_);
    if (user.UIManager && user.UIManager->leaguesProgress) user.UIManager->leaguesProgress->league = league;
    if (user.stageManager && user.stageManager->currentStage)
      platform::DestroyNow(&user.stageManager->currentStage->sceneObject());
  }
  ~StageWorld() { game.Quit(); }

  /// Clones the stage; its Level prepares itself at once.
  Level* Load(const json& stage) {
    template_ = Parse(stage, "TestStage.prefab");
    if (!template_) return nullptr;
    platform::SceneObject* root = platform::Instantiate(*template_);
    return root ? root->GetComponent<Level>() : nullptr;
  }

  Settings& tuning() { return *settings_; }

  game_testing::TempDataDir dir;
  game_testing::GameWorld game;

 private:
  std::shared_ptr<Settings> settings_;
  std::shared_ptr<const platform::Template> template_;
};

}  // namespace stage_testing
