// Floor: one component in a template lays its tiles with shared meshes and
// materials in its pattern, and gives the stage one surface collider.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "environment/floor.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_components.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

// `fields` is pasted raw behind the type and a comma, so it must hold at least one JSON member and
// no trailing comma. A parse failure is recorded here with its message and comes back as null; the
// callers' ASSERT_TRUE then stops the test before the template is dereferenced.
std::shared_ptr<const Template> FloorTemplate(const std::string& fields) {
  RegisterPhysicsComponents();
  ComponentRegistry::Register<Floor>("Floor");
  const std::string text = R"({"name": "Stage", "children": [{"name": "Ground", "transform": {"localPosition": [0, 1, 10]},
    "components": [{"type": "Floor", )" + fields + "}]}]}";
  auto parsed = Template::Parse(text, "floor_test.prefab");
  EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error().Message());
  return parsed ? *parsed : nullptr;
}

// Counts box colliders on the object itself, not on its children.
std::size_t Colliders(const SceneObject& o) {
  std::vector<BoxCollider*> found;
  o.GetComponents(found);
  return found.size();
}

// Searches the children too, so a second set of tiles below the floor would raise the count.
std::size_t Renderers(const SceneObject& o) {
  return o.GetComponentsInChildren<MeshRenderer>(true).size();
}

constexpr const char* kTwoColours = R"("materials": ["Materials/Transport/Accent", "Materials/Transport/Glass"])";

// The pattern as a picture: one character per tile, rows along Z from the
// start, 'a' for the first material and 'b' for the second.
std::string Picture(const Floor& floor) {
  // The ordered maps sort the tiles by centre, so the picture does not depend on the order LayOut
  // returns them in. Keys are exact floats: tiles of one row must share the very same z or the row
  // splits in two, and two tiles at one centre would show as a single character.
  std::map<float, std::map<float, char>> rows;
  for (const Floor::Tile& tile : floor.LayOut()) rows[tile.center.z][tile.center.x] = static_cast<char>('a' + tile.material);
  std::string out;
  for (auto& [z, row] : rows) {
    for (auto& [x, c] : row) out += c;
    out += '/';
  }
  return out;
}

