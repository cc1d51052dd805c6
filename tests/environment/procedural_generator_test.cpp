// ProceduralGenerator: tiles laid ahead of the character one per frame, the
// end wall, and tiles far behind put away and taken again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "environment/procedural_generator.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "tests/environment/stage_tools_fixture.h"
#include "tests/support/world.h"

namespace {

using namespace platform;
using stage_tools_test::Named;

struct GeneratorWorld {
  explicit GeneratorWorld(float layAhead, float recycleBehind = 0.0f) {
    generator = &world.Create("Ground").AddComponent<ProceduralGenerator>();
    generator->space = 1.0f;
    generator->layAhead = layAhead;
    generator->recycleBehind = recycleBehind;
    const auto road = Named("Road"), bridge = Named("Bridge");
    // Laid ends: 10, then +1 space +10 each: 21, 32 (bridge), 43, 54.
    generator->tiles = {{road, 10.0f}, {road, 10.0f}, {bridge, 10.0f}, {road, 10.0f}, {road, 10.0f}};
    generator->wall = Named("Wall");
    generator->finalDistance = 56.0f;
    world.Frame();  // start: the first tile and the wall
  }
  /// Z of each active tile, nearest first.
  std::vector<float> ActiveTiles() const {
    std::vector<float> out;
    for (int i = 0; i < generator->transform().childCount(); ++i) {
      const Transform& child = generator->transform().GetChild(i);
      if (child.sceneObject().activeSelf() && child.sceneObject().name() != "Wall")
        out.push_back(child.localPosition().z);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::size_t Objects() const { return static_cast<std::size_t>(generator->transform().childCount()); }
  platform::testing::World world;
  ProceduralGenerator* generator = nullptr;
};

TEST(ProceduralGenerator, LaysTheNextTileOnceItsEdgeComesWithinReach) {
  GeneratorWorld w(20.0f);
  EXPECT_EQ(w.ActiveTiles(), std::vector<float>{10.0f});
  ASSERT_EQ(w.generator->generatedWalls.size(), 1u);
  EXPECT_FLOAT_EQ(w.generator->generatedWalls[0]->transform().localPosition().z, 56.0f);

  // The next edge lies at 10 + 1 = 11; with 20 of reach it is laid once the
  // character stands at -9 or beyond, and not a step before.
  struct Step {
    float z;
    int lastTileIndex;
    float totalDistance;
  };
  const Step steps[] = {
      {-9.5f, 0, 10.0f},  // 20.5 short of the edge
      {-9.0f, 1, 21.0f},  // exactly in reach
      {-9.0f, 1, 21.0f},  // the next edge (22) is out of reach again
      {2.0f, 2, 32.0f},
      {2.0f, 2, 32.0f},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.z);
    w.generator->GenerateFor(s.z);
    EXPECT_EQ(w.generator->lastTileIndex, s.lastTileIndex);
    EXPECT_FLOAT_EQ(w.generator->totalDistance, s.totalDistance);
  }
  EXPECT_EQ(w.ActiveTiles(), (std::vector<float>{10.0f, 21.0f, 32.0f}));
  EXPECT_EQ(w.generator->transform().GetChild(3).sceneObject().name(), "Bridge");

  // A character far ahead still gets one tile per frame, and nothing past
  // the last one.
  for (int frame = 0; frame < 5; ++frame) w.generator->GenerateFor(500.0f);
  EXPECT_EQ(w.generator->lastTileIndex, 4);
  EXPECT_EQ(w.ActiveTiles(), (std::vector<float>{10.0f, 21.0f, 32.0f, 43.0f, 54.0f}));
  EXPECT_EQ(w.generator->generatedTiles.size(), 5u);
}

TEST(ProceduralGenerator, PutsAwayTilesLeftBehindAndLaysThemAgainAhead) {
  GeneratorWorld w(12.0f, 5.0f);
  // Walk forward in small steps as the character would.
  for (float z = 0.0f; z <= 30.0f; z += 0.5f) w.generator->GenerateFor(z);
  // At 30: the tile ending at 10 is 20 behind, the one ending at 21 is 9
  // behind (both put away); 32 and 43 are ahead or underfoot.
  EXPECT_EQ(w.ActiveTiles(), (std::vector<float>{32.0f, 43.0f}));
  // The road tile laid at 43 was a put-away road, not a new copy: the
  // generator holds the two roads, the bridge and the wall, and nothing more.
  EXPECT_EQ(w.Objects(), 4u);
  for (float z = 30.0f; z <= 60.0f; z += 0.5f) w.generator->GenerateFor(z);
  EXPECT_EQ(w.generator->lastTileIndex, 4);
  EXPECT_EQ(w.Objects(), 4u) << "the bridge is never taken for a road";
  EXPECT_EQ(w.generator->generatedTiles.size(), 3u);
  EXPECT_TRUE(w.ActiveTiles().empty()) << "every tile ends more than 5 behind 60";
}

}  // namespace
