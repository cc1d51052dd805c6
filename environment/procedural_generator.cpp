/*
 * Keeps a running Z in totalDistance and lays the tile list against it. OnStart lays tile 0, which
 * is why lastTileIndex can start at 0; after that, GenerateFor retires old tiles and then lays at
 * most one new one. Lay records what it places in laid_, PutAwayBehind moves those entries to
 * putAway_, and Lay draws on that pool before making a new copy.
 */
#include "environment/procedural_generator.h"

#include <algorithm>

#include "environment/player_position.h"
#include "platform/math/functions.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

using namespace platform;

void ProceduralGenerator::Tile::Reflect(FieldVisitor& v) {
  Field(v, "prefab", prefab);
  Field(v, "offset", offset);
}

void ProceduralGenerator::Reflect(FieldVisitor& v) {
  Field(v, "space", space);
  Field(v, "tiles", tiles);
  Field(v, "wall", wall);
  Field(v, "finalDistance", finalDistance);
  Field(v, "layAhead", layAhead);
  Field(v, "recycleBehind", recycleBehind);
}

void ProceduralGenerator::OnStart() {
  if (!tiles.empty()) {
    totalDistance += tiles[0].offset;
    if (SceneObject* first = Lay(tiles[0], tiles[0].offset)) generatedTiles.emplace_back(first);
  }
  if (wall) {
    if (SceneObject* end = Instantiate(wall, &transform())) {
      end->transform().SetLocalPosition({0.0f, 0.0f, finalDistance});
      end->transform().SetLocalRotation(QuatIdentity());
      generatedWalls.emplace_back(end);
    }
  }
}

void ProceduralGenerator::Generate() {
  const auto at = PlayerPosition();
  if (!at) return;
  GenerateFor(transform().InverseTransformPoint(*at).z);
}

void ProceduralGenerator::GenerateFor(float z) {
  // Runs before laying, so a tile retired now can be reused in this same call.
  if (recycleBehind > 0.0f) PutAwayBehind(z);
  const int next = lastTileIndex + 1;
  if (next >= static_cast<int>(tiles.size())) return;
  if (z + layAhead < totalDistance + space) return;
  const Tile& tile = tiles[static_cast<std::size_t>(next)];
  // With 10 already laid, space 2 and a tile offset of 20, the pivot is 10 + 2 + 20 = 32, and
  // totalDistance then becomes 32 as well.
  const float pivot = totalDistance + space + tile.offset;
  SceneObject* laid = Lay(tile, pivot);
  // Advances even when Lay returned null, so a tile without a template leaves a gap instead of
  // stalling the list.
  totalDistance += tile.offset + space;
  lastTileIndex = next;
  // A tile taken back from behind is listed once, when first made.
  if (laid && std::find(generatedTiles.begin(), generatedTiles.end(), Ref<SceneObject>(laid)) == generatedTiles.end())
    generatedTiles.emplace_back(laid);
}

SceneObject* ProceduralGenerator::Lay(const Tile& tile, float z) {
  if (!tile.prefab) return nullptr;
  SceneObject* object = nullptr;
  auto& spare = putAway_[tile.prefab.path()];
  // Pooled objects may have been destroyed meanwhile, so empty refs are dropped until a live one
  // turns up.
  while (!spare.empty() && !object) {
    object = spare.back().Get();
    spare.pop_back();
  }
  if (object) {
    object->SetActive(true);
  } else {
    object = Instantiate(tile.prefab, &transform());
    if (!object) return nullptr;
  }
  object->transform().SetLocalPosition({0.0f, 0.0f, z});
  object->transform().SetLocalRotation(QuatIdentity());
  laid_.push_back({Ref<SceneObject>(object), tile.prefab.path(), z});
  return object;
}

void ProceduralGenerator::PutAwayBehind(float z) {
  // Entries sit in laying order, so looking at the front is enough while offsets are not negative.
  // With recycleBehind 20, a tile ending at 10 goes once z passes 30.
  while (!laid_.empty() && laid_.front().end < z - recycleBehind) {
    Laid gone = std::move(laid_.front());
    laid_.pop_front();
    if (!gone.object) continue;
    gone.object->SetActive(false);
    putAway_[gone.prefab].push_back(gone.object);
  }
}
