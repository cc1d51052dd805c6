// DynamicObjectsEditor: spawns groups of objects as the player's character
// comes near their points, so a stage builds what lies ahead only when it is
// about to be seen.
//
// A group is a template, a spawn radius and a list of points (world
// positions). Each point spawns a copy of the template once, when the
// character first comes within the radius, turned to the point's `rot`
// (local Euler angles); the point is then `done` and `isChekPoint`. A
// group whose radius is 0 never spawns by approach: Respawn places a copy
// at each of its points, in the template's own rotation.
// The points still waiting are kept sorted along Z: each frame looks only
// at those whose Z lies within the largest radius of the character.
// Spawned objects are children of the editor's object.
// Use in a stage file:
//   {"name": "Ambush", "components": [{"type": "DynamicObjectsEditor", "groups": [
//     {"prefab": "Props/Classic/Crate", "dynamicLoadDistance": 25,
//      "dynamicPoints": [{"point": [2, 0, 30], "rot": [0, 45, 0]}]}]}]}
// Does not: see points or groups added after start, or take spawned
// objects back when the character leaves.
#pragma once

#include <vector>

#include "platform/assets/template.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"

class DynamicObjectsEditor : public platform::Component {
 public:
  struct DynamicPoint {
    platform::Vec3 point{0.0f};  ///< world position
    platform::Vec3 rot{0.0f};  ///< local Euler angles of the spawned object
    bool isChekPoint = false;
    bool done = false;  ///< already spawned
    void Reflect(platform::FieldVisitor& v);
  };
  struct DynamicObjectGroup {
    std::vector<DynamicPoint> dynamicPoints;
    platform::AssetRef<platform::Template> prefab;
    float dynamicLoadDistance = 0.0f;  ///< spawn radius; 0: only Respawn spawns the group
    void Reflect(platform::FieldVisitor& v);
  };

  std::vector<DynamicObjectGroup> groups;  ///< tuning value

  /// Spawns every waiting point the character has come near (each frame).
  void DynamicSpawn();
  /// DynamicSpawn for a character at `position`.
  void DynamicSpawnAt(const platform::Vec3& position);
  /// Places the template at every point of each group whose radius is 0.
  void Respawn();

  std::string_view TypeName() const override { return "DynamicObjectsEditor"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnUpdate() override { DynamicSpawn(); }

 private:
  void Spawn(DynamicObjectGroup& group, DynamicPoint& point);

  struct Waiting {
    float z;
    std::size_t group, point;
  };
  std::vector<Waiting> waiting_;  ///< by Z
  float reach_ = 0.0f;  ///< the largest radius among the waiting points
  bool started_ = false;
};
