/*
 * Turns a handful of tuning values into a drawn floor and a solid one. On creation LayOut works
 * out a list of tiles, and BuildTiles merges them into one mesh on a child object, or takes an
 * equal mesh from a small list shared by all floors. BuildCollider works from the size alone, so a
 * floor without materials is still solid. The fields must be filled in before OnCreate, which
 * reads them once.
 */
#include "environment/floor.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/time/frame_loop.h"

using namespace platform;

namespace {
constexpr const char* kTilesName = "Tiles";
constexpr const char* kDefaultMesh = "Meshes/RoundedBox";

// The floors built most recently, by everything their mesh depends on: a
// replayed or restarted stage reuses its floor instead of laying it again.
struct BuiltFloor {
  std::string key;
  std::shared_ptr<const Mesh> mesh;
};
// The list drops its oldest-built entry first, and reusing an entry does not renew it. Dropping
// one releases only the list's share of the mesh.
constexpr std::size_t kKeptFloors = 8;
std::deque<BuiltFloor>& BuiltFloors() {
  static std::deque<BuiltFloor> built;
  // Emptied with the scenes at the end of a run (or a test), while the
  // renderer can still free the meshes' copies.
  static const bool hooked = [] {
    // Registered once, on the first call. The inner call to BuiltFloors runs only when the hook
    // fires, after `built` and `hooked` are initialised.
    FrameLoop::AddResetHook([] { BuiltFloors().clear(); });
    return true;
  }();
  (void)hooked;
  return built;
}
}  // namespace

void Floor::Reflect(FieldVisitor& v) {
  Field(v, "size", size);
  Field(v, "tileSize", tileSize);
  Field(v, "thickness", thickness);
  Field(v, "gap", gap);
  Field(v, "pattern", pattern);
  Field(v, "materials", materials);
  Field(v, "mesh", mesh);
}

int Floor::Rows() const {
  // Rounds up so a cut row still counts: length 5 with tiles of 2 gives 3 rows. The small
  // subtraction stops a quotient such as 24.00001, a rounding error, from adding a 25th row.
  return tileSize > 0.0f && size.y > 0.0f ? static_cast<int>(std::ceil(size.y / tileSize - 1e-4f)) : 0;
}

int Floor::Columns() const {
  return tileSize > 0.0f && size.x > 0.0f ? static_cast<int>(std::ceil(size.x / tileSize - 1e-4f)) : 0;
}

int Floor::MaterialIndex(int row, int column, int rows, int columns) const {
  const int n = static_cast<int>(materials.size());
  // Also keeps the modulo below from dividing by zero, and Border from returning entry 1 of a
  // one-entry list.
  if (n <= 1) return 0;
  switch (pattern) {
    case Pattern::Plain: return 0;
    case Pattern::Checker: return (row + column) % n;
    case Pattern::Stripes: return row % n;
    case Pattern::Lanes: return column % n;
    case Pattern::Border:
      return row == 0 || column == 0 || row == rows - 1 || column == columns - 1 ? 1 : 0;
  }
  return 0;
}

void Floor::OnCreate() {
  sceneObject().SetLayer(layers::kFloor);
  if (!sceneObject().transform().Find(kTilesName)) BuildTiles();
  if (!sceneObject().GetComponent<BoxCollider>()) BuildCollider();
}

std::vector<Floor::Tile> Floor::LayOut() const {
  std::vector<Tile> tiles;
  const int rows = Rows(), columns = Columns();
  if (rows == 0 || columns == 0 || materials.empty()) return tiles;
  tiles.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  const Vec2 origin = -size * 0.5f;
  for (int row = 0; row < rows; ++row) {
    // The last row stops at the floor's edge. With length 5 and tiles of 2, row 2 spans 4 to 5, so
    // its centre is at -2.5 + 4.5 = 2 and its depth is 1 less the gap.
    const float z0 = row * tileSize, z1 = std::min(size.y, z0 + tileSize);
    for (int column = 0; column < columns; ++column) {
      const float x0 = column * tileSize, x1 = std::min(size.x, x0 + tileSize);
      // The gap comes off the size but not the centre, so each side loses half. The 0.01 minimum
      // keeps a tile from vanishing or turning inside out when the gap exceeds it.
      tiles.push_back({{origin.x + (x0 + x1) * 0.5f, -thickness * 0.5f, origin.y + (z0 + z1) * 0.5f},
                       {std::max(0.01f, x1 - x0 - gap), thickness, std::max(0.01f, z1 - z0 - gap)},
                       MaterialIndex(row, column, rows, columns)});
    }
  }
  return tiles;
}