TEST(Floor, LaysTilesInItsPattern) {
  struct Case {
    const char* pattern;
    const char* picture;
  };
  // A 6 by 8 floor with 2 m tiles gives three columns and four rows, hence four groups of three
  // letters. In Checker the tile at column 1, row 0 is 'b' and the one at column 1, row 1 is 'a';
  // in Border the second material forms the ring and the first fills the two inner tiles.
  const Case cases[] = {
      {"Plain", "aaa/aaa/aaa/aaa/"},
      {"Checker", "aba/bab/aba/bab/"},
      {"Stripes", "aaa/bbb/aaa/bbb/"},
      {"Lanes", "aba/aba/aba/aba/"},
      {"Border", "bbb/bab/bab/bbb/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    platform::testing::World world;
    // The raw string ends inside the open quote of the pattern's value; the piece after c.pattern
    // closes it and adds the comma that kTwoColours needs before it.
    auto floor = FloorTemplate(std::string(R"("size": [6, 8], "tileSize": 2, "pattern": ")") + c.pattern + "\", " +
                               kTwoColours);
    ASSERT_TRUE(floor);
    SceneObject& stage = *Instantiate(*floor);
    SceneObject& ground = stage.transform().Find("Ground")->sceneObject();
    EXPECT_EQ(Picture(*ground.GetComponent<Floor>()), c.picture);
  }
}

TEST(Floor, TilesCoverTheSizeWithCutEdgeTilesInOneMeshWithASubmeshPerColour) {
  platform::testing::World world;
  // With no gap the tile areas must add up to the whole floor: two rows of (2 + 2 + 1) by 2 m make
  // 20 square metres. A gap would make that sum fall short.
  auto floor = FloorTemplate(std::string(R"("size": [5, 4], "tileSize": 2, "gap": 0, "thickness": 0.5, )") + kTwoColours);
  ASSERT_TRUE(floor);
  SceneObject& ground = Instantiate(*floor)->transform().Find("Ground")->sceneObject();
  const std::vector<Floor::Tile> tiles = ground.GetComponent<Floor>()->LayOut();
  ASSERT_EQ(tiles.size(), 6u);  // three columns (2 + 2 + 1) by two rows
  float area = 0.0f;
  for (const Floor::Tile& t : tiles) {
    area += t.size.x * t.size.z;
    // A tile's centre is the middle of its slab, so half the thickness is added to reach the top
    // face.
    EXPECT_FLOAT_EQ(t.center.y + t.size.y / 2, 0.0f);  // top faces at the surface
  }
  EXPECT_FLOAT_EQ(area, 20.0f);

  // Built: one renderer on the floor layer, one submesh per material, the
  // checker's three tiles of each colour in each, spanning the whole size.
  SceneObject& built = ground.transform().Find("Tiles")->sceneObject();
  EXPECT_EQ(built.layer(), layers::kFloor);
  EXPECT_TRUE(built.children().empty());
  const auto* renderer = built.GetComponent<MeshRenderer>();
  ASSERT_TRUE(renderer && renderer->mesh());
  const Mesh& mesh = *renderer->mesh();
  ASSERT_EQ(mesh.subMeshCount(), 2);
  EXPECT_EQ(mesh.GetSubMesh(0).indexCount, mesh.GetSubMesh(1).indexCount);
  // Two triangles make a quad of six indices, so a remainder would mean a face left incomplete.
  EXPECT_EQ(mesh.indices.size() % 6, 0u);
  // The mesh is centred on the floor object: a width of 5 runs from -2.5 to 2.5, and the 0.5
  // thickness lies wholly below the surface at 0.
  EXPECT_NEAR(mesh.bounds().min().x, -2.5f, 1e-4f);
  EXPECT_NEAR(mesh.bounds().max().x, 2.5f, 1e-4f);
  EXPECT_NEAR(mesh.bounds().max().y, 0.0f, 1e-4f);
  EXPECT_NEAR(mesh.bounds().min().y, -0.5f, 1e-4f);
}

TEST(Floor, OneSurfaceColliderThatGroundRaysFind) {
  platform::testing::World world;
  auto floor = FloorTemplate(std::string(R"("size": [12, 40], )") + kTwoColours);
  ASSERT_TRUE(floor);
  SceneObject& ground = Instantiate(*floor)->transform().Find("Ground")->sceneObject();
  EXPECT_EQ(ground.layer(), layers::kFloor);
  EXPECT_EQ(Colliders(ground), 1u);
  world.Frame();
  struct Probe {
    Vec3 from;
    // The two misses lie 0.2 m past an edge, at x 6.2 against 6 and z 30.2 against 30, while the
    // corner hits lie 0.1 m inside. A collider slightly too large or too small therefore fails.
    bool hits;
  };
  // The floor object stands at (0, 1, 10): it spans x -6..6, z -10..30.
  const Probe probes[] = {{{0, 5, 10}, true}, {{5.9f, 5, 29.9f}, true}, {{-5.9f, 5, -9.9f}, true},
                          {{6.2f, 5, 10}, false}, {{0, 5, 30.2f}, false}};
  for (const Probe& p : probes) {
    RaycastHit hit;
    // From y 5 the ray reaches down to -15, well past the surface at y 1, so a miss comes from the
    // position and not from the ray's length. The mask leaves out colliders on other layers.
    const bool found = Physics::Raycast(p.from, Vec3(0, -1, 0), &hit, 20.0f, LayerMask::Of(layers::kFloor));
    EXPECT_EQ(found, p.hits) << p.from.x << "," << p.from.z;
    if (found) {
      EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
    }
  }
}

TEST(Floor, LiveCloneKeepsOneSetOfTilesAndOneCollider) {
  platform::testing::World world;
  auto floor = FloorTemplate(std::string(R"("size": [4, 4], )") + kTwoColours);
  ASSERT_TRUE(floor);
  SceneObject& stage = *Instantiate(*floor);
  // This clones the live object, whose tiles and collider are already built, and not the template.
  // A floor that built again on top of the copied parts would end up with two of each.
  SceneObject* copied = Instantiate(stage);
  ASSERT_TRUE(copied);
  SceneObject& copy = *copied;
  SceneObject& ground = copy.transform().Find("Ground")->sceneObject();
  EXPECT_EQ(ground.children().size(), 1u);
  EXPECT_EQ(Renderers(ground), 1u);
  EXPECT_EQ(Colliders(ground), 1u);
}

}  // namespace
