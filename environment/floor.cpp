#include "environment/floor.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

using namespace platform;

namespace {
constexpr const char* kTilesName = "Tiles";
constexpr const char* kDefaultMesh = "Meshes/RoundedBox";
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
  return tileSize > 0.0f && size.y > 0.0f ? static_cast<int>(std::ceil(size.y / tileSize - 1e-4f)) : 0;
}

int Floor::Columns() const {
  return tileSize > 0.0f && size.x > 0.0f ? static_cast<int>(std::ceil(size.x / tileSize - 1e-4f)) : 0;
}

int Floor::MaterialIndex(int row, int column, int rows, int columns) const {
  const int n = static_cast<int>(materials.size());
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

void Floor::BuildTiles() {
  const int rows = Rows(), columns = Columns();
  if (rows == 0 || columns == 0 || materials.empty()) return;
  std::shared_ptr<const Mesh> tileMesh = mesh.shared();
  if (!tileMesh) {
    if (auto builtIn = Resources::Load<Mesh>(kDefaultMesh)) tileMesh = builtIn->shared();
  }
  if (!tileMesh) {
    log::Error("Floor '{}': no tile mesh", sceneObject().name());
    return;
  }
  SceneObject& tiles = sceneObject().scene().CreateObject(kTilesName, &sceneObject().transform());
  tiles.SetLayer(layers::kFloor);
  const Vec2 origin = -size * 0.5f;
  for (int row = 0; row < rows; ++row) {
    const float z0 = row * tileSize, z1 = std::min(size.y, z0 + tileSize);
    for (int column = 0; column < columns; ++column) {
      const float x0 = column * tileSize, x1 = std::min(size.x, x0 + tileSize);
      SceneObject& tile = sceneObject().scene().CreateObject("Tile", &tiles.transform());
      tile.SetLayer(layers::kFloor);
      Transform& t = tile.transform();
      t.SetLocalPosition({origin.x + (x0 + x1) * 0.5f, -thickness * 0.5f, origin.y + (z0 + z1) * 0.5f});
      t.SetLocalScale({std::max(0.01f, x1 - x0 - gap), thickness, std::max(0.01f, z1 - z0 - gap)});
      auto& renderer = tile.AddComponent<MeshRenderer>();
      renderer.SetMesh(tileMesh);
      renderer.SetSharedMaterial(materials[MaterialIndex(row, column, rows, columns)].shared());
    }
  }
}

void Floor::BuildCollider() {
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  auto& collider = sceneObject().AddComponent<BoxCollider>();
  collider.SetSize({size.x, std::max(thickness, 0.01f), size.y});
  collider.SetCenter({0.0f, -std::max(thickness, 0.01f) * 0.5f, 0.0f});
}