void Floor::BuildTiles() {
  const std::vector<Tile> tiles = LayOut();
  if (tiles.empty()) return;
  std::shared_ptr<const Mesh> tileMesh = mesh.shared();
  if (!tileMesh) {
    if (auto builtIn = Resources::Load<Mesh>(kDefaultMesh)) tileMesh = builtIn->shared();
  }
  if (!tileMesh) {
    log::Error("Floor '{}': no tile mesh", sceneObject().name());
    return;
  }
  SceneObject& tilesObject = sceneObject().scene().CreateObject(kTilesName, &sceneObject().transform());
  tilesObject.SetLayer(layers::kFloor);
  auto& renderer = tilesObject.AddComponent<MeshRenderer>();
  std::vector<std::shared_ptr<const Material>> shared;
  // Set before the lookup below because the key holds only the number of materials: floors in
  // different colours can share a mesh.
  for (const auto& material : materials) shared.push_back(material.shared());
  renderer.SetSharedMaterials(shared);

  const std::string key = fmt::format("{}|{}|{}|{}|{}|{}|{}|{}", fmt::ptr(tileMesh.get()), size.x, size.y, tileSize,
                                      thickness, gap, static_cast<int>(pattern), materials.size());
  auto& built = BuiltFloors();
  if (auto it = std::find_if(built.begin(), built.end(), [&](const BuiltFloor& b) { return b.key == key; });
      it != built.end()) {
    renderer.SetMesh(it->mesh);
    return;
  }

  // One mesh for the whole floor, a submesh per pattern colour: one renderer
  // to cull and draw, however many tiles.
  auto merged = std::make_shared<Mesh>();
  merged->name = sceneObject().name() + " tiles";
  const std::size_t perTile = tileMesh->vertices.size();
  merged->vertices.reserve(perTile * tiles.size());
  merged->normals.reserve(perTile * tiles.size());
  merged->uv.reserve(perTile * tiles.size());
  merged->indices.reserve(tileMesh->indices.size() * tiles.size());
  // Going colour by colour keeps each submesh's indices in one unbroken run. A colour with no
  // tiles still gets an empty submesh, so submesh i stays matched to material i.
  for (int colour = 0; colour < static_cast<int>(materials.size()); ++colour) {
    const auto start = static_cast<std::uint32_t>(merged->indices.size());
    for (const Tile& tile : tiles) {
      if (tile.material != colour) continue;
      // Normals scaled as the mesh shader scales a scaled object's, so the
      // tiles' bevels shade as they would on tiles of their own.
      const Mat3 scale = glm::scale(Mat4(1.0f), tile.size);
      merged->AppendGeometry(*tileMesh, glm::translate(Mat4(1.0f), tile.center) * Mat4(scale), scale);
    }
    merged->subMeshes.push_back({start, static_cast<std::uint32_t>(merged->indices.size()) - start});
  }
  merged->RecalculateBounds();
  renderer.SetMesh(merged);
  built.push_back({key, std::move(merged)});
  if (built.size() > kKeptFloors) built.pop_front();
}

void Floor::BuildCollider() {
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  auto& collider = sceneObject().AddComponent<BoxCollider>();
  collider.SetSize({size.x, std::max(thickness, 0.01f), size.y});
  collider.SetCenter({0.0f, -std::max(thickness, 0.01f) * 0.5f, 0.0f});
}
