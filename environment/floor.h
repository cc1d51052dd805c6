// Floor: a stage's walkable ground written as one component: its size, its
// tile size and a pattern of materials. When created it lays the tiles as one
// mesh on a child "Tiles" (copies of the tile mesh, a submesh per pattern
// colour, so the whole floor is one renderer to cull and one draw per colour)
// and gives its own object one box collider over the whole floor on the
// "Floor" layer.
//
// Placement: the floor is centred on its object in X and Z; the tiles' top
// faces lie at the object's height, the slab reaches `thickness` below it.
// Use in a stage file:
//   {"name": "Floor", "components": [{"type": "Floor", "size": [12, 48], "tileSize": 2,
//     "pattern": "Checker", "materials": ["Materials/Classic/Ground", "Materials/Classic/GroundAlt"]}]}
// Pattern colours, with n materials: Plain uses the first; Checker alternates
// by row and column; Stripes by row (bands across the route); Lanes by
// column; Border gives the edge ring the second and the inside the first.
// Does not: rebuild when its fields change after creation, scale the collider
// with a scaled object, or tile anything but a rectangle. A live clone of a
// built floor keeps the cloned tiles and collider instead of adding more.
#pragma once

#include <vector>

#include "platform/assets/resources.h"
#include "platform/math/types.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"

class Floor : public platform::Component {
 public:
  enum class Pattern { Plain = 0, Checker = 1, Stripes = 2, Lanes = 3, Border = 4 };

  // Tuning values (the stage file's).
  /// Width along X and length along Z, metres.
  platform::Vec2 size{12.0f, 40.0f};
  /// Edge length of a square tile, metres; edge tiles are cut to fit.
  float tileSize = 2.0f;
  /// Depth of the slab below the surface, metres.
  float thickness = 0.5f;
  /// Open seam between neighbouring tiles, metres.
  float gap = 0.04f;
  Pattern pattern = Pattern::Checker;
  /// The pattern's colours, in order; an empty list draws no tiles.
  std::vector<platform::AssetRef<platform::Material>> materials;
  /// The tile mesh, one unit on each side; empty means the built-in rounded box.
  platform::AssetRef<platform::Mesh> mesh;

  /// One tile as laid: centre and size in the floor's space, and its entry
  /// of `materials`.
  struct Tile {
    platform::Vec3 center;
    platform::Vec3 size;
    int material = 0;
  };
  /// The tiles, row by row from the start (rows run along Z), edge tiles cut.
  std::vector<Tile> LayOut() const;
  /// Which entry of `materials` the tile at (row, column) uses, out of
  /// `rows` × `columns` tiles (rows run along Z).
  int MaterialIndex(int row, int column, int rows, int columns) const;
  int Rows() const;
  int Columns() const;

  std::string_view TypeName() const override { return "Floor"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  void OnCreate() override;

 private:
  void BuildTiles();
  void BuildCollider();
};

KNIFELINE_ENUM_NAMES(Floor::Pattern, "Plain", "Checker", "Stripes", "Lanes", "Border")
