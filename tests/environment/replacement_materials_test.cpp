// ReplacementMaterials: the league picks the material of one slot; leagues 3
// and 4 take the fifth and fourth materials, an empty or unknown choice
// changes nothing, and a missing renderer ends its material object.
#include <gtest/gtest.h>

#include <string>

#include "environment/replacement_materials.h"
#include "platform/log/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

AssetRef<Material> Mat(const std::string& name) {
  const std::string path = "Materials/Classic/" + name;
  return AssetRef<Material>(path, MaterialLibrary::Load(path));
}

struct MaterialsWorld {
  MaterialsWorld() {
    for (const char* name : {"Left", "Right", "Solo"}) {
      auto& r = world.Create(name).AddComponent<MeshRenderer>();
      r.SetSharedMaterials({MaterialLibrary::Load("Materials/Classic/Ground"), MaterialLibrary::Load("Materials/Classic/Trim")});
      renderers.push_back(&r);
    }
    renderers[2]->SetSharedMaterials({MaterialLibrary::Load("Materials/Classic/Ground")});  // one slot only
    swap = &world.Create("Look").AddComponent<ReplacementMaterials>();
    ReplacementMaterials::MaterialObject walls;
    walls.numMaterial = 1;
    // No third location: league 2 keeps what it has.
    walls.locationMaterials = {Mat("Accent"), Mat("Leaf"), {}, Mat("Trunk"), Mat("Wall"), Mat("Wood")};
    walls.mesh = {renderers[0], renderers[1]};
    swap->materialObjects.push_back(walls);
  }
  /// True when the renderer's slot holds the Classic material `name`.
  bool Holds(int renderer, int slot, const std::string& name) const {
    return renderers[static_cast<std::size_t>(renderer)]->GetSharedMaterial(slot) ==
           MaterialLibrary::Load("Materials/Classic/" + name).get();
  }
  platform::testing::World world;
  std::vector<MeshRenderer*> renderers;
  ReplacementMaterials* swap = nullptr;
};

TEST(ReplacementMaterials, PutsTheLeaguesMaterialIntoTheSlot) {
  struct Case {
    int league;
    const char* material;  ///< slot 1 afterwards
  };
  const Case cases[] = {{0, "Accent"}, {1, "Leaf"}, {2, "Trim"}, {3, "Wall"},
                        {4, "Trunk"},  {5, "Wood"}, {6, "Trim"}, {-1, "Trim"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.league);
    MaterialsWorld w;
    ASSERT_TRUE(w.Holds(0, 1, "Trim"));
    w.swap->ReplaceMaterialsFor(c.league);
    for (int r = 0; r < 2; ++r) {
      EXPECT_TRUE(w.Holds(r, 1, c.material)) << "renderer " << r;
      EXPECT_TRUE(w.Holds(r, 0, "Ground")) << "another slot changed";
    }
  }
}

TEST(ReplacementMaterials, AMissingRendererEndsItsObjectAndABadSlotIsSkipped) {
  MaterialsWorld w;
  // Renderer list: Left, a missing link, Right. A second object names slot
  // 1 of a one-slot renderer, then Right.
  w.swap->materialObjects[0].mesh = {w.renderers[0], Ref<MeshRenderer>(), w.renderers[1]};
  ReplacementMaterials::MaterialObject tooFar = w.swap->materialObjects[0];
  tooFar.mesh = {w.renderers[2], w.renderers[1]};
  tooFar.locationMaterials.firstLocation = Mat("GroundAlt");
  w.swap->materialObjects.push_back(tooFar);
  log::Capture log;
  w.swap->ReplaceMaterialsFor(0);
  EXPECT_EQ(log.Count("miss link mesh !"), 1);
  EXPECT_TRUE(log.Contains("'Solo' has no material slot 1"));
  EXPECT_TRUE(w.Holds(0, 1, "Accent"));
  EXPECT_TRUE(w.Holds(1, 1, "GroundAlt")) << "only the second object reached Right";
  EXPECT_EQ(w.renderers[2]->materialCount(), 1);
}

}  // namespace
