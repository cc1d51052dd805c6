// DynamicObjectsEditor: each point spawns once when the character first
// comes within its group's radius; Respawn places only the radius-0 groups.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "environment/dynamic_objects_editor.h"
#include "platform/math/functions.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "tests/environment/stage_tools_fixture.h"
#include "tests/support/world.h"

namespace {

using namespace platform;
using stage_tools_test::Named;
using Group = DynamicObjectsEditor::DynamicObjectGroup;
using Point = DynamicObjectsEditor::DynamicPoint;

struct EditorWorld {
  EditorWorld() {
    editor = &world.Create("Spawns").AddComponent<DynamicObjectsEditor>();
    Group crates{{{{2, 0, 30}, {0, 45, 0}}, {{-2, 0, 60}, {}}, {{0, 0, 90}, {}, false, true}}, Named("Crate"), 10.0f};
    // A wide group far to the side: its radius reaches the route only late.
    Group towers{{{{30, 0, 40}, {}}}, Named("Tower"), 35.0f};
    Group fixed{{{{0, 0, 5}, {}}, {{0, 0, 15}, {}}}, Named("Sign"), 0.0f};
    editor->groups = {crates, towers, fixed};
    world.Frame();  // start
  }
  std::map<std::string, int> Spawned() const {
    std::map<std::string, int> count;
    for (int i = 0; i < editor->transform().childCount(); ++i) ++count[editor->transform().GetChild(i).sceneObject().name()];
    return count;
  }
  platform::testing::World world;
  DynamicObjectsEditor* editor = nullptr;
};

TEST(DynamicObjectsEditor, SpawnsEachPointOnceWhenTheCharacterCrossesItsRadius) {
  EditorWorld w;
  struct Step {
    float z;
    std::map<std::string, int> spawned;
  };
  const Step steps[] = {
      {19.0f, {}},                            // 11 short of the first crate
      {20.5f, {{"Crate", 1}}},                // within 10 of it
      {21.0f, {{"Crate", 1}}},                // still near: no second copy
      {25.0f, {{"Crate", 1}, {"Tower", 1}}},  // 33.5 from the tower
      {60.0f, {{"Crate", 2}, {"Tower", 1}}},  // jumped past 50 straight onto the second crate
      {95.0f, {{"Crate", 2}, {"Tower", 1}}},  // the third was done already
      {20.0f, {{"Crate", 2}, {"Tower", 1}}},  // back at the start: nothing again
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.z);
    w.editor->DynamicSpawnAt({0, 0, s.z});
    EXPECT_EQ(w.Spawned(), s.spawned);
  }
  const Point& first = w.editor->groups[0].dynamicPoints[0];
  EXPECT_TRUE(first.done);
  EXPECT_TRUE(first.isChekPoint);
  const Transform& crate = w.editor->transform().GetChild(0);
  EXPECT_NEAR(glm::distance(crate.position(), Vec3(2, 0, 30)), 0.0f, 1e-4f);
  EXPECT_NEAR(crate.localEulerAngles().y, 45.0f, 1e-3f);
  EXPECT_FALSE(w.editor->groups[2].dynamicPoints[0].done) << "a radius-0 group never spawns by approach";
}

TEST(DynamicObjectsEditor, RespawnPlacesOnlyTheGroupsWithoutARadius) {
  EditorWorld w;
  w.editor->Respawn();
  EXPECT_EQ(w.Spawned(), (std::map<std::string, int>{{"Sign", 2}}));
  EXPECT_FALSE(w.editor->groups[2].dynamicPoints[0].done);
  w.editor->Respawn();
  EXPECT_EQ(w.Spawned(), (std::map<std::string, int>{{"Sign", 4}}));
}

}  // namespace
