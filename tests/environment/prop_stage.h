// A small stage for the props: a 40 m ground on the Floor layer, a route
// whose Fighter stays parked, a still stand-in as the chased character far
// behind, real Classic enemies and the real prop templates where the test
// puts them, and a knife of the real template flying along +Z.
#pragma once

#include <string>
#include <vector>

#include "characters/enemy.h"
#include "core/audio_handler.h"
#include "fighter/shell.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/math/random.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "tests/stages/stage_fixture.h"

namespace prop_testing {

using namespace stage_testing;
using namespace platform;

/// A stage child cloned from `path` at (x, y, z).
inline json Prop(const std::string& name, const char* path, float x, float y, float z, json overrides = json::object()) {
  json o = {{"name", name}, {"template", path}, {"transform", {{"localPosition", {x, y, z}}, {"localRotation", {0, 180, 0}}}}};
  if (!overrides.empty()) o["overrides"] = std::move(overrides);
  return o;
}

/// A ground slab on the Floor layer, its top at 0, centred on (x, z).
inline json Ground(const std::string& name, float x, float z, float width, float length) {
  return {{"name", name},
          {"layer", layers::kFloor},
          {"transform", {{"localPosition", {x, 0, z}}}},
          {"components", {{{"type", "BoxCollider"}, {"center", {0, -0.5, 0}}, {"size", {width, 1, length}}}}}};
}

inline json ClassicEnemy(const std::string& name, float x, float y, float z) {
  return Prop(name, "Characters/Enemy_Classic", x, y, z);
}

struct PropStage {
  /// `location`: the league, which decides the location; `ground` false
  /// leaves the ground to the test's children.
  explicit PropStage(std::initializer_list<json> children, LocationType location = LocationType::Classic, bool ground = true)
      : stage(ParkedFighter(), static_cast<int>(location)) {
    Random::Global().Seed(1);  // the pieces' scatter repeats run for run
    Settings& t = stage.tuning();
    t.hitMask = LayerMask::Of(layers::kEnemyBody) | LayerMask::Of(layers::kEnemyHead) | LayerMask::Of(layers::kEnemyLimb) |
                LayerMask::Of(layers::kDestructible) | LayerMask::Of(layers::kGlass) | LayerMask::Of(layers::kFloor);
    t.pierceMask = LayerMask::Of(layers::kDestructible) | LayerMask::Of(layers::kFloor);
    t.rangeCheckGround = 2.5f;
    t.SlowMotionCurve.keys = {{0.0f, 0.0f, 0.0f, 8.0f}, {0.15f, 1.0f, 0.0f, 0.0f}, {0.7f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -3.0f, 0.0f}};
    t.speedRgEnemy = 1.2f;
    t.speedEnemyMove = 100.0f;
    t.groundMask = LayerMask::Of(layers::kFloor) | LayerMask::Of(layers::kWall);
    json others = json::array();
    if (ground) others.push_back(Ground("Ground", 0, 10, 40, 40));
    for (const json& c : children) others.push_back(c);
    stage.Load(StageNode({WaypointNode("Stop", 0, 0, "Enemy"), WaypointNode("Pass", 0, 30), WaypointNode("End", 0, 35, "Finish")},
                         others));
    SceneObject& target = SceneManager::ActiveScene().CreateObject("Target");
    target.transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    stage.game.user().player = target.AddComponent<Player>();
    Simulate(0.5f);  // the waypoints collect, the bodies settle
  }
  void Simulate(float seconds) { stage.game.world.Simulate(seconds); }
  SceneObject* Find(const std::string& path) { return SceneManager::ActiveScene().Find("TestStage/" + path); }
  template <typename T>
  T& Get(const std::string& path) {
    SceneObject* o = Find(path);
    EXPECT_TRUE(o) << path;
    return *o->GetComponent<T>();
  }
  Enemy& enemy(const std::string& name) { return Get<Enemy>(name); }
  /// A fresh knife of the real template, flying along +Z.
  Shell& Knife() {
    auto made = Resources::Load<Template>("Knives/Knife_Default");
    Shell* shell = Instantiate(**made)->GetComponent<Shell>();
    shell->knifeDirection = Vec3(0.0f, 0.0f, 1.0f);
    return *shell;
  }
  int Sounds() { return AudioHandler::instance ? AudioHandler::instance->soundSource->oneShotCount() : -1; }
  User& user() { return stage.game.user(); }

  StageWorld stage;
};

}  // namespace prop_testing
