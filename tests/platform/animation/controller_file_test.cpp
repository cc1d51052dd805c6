// Controller and clip files: what a designer may write, and the errors that
// point at a mistake.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation/animation_components.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/render/render_assets.h"
#include "tests/support/world.h"

namespace platform {
namespace {

using ::testing::HasSubstr;

// One faulty controller and the error expected for it. The pointer is a JSON Pointer, in which a
// "/" inside a key is written "~1": the path "Arm/Hand" appears as "Arm~1Hand".
struct BadFile {
  const char* text;
  const char* pointer;
  const char* reason;  // a part of it
};


// Runs each text through the parser and compares the pointer exactly but the reason only in part,
// so the wording around the quoted piece may change. A new rule in the parser can be covered by
// adding a row.
TEST(ControllerFile, AFaultNamesTheFileAndThePointer) {
  RegisterAnimationComponents();
  const BadFile cases[] = {
      {R"({"states": []})", "/states", "at least one state"},
      {R"({"states": [{"name": "A", "clip": {"length": 1}}], "defaultState": "B"})", "/defaultState", "no state \"B\""},
      {R"({"states": [{"name": "A", "clip": {"length": 1}}, {"name": "A", "clip": {"length": 1}}]})", "/states/1/name",
       "declared twice"},
      {R"({"states": [{"name": "A", "clip": {"length": 1}, "sped": 2}]})", "/states/0/sped", "unknown key"},
      {R"({"states": [{"name": "A", "clip": {"length": 1}, "speedParameter": "fast"}]})", "/states/0/speedParameter",
       "no parameter \"fast\""},
      {R"({"states": [{"name": "A", "clip": "Nowhere/Clip"}]})", "/states/0/clip", "no animation clip 'Nowhere/Clip'"},
      {R"({"parameters": [{"int": "n", "default": 1.5}], "states": [{"name": "A", "clip": {"length": 1}}]})",
       "/parameters/0/default", "whole number"},
      {R"({"parameters": [{"trigger": "t"}, {"float": "t"}], "states": [{"name": "A", "clip": {"length": 1}}]})",
       "/parameters/1/float", "declared twice"},
      {R"({"parameters": [{"trigger": "t", "int": "u"}], "states": [{"name": "A", "clip": {"length": 1}}]})",
       "/parameters/0/int", "not both"},
      {R"({"states": [{"name": "A", "clip": {"length": 1}}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
       "/transitions/0/to", "no state \"B\" (the states are A)"},
      {R"({"states": [{"name": "A", "clip": {"length": 1}}], "transitions": [{"from": "A", "to": "A"}]})", "/transitions/0",
       "a condition"},
      {R"({"parameters": [{"int": "Movement"}], "states": [{"name": "A", "clip": {"length": 1}}],
          "transitions": [{"from": "*", "to": "A", "when": [{"trigger": "Movement"}]}]})",
       "/transitions/0/when/0/trigger", "declared as a int, not a trigger"},
      {R"({"parameters": [{"int": "Movement"}], "states": [{"name": "A", "clip": {"length": 1}}],
          "transitions": [{"from": "*", "to": "A", "when": [{"int": "Movement"}]}]})",
       "/transitions/0/when/0", "needs one of equals, greater, less"},
      {R"({"parameters": [{"float": "f"}], "states": [{"name": "A", "clip": {"length": 1}}],
          "transitions": [{"from": "*", "to": "A", "when": [{"float": "f", "equals": 1}]}]})",
       "/transitions/0/when/0/equals", "does not take \"equals\""},
      {R"({"states": [{"name": "A", "clip": {"length": 1}}], "transitions": [{"from": "A", "to": "A", "exitTime": 1, "fade": -1}]})",
       "/transitions/0/fade", "at least 0"},
      {R"({"states": [{"name": "A", "clip": {}}]})", "/states/0/clip", "length above 0"},
      {R"({"states": [{"name": "A", "clip": {"curves": {"Arm": {"position": [[0.5, [0, 0, 0]], [0.2, [1, 0, 0]]]}}}}]})",
       "/states/0/clip/curves/Arm/position/1/0", "key times must increase"},
      {R"({"states": [{"name": "A", "clip": {"curves": {"Arm/Hand": {"rotation": [[0, [0, 0]]]}}}}]})",
       "/states/0/clip/curves/Arm~1Hand/rotation/0/1", "3 numbers"},
      {R"({"states": [{"name": "A", "clip": {"length": 0.5, "curves": {"Arm": {"scale": [[1, [1, 1, 1]]]}}}}]})",
       "/states/0/clip/length", "ends before the last key"},
      {R"({"states": [{"name": "A", "clip": {"curves": {"Arm": {"position": [[0, [0, 0, 0], "smooth"]]}}}}]})",
       "/states/0/clip/curves/Arm/position/0/2", "expected \"linear\""},
      {R"({"states": [{"name": "A", "clip": {"curves": {"Arm//Hand": {"position": [[1, [0, 0, 0]]]}}}}]})",
       "/states/0/clip/curves/Arm~1~1Hand", "single '/'"},
      {R"({"states": [{"name": "A", "clip": {"length": 1}}], "transitions": [{"from": "A", "to": "A", "exitTime": 1e60}]})",
       "/transitions/0/exitTime", ""},
  };
  for (const BadFile& c : cases) {
    // The cases share one set of checks, so the text is printed on failure to show which of them
    // went wrong.
    SCOPED_TRACE(c.text);
    // The text is passed in directly. The path is only a label that has to come back unchanged in
    // the error.
    auto parsed = AnimatorController::Parse(c.text, "/x/Bad.controller");
    // The lines below read the error, which exists only when parsing failed. This assertion
    // therefore ends the whole test, later cases included.
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().file, "/x/Bad.controller");
    EXPECT_EQ(parsed.error().pointer, c.pointer);
    EXPECT_THAT(parsed.error().reason, HasSubstr(c.reason));
  }
  // Parsed as a clip of its own, so the pointer starts at the clip and has no "/states/0/clip" in
  // front. The full message is checked here: file, pointer, reason and the keys that would have
  // been accepted.
  auto clip = AnimationClip::Parse(R"({"curves": {"Arm": {"turn": []}}})", "/x/Bad.anim");
  ASSERT_FALSE(clip);
  EXPECT_EQ(clip.error().Message(), "/x/Bad.anim: at /curves/Arm/turn: unknown key \"turn\" in a path's channels "
                                    "(expected position, rotation, scale)");
}

