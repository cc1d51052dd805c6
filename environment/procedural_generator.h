// ProceduralGenerator: lays a stage's floor tiles one after another along +Z,
// ahead of the player's character, and an end wall.
//
// At start the first tile goes down at its offset and the wall at
// `finalDistance`. After that, whenever the next tile's near edge (the laid
// end plus `space`) comes within `layAhead` of the character, that tile is
// laid with its pivot at the new laid end; at most one tile per frame, and
// none once every tile of the list is down. A tile's pivot is its far end:
// it covers its `offset` before it.
// Tiles the character has left more than `recycleBehind` behind (measured to
// their far end) are put away; a later tile of the same template takes a put
// away one instead of a new copy. 0 keeps every tile.
// Everything is laid as children of the generator, in its space; the
// character is measured in that space too. Each frame costs two comparisons.
// Does not: turn tiles, lay them sideways, or take tiles back when the
// character walks backwards.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/assets/template.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class ProceduralGenerator : public platform::Component {
 public:
  struct Tile {
    platform::AssetRef<platform::Template> prefab;
    float offset = 0.0f;  ///< length the tile adds before its pivot
    void Reflect(platform::FieldVisitor& v);
  };

  // Tuning values.
  float space = 0.0f;  ///< gap between tiles
  std::vector<Tile> tiles;  ///< in laying order
  platform::AssetRef<platform::Template> wall;  ///< placed at the end
  float finalDistance = 0.0f;  ///< Z of the end wall
  float layAhead = 150.0f;  ///< how far ahead of the character tiles are laid
  float recycleBehind = 0.0f;  ///< put away tiles this far behind; 0 keeps them

  // State.
  int lastTileIndex = 0;  ///< index of the last tile laid
  float totalDistance = 0.0f;  ///< Z reached by the laid tiles
  std::vector<platform::Ref<platform::SceneObject>> generatedTiles;  ///< every tile made, once each
  std::vector<platform::Ref<platform::SceneObject>> generatedWalls;

  /// Lays the next tile when the character has come near enough (each frame).
  void Generate();
  /// Generate, for a character at `z` in the generator's space.
  void GenerateFor(float z);

  std::string_view TypeName() const override { return "ProceduralGenerator"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnUpdate() override { Generate(); }

 private:
  platform::SceneObject* Lay(const Tile& tile, float z);
  void PutAwayBehind(float z);

  struct Laid {
    platform::Ref<platform::SceneObject> object;
    std::string prefab;
    float end = 0.0f;
  };
  std::deque<Laid> laid_;  ///< tiles in use, nearest first
  std::map<std::string, std::vector<platform::Ref<platform::SceneObject>>> putAway_;  ///< by template path
};
