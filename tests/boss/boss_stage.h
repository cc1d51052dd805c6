// A small boss stage: a route of a start point, one or two enemy stops with
// the drone counts the test gives, a point after them and the finish; the
// real helicopter boss far ahead with close move points (its moves take a
// fraction of a second), the transport and a floor.
#pragma once

#include <algorithm>
#include <vector>

#include "boss/drone.h"
#include "boss/helicopter_boss.h"
#include "fighter/fighter.h"
#include "fighter/shell.h"
#include "platform/assets/template.h"
#include "platform/scene/scene.h"
#include "stages/waypoint.h"
#include "stages/waypoints_manager.h"
#include "tests/stages/stage_fixture.h"

namespace boss_testing {

using namespace stage_testing;

inline json StopNode(const char* name, float z, int drones) {
  json w = WaypointNode(name, 0, z, "Enemy");
  w["components"][0]["drones"] = drones;
  return w;
}

/// The boss's route: P0 where it waits, then points a metre or two apart.
inline json BossNodes(float z) {
  json points = json::array();
  json refs = json::array();
  for (int i = 0; i < 8; ++i) {
    const float x = i % 2 == 0 ? 1.0f : -1.0f;
    points.push_back({{"name", "P" + std::to_string(i)},
                      {"transform", {{"localPosition", {x, 6.0f, z + 0.5f * static_cast<float>(i)}}, {"localRotation", {0, 180, 0}}}}});
    refs.push_back("BossRoute/P" + std::to_string(i));
  }
  json route = {{"name", "BossRoute"}, {"children", points}};
  json boss = {{"template", "Boss/HelicopterBoss"},
               {"name", "Boss"},
               {"transform", {{"localPosition", {1.0f, 6.0f, z}}, {"localRotation", {0, 180, 0}}}},
               {"overrides", {{"", {{"HelicopterBoss", {{"movePoints", refs}}}}}}}};
  return {route, boss};
}

inline Settings BossTuning() {
  Settings s;
  s.moveDuration = 0.5f;
  s.delayThrow = 0.05f;
  s.shellSpeed = 40.0f;
  // Knives strike and stick in props (layer 11: the boss's hull, drones).
  s.hitMask = platform::LayerMask::Of(11);
  s.pierceMask = platform::LayerMask::Of(11);
  return s;
}

struct BossStage {
  /// Stops at z 5 (and 10 when `second` is given), drones at each.
  explicit BossStage(int first, int second = -1, float bossZ = 60.0f, bool bossStage = true)
      : world(BossTuning()) {
    json route = {WaypointNode("A", 0, 0), StopNode("Stop1", 5, first)};
    if (second >= 0) route.push_back(StopNode("Stop2", 10, second));
    route.push_back(WaypointNode("B", 0, 14));
    route.push_back(WaypointNode("End", 0, 16, "Finish"));
    json others = BossNodes(bossZ);
    others.push_back(TransportNode());
    others.push_back({{"name", "Ground"},
                      {"layer", 9},
                      {"components", {{{"type", "BoxCollider"}, {"center", {0, -0.5, 30}}, {"size", {60, 1, 120}}}}}});
    level = world.Load(StageNode(route, others, {{"isBossStage", bossStage}}));
    world.game.world.Frame();
  }
  HelicopterBoss& boss() { return *HelicopterBoss::instance; }
  Fighter& fighter() { return *world.game.user().fighter; }
  Waypoint& waypoint(int i) { return *WaypointsManager::instance->waypoints[static_cast<std::size_t>(i)]; }
  std::vector<Drone*> Drones() {
    std::vector<Drone*> out;
    for (Drone* d : platform::SceneManager::FindAll<Drone>())
      if (!d->IsBeingDestroyed()) out.push_back(d);
    return out;
  }
  /// Steps frame by frame; each new drone's launch point (0 or 1, the nearer
  /// of the boss's two at its first frame) is appended to `launchPoints`.
  void Simulate(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      world.game.world.Frame();
      for (Drone* d : Drones()) {
        if (std::any_of(seen.begin(), seen.end(), [d](const platform::Ref<Drone>& r) { return r.Get() == d; })) continue;
        seen.emplace_back(*d);
        const platform::Vec3 at = d->transform().position();
        const auto& spawns = boss().droneSpawnPoint;
        launchPoints.push_back(glm::distance(at, spawns[0]->position()) <= glm::distance(at, spawns[1]->position()) ? 0 : 1);
      }
    }
  }
  float FighterZ() { return fighter().transform().position().z; }
  /// A knife of the real template, flying along +Z.
  Shell& Knife() {
    auto made = platform::Resources::Load<platform::Template>("Knives/Knife_Default");
    Shell* shell = platform::Instantiate(**made)->GetComponent<Shell>();
    shell->knifeDirection = platform::Vec3(0.0f, 0.0f, 1.0f);
    return *shell;
  }

  StageWorld world;
  Level* level = nullptr;
  std::vector<platform::Ref<Drone>> seen;
  std::vector<int> launchPoints;
};

}  // namespace boss_testing