// The hands the Fighter holds: the names its code uses, and a throw that
// moves the knife holder.
TEST(HandsAssets, TheFighterFindsItsParametersStateAndHolder) {
  testing::World world;
  // Both registrations come before the template is loaded and instantiated, which has to yield a
  // working Animator below.
  RegisterRenderComponents();
  RegisterAnimationComponents();
  auto hands = Resources::Load<Template>("Fighter/Hands");
  ASSERT_TRUE(hands);
  SceneObject* root = Instantiate(*hands, nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Hands");
  auto* animator = root->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // Checked before the reference is followed on the next line.
  ASSERT_TRUE(animator->runtimeAnimatorController);
  const AnimatorController& c = *animator->runtimeAnimatorController;
  using Type = AnimatorController::ParameterType;
  // Names are matched exactly, including spaces and capitals: "Attack speed" and "take_weapon"
  // follow different styles. Renaming a parameter in the asset, or changing its type, fails here.
  const std::pair<const char*, Type> wanted[] = {{"Idle", Type::Trigger},        {"throw", Type::Trigger},
                                                 {"finish", Type::Trigger},      {"fail", Type::Trigger},
                                                 {"take_weapon", Type::Trigger}, {"Movement", Type::Int},
                                                 {"Attack speed", Type::Float},  {"Run speed", Type::Float}};
  for (const auto& [name, type] : wanted) {
    SCOPED_TRACE(name);
    auto it = std::find_if(c.parameters.begin(), c.parameters.end(), [&](const auto& p) { return p.name == name; });
    // Stops before the end iterator is dereferenced when a name is missing.
    ASSERT_NE(it, c.parameters.end());
    EXPECT_EQ(it->type, type);
  }
  // Where such a value serves as a state's speed parameter it is a multiplier, so a default of 1
  // leaves the state's own speed unchanged.
  EXPECT_EQ(animator->GetFloat("Attack speed"), 1.0f);
  EXPECT_EQ(animator->GetFloat("Run speed"), 1.0f);
  // FindState gives an index, and 0 is a valid one. The state "Take Weapon" is spelled differently
  // from the trigger "take_weapon".
  EXPECT_GE(c.FindState("Take Weapon"), 0);

  // Running dips the arms on each footfall (a quarter of the way through).
  Transform* armR = root->transform().Find("ArmR");
  ASSERT_NE(armR, nullptr);
  // Copied before the first simulated frame, so it is the template's own pose and does not follow
  // the arm.
  const Vec3 rest = armR->localPosition();
  animator->SetInteger("Movement", 2);
  world.Simulate(0.3f);  // the fade into Run is over
  EXPECT_EQ(animator->CurrentStateName(), "Run");
  // Starts Run again from its beginning, so the 0.15 s below lead to a known point of the stride
  // whatever time the fade took up.
  animator->Play("Run");
  world.Simulate(0.15f);
  // The arm has to drop by more than 0.03 from its rest height; a smaller dip fails even if the
  // direction is right.
  EXPECT_LT(armR->localPosition().y, rest.y - 0.03f);
  animator->SetInteger("Movement", 0);

  // The path is followed child by child from the root, so renaming or moving ArmR, HandR or
  // ShellHolder in the template breaks it.
  Transform* holder = root->transform().Find("ArmR/HandR/ShellHolder");
  ASSERT_NE(holder, nullptr);
  // Gives the hands time to leave Run after Movement went back to 0, so that the distance measured
  // below comes from the throw and not from the running motion.
  world.Simulate(0.5f);
  // The world position is used because the holder is also carried along by the arm and hand above
  // it, which its local position would not show.
  const Vec3 before = holder->position();
  animator->SetTrigger("throw");
  world.Simulate(0.1f);
  EXPECT_GT(glm::distance(holder->position(), before), 0.05f);
  world.Simulate(1.5f);  // the throw ends and the hands settle back
  // A trigger stays set until a transition uses it, so false means the throw was really taken. The
  // state check then shows that Throw ends by itself, with no further parameter set.
  EXPECT_FALSE(animator->GetTrigger("throw"));
  EXPECT_NE(animator->CurrentStateName(), "Throw");
}

}  // namespace
}  // namespace platform
