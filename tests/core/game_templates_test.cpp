// Game components built from templates: the stored fields of the camera
// follower, the character base and the guide markers arrive in an instance
// and in a live clone of it, references pointing inside the copy.
#include <gtest/gtest.h>

#include "characters/player.h"
#include "core/game_components.h"
#include "environment/arrows.h"
#include "environment/start_cursor_target.h"
#include "fighter/follow.h"
#include "platform/assets/template.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

// The tree that ExpectRig compares field by field. References come in two forms: a bare name such
// as "Body", and a ref with a component that picks one component on the named object. The names
// are those of children of this same rig, so an instance can resolve them inside itself.
constexpr const char* kRig = R"({
  "name": "Rig",
  "components": [
    {"type": "Follow", "positionMode": "manualMode", "rotationMode": "lookAtMode",
     "positionOffset": [0, 1, 2], "eulerOffset": [5, 0, 0], "targetPosition": [1, 2, 3],
     "targetEulerRotation": [0, 90, 0], "positionSmoothDamp": 0.2, "rotationSmoothDamp": 0.3,
     "rotationSmoothDampMaxSpeed": 180, "target": "Body"},
    {"type": "StartCursorTarget", "targetToHead": "Sign",
     "cursorGuide": {"ref": "Hand", "component": "RectTransform"},
     "clickAnimationGroup": {"ref": "Sign", "component": "CanvasGroup"},
     "clickWaves": {"ref": "Hand", "component": "CanvasGroup"}},
    {"type": "Arrows", "arrows": [{"ref": "A", "component": "MeshRenderer"}, {"ref": "B", "component": "MeshRenderer"}]}
  ],
  "children": [
    {"name": "Body", "components": [
      {"type": "Rigidbody", "isKinematic": true},
      {"type": "Player", "rg": {"ref": "Body", "component": "Rigidbody"}, "currentSpeed": 3}]},
    {"name": "Sign", "components": [{"type": "CanvasGroup"}]},
    {"name": "Hand", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}]},
    {"name": "A", "components": [{"type": "MeshRenderer"}]},
    {"name": "B", "components": [{"type": "MeshRenderer"}]}
  ]
})";

// Looks the children up again in the rig it is given and compares references by address. A clone
// whose field still pointed into the first instance would therefore fail, although the two objects
// look alike. The label in `copy` tells which of the two runs failed.
void ExpectRig(SceneObject& rig, const char* copy) {
  SCOPED_TRACE(copy);
  Transform& body = *rig.transform().Find("Body");
  Transform& sign = *rig.transform().Find("Sign");
  Transform& hand = *rig.transform().Find("Hand");

  const Follow& follow = *rig.GetComponent<Follow>();
  EXPECT_EQ(follow.positionMode, Follow::PositionMode::manualMode);
  EXPECT_EQ(follow.rotationMode, Follow::RotationMode::lookAtMode);
  EXPECT_EQ(follow.positionOffset, Vec3(0, 1, 2));
  EXPECT_EQ(follow.eulerOffset, Vec3(5, 0, 0));
  EXPECT_EQ(follow.targetPosition, Vec3(1, 2, 3));
  EXPECT_EQ(follow.targetEulerRotation, Vec3(0, 90, 0));
  EXPECT_FLOAT_EQ(follow.positionSmoothDamp, 0.2f);
  EXPECT_FLOAT_EQ(follow.rotationSmoothDamp, 0.3f);
  EXPECT_FLOAT_EQ(follow.rotationSmoothDampMaxSpeed, 180.0f);
  // A bare name gives this field the Transform of "Body", while the same form in `targetToHead`
  // below gives the SceneObject of "Sign".
  EXPECT_EQ(follow.target.Get(), &body);

  const Player& player = *body.sceneObject().GetComponent<Player>();
  EXPECT_EQ(player.rg.Get(), body.sceneObject().GetComponent<Rigidbody>());
  EXPECT_FLOAT_EQ(player.currentSpeed, 3.0f);

  const StartCursorTarget& marker = *rig.GetComponent<StartCursorTarget>();
  EXPECT_EQ(marker.targetToHead.Get(), &sign.sceneObject());
  EXPECT_EQ(marker.cursorGuide.Get(), hand.sceneObject().GetComponent<RectTransform>());
  EXPECT_EQ(marker.clickAnimationGroup.Get(), sign.sceneObject().GetComponent<CanvasGroup>());
  // `cursorGuide` and `clickWaves` both name "Hand" and differ by component; this field and
  // `clickAnimationGroup` share the component type and differ by object. Together they show that
  // both halves of a reference count.
  EXPECT_EQ(marker.clickWaves.Get(), hand.sceneObject().GetComponent<CanvasGroup>());

  const Arrows& arrows = *rig.GetComponent<Arrows>();
  // Stops here on a wrong size, because the next two lines index the vector. The order matters
  // too: "A" must come first.
  ASSERT_EQ(arrows.arrows.size(), 2u);
  EXPECT_EQ(arrows.arrows[0].Get(), rig.transform().Find("A")->sceneObject().GetComponent<MeshRenderer>());
  EXPECT_EQ(arrows.arrows[1].Get(), rig.transform().Find("B")->sceneObject().GetComponent<MeshRenderer>());
}

// Goes from text to template to instance to clone, checking the same fields after each copy.
TEST(GameTemplates, FollowerCharacterAndMarkersKeepTheirFields) {
  platform::testing::World world;
  RegisterGameComponents();
  auto rig = Template::Parse(kRig, "Rig.prefab");
  ASSERT_TRUE(rig) << rig.error().Message();
  // The outer star opens the parse result, already checked above, and the inner one the template
  // it holds.
  SceneObject* made = Instantiate(**rig);
  ASSERT_TRUE(made);
  ExpectRig(*made, "instance");
  // The source here is the live object and not the template, so references have to be moved from
  // the first rig's children to the clone's own.
  SceneObject* clone = Instantiate(*made);  // both before their start
  ASSERT_TRUE(clone);
  ExpectRig(*clone, "clone");
}

}  // namespace
