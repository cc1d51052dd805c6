// Ragdoll body: the balance lift and its quiet spell, the enemy body
// templates standing, falling and pulled up again, the swap to a ragdoll
// copy, re-binding equipment by bone name and the blinking item.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/animation_item.h"
#include "characters/equipmentizer.h"
#include "characters/player.h"
#include "characters/procedural_ragdoll.h"
#include "characters/ragdoll.h"
#include "characters/ragdoll_movement.h"
#include "core/game_components.h"
#include "fighter/follow.h"
#include "platform/assets/template.h"
#include "platform/math/functions.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "tests/characters/log_lines.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

// --- balance --------------------------------------------------------------------

/// A weightless 2 kg hip that the balance watches and lifts by 10 N.
struct Balance {
  // Members end up wired by hand: the hip serves both as the body whose speed is watched and as
  // the single part that gets the lift.
  Balance() {
    SceneObject& o = world.Create("Hip");
    o.AddComponent<BoxCollider>();
    hip = &o.AddComponent<Rigidbody>();
    hip->SetMass(2.0f);
    // With gravity on, the fall would add to the vertical speed and the lift could not be read
    // from it directly.
    hip->SetUseGravity(false);
    balance = &o.AddComponent<ProceduralRagdoll>();
    balance->hip = *hip;
    balance->partsForBalance.push_back({*hip, 10.0f});
  }
  // The world owns the objects, so the two pointers below hold good only as long as this fixture
  // lives.
  platform::testing::World world;
  Rigidbody* hip = nullptr;
  ProceduralRagdoll* balance = nullptr;
};

TEST(ProceduralRagdoll, LiftsItsPartsWhileBalanceIsOn) {
  struct Case {
    const char* name;
    bool balance, destroyed;
    float speed;  ///< m/s upwards after 0.5 s: 10 N on 2 kg
  };
  // 10 N on 2 kg gives 5 m/s², which makes 2.5 m/s after 0.5 s. The last case leaves balance on
  // and sets the other flag too, so that flag must win over balance.
  const Case cases[] = {{"lift on", true, false, 2.5f}, {"lift off", false, false, 0.0f}, {"switched off", true, true, 0.0f}};
  for (const Case& c : cases) {
    Balance b;
    b.balance->balance = c.balance;
    b.balance->destoroyed = c.destroyed;
    b.world.Simulate(0.5f);
    EXPECT_NEAR(b.hip->velocity().y, c.speed, 0.05f) << c.name;
  }
}

// Runs the countdown twice, with and without the wish to stand. The hip is first kept too fast for
// 30 frames and then left calm, and the lift may return only in the first run.
TEST(ProceduralRagdoll, RegainsTheLiftThreeSecondsAfterTheHipCalmsOnlyWhenItTriesToStand) {
  for (const bool tryToStand : {true, false}) {
    Balance b;
    b.balance->tryToStand = tryToStand;
    b.balance->balance = false;
    // Knocked about: the quiet spell keeps starting over.
    for (int i = 0; i < 30; ++i) {
      // Set anew before each frame, so that every frame starts above the threshold whatever the
      // last one did to the speed.
      b.hip->SetVelocity({3, 0, 0});  // 9 m²/s², above the threshold of 4
      b.world.Frame(0.02f);
      // The countdown is put back to 3 s and then loses this frame's 0.02 s, giving 2.98 each
      // time. If it were not restarted, it would be down to 2.4 after 30 frames. Without the wish
      // to stand it does not run at all.
      EXPECT_NEAR(b.balance->resetBalanceTime, tryToStand ? 3.0f - 0.02f : 3.0f, 1e-4f);
    }
    b.hip->SetVelocity({1, 0, 0});  // 1 m²/s²: calm
    // Together with the 0.02 s already counted this makes 2.92 s, just short of the 3 s limit. The
    // 0.2 s that follow take it to 3.12 s and past it.
    b.world.Simulate(2.9f);
    EXPECT_FALSE(b.balance->balance) << tryToStand;
    b.world.Simulate(0.2f);
    EXPECT_EQ(b.balance->balance, tryToStand);
  }
}

// --- the enemy bodies --------------------------------------------------------------

/// A body template on a floor, the game's components registered.
struct BodyOnFloor {
  // The components are registered before the template is loaded and instantiated. A constructor
  // cannot use ASSERT, so a failed load leaves body null and each test has to check it before
  // going on.
  explicit BodyOnFloor(const char* path) {
    RegisterGameComponents();
    SceneObject& floor = world.Create("Floor");
    floor.SetLayer(layers::kFloor);
    // A box 1 m thick centred at −0.5 has its top face at y = 0, so a bone's world height is also
    // its height above the floor.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    auto t = Resources::Load<Template>(path);
    EXPECT_TRUE(t) << path;
    if (t) body = Instantiate(**t, kVec3Zero, QuatIdentity());
  }
  // Needs a body and a path that exists from the body's root down, because the result of the
  // search is dereferenced at once.
  Transform& Part(const char* path) const { return *body->transform().Find(path); }
  float HeadHeight() const { return Part("Pelvis/Rig/Spine/Head").position().y; }
  /// Frees every part's rotation and turns the lift off, as a knock-down does.
  void KnockDown(const Vec3& push) {
    for (Rigidbody* r : body->GetComponentsInChildren<Rigidbody>()) {
      r->SetConstraints(kConstraintsNone);
      r->SetDrag(0.2f);
    }
    // The lift has to go as well, or it would go on pulling the body upright against the push.
    body->GetComponent<ProceduralRagdoll>()->balance = false;
    // The push is a change of speed in m/s and does not depend on the spine's mass, so one value
    // serves both body sizes.
    Part("Pelvis/Rig/Spine").sceneObject().GetComponent<Rigidbody>()->AddForce(push, ForceMode::VelocityChange);
  }

  platform::testing::World world;
  SceneObject* body = nullptr;
};

struct BodyCase {
  const char* path;
  float standingHead;  ///< head bone height standing, metres
};
// The standing height is also the yardstick for getting up: 80 % of it is about 1.19 m for the
// first body and 1.40 m for the second.
const BodyCase kBodies[] = {{"Characters/Ragdoll/EnemyBody", 1.49f}, {"Characters/Ragdoll/EnemyBodyBig", 1.75f}};

TEST(EnemyBody, PartsSitOnTheirLayersWithJointsAndTheComponentsFindTheirBones) {
  for (const BodyCase& c : kBodies) {
    BodyOnFloor w(c.path);
    ASSERT_TRUE(w.body) << c.path;
    const std::vector<Rigidbody*> parts = w.body->GetComponentsInChildren<Rigidbody>();
    EXPECT_EQ(parts.size(), 11u) << c.path;
    for (Rigidbody* part : parts) {
      const std::string& name = part->sceneObject().name();
      const int layer = part->sceneObject().layer();
      // The head is tested first, then the two trunk parts; whatever name is left counts as a
      // limb, so a renamed trunk part would be expected on the limb layer.
      const int expected = name == "Head"                      ? layers::kEnemyHead
                           : name == "Pelvis" || name == "Spine" ? layers::kEnemyBody
                                                                 : layers::kEnemyLimb;
      EXPECT_EQ(layer, expected) << c.path << " " << name;
      // The pelvis is exempt from the joint check; the other parts must each carry a joint.
      if (name != "Pelvis") {
        EXPECT_TRUE(part->GetComponent<Joint>()) << c.path << " " << name;
      }
    }
    const RagdollMovement& move = *w.body->GetComponent<RagdollMovement>();
    // Walks over pointers to the references to avoid copying them. An unset bone fails the first
    // half of the check below and is not dereferenced.
    for (const Ref<Transform>* bone : {&move.head, &move.middleSpine, &move.hips, &move.activeArm, &move.activeForeArm,
                                       &move.secondArm, &move.secondForeArm, &move.leftUpLeg, &move.leftLeg,
                                       &move.rightUpLeg, &move.rightLeg})
      EXPECT_TRUE(*bone && (*bone)->GetComponent<Rigidbody>()) << c.path;
    const ProceduralRagdoll& balance = *w.body->GetComponent<ProceduralRagdoll>();
    EXPECT_GE(balance.partsForBalance.size(), 2u) << c.path;
    for (const ProceduralRagdoll::BodyPart& p : balance.partsForBalance) EXPECT_TRUE(p.rg) << c.path;
    // The balance must watch the pelvis itself, since it is that body's speed that decides when
    // the lift returns.
    EXPECT_EQ(balance.hip.Get(), w.Part("Pelvis").sceneObject().GetComponent<Rigidbody>()) << c.path;
  }
}

// One body goes through three stages in the same world, each starting from where the last one
// ended, so a failure early on can bring down the later checks too.
TEST(EnemyBody, StandsFallsAndIsPulledUpAgainByItsLift) {
  for (const BodyCase& c : kBodies) {
    BodyOnFloor w(c.path);
    ASSERT_TRUE(w.body) << c.path;
    w.world.Simulate(1.0f);
    EXPECT_NEAR(w.HeadHeight(), c.standingHead, 0.08f) << c.path << " standing";
    const Vec3 pelvis = w.Part("Pelvis").position();
    // Adds up the sideways drift on both axes: less than 5 cm in all after one second of standing.
    EXPECT_LT(std::abs(pelvis.x) + std::abs(pelvis.z), 0.05f) << c.path << " stands still";

    w.KnockDown({0, 0, -4});
    w.world.Simulate(3.0f);
    EXPECT_LT(w.HeadHeight(), 0.7f) << c.path << " lying";

    // Only the lift is switched back on here. The test does not restore the constraints and drag
    // changed by the knock-down.
    w.body->GetComponent<ProceduralRagdoll>()->balance = true;
    w.world.Simulate(4.0f);
    const Vec3 head = w.Part("Pelvis/Rig/Spine/Head").position();
    const Vec3 hip = w.Part("Pelvis").position();
    EXPECT_GT(head.y, 0.8f * c.standingHead) << c.path << " pulled up";
    // Height alone would also pass for a body hoisted up bent over, so the head must be at least
    // 35 cm above the hips as well.
    EXPECT_GT(head.y - hip.y, 0.35f) << c.path << " head over the hips";
  }
}

// --- the swap to a ragdoll copy ----------------------------------------------------

/// Ragdoll with a following camera, as the game's interface offers it.
class FollowedRagdoll : public Ragdoll {
 public:
  Ref<Follow> camera;

 protected:
  // Hands the base class the camera set by the test, so that the switch of its target can be
  // checked.
  Follow* FollowingCamera() override { return camera.Get(); }
};

// Bones are paired by their order in the two hierarchies, and the ball hand has no partner in the
// copy. If it were counted, the copy's Hand would take the ball hand's pose and its Leg that of
// the Hand.
TEST(Ragdoll, EnableRagdollCopiesThePoseByOrderWithoutTheBallHand) {
  platform::testing::World world;
  SceneObject& root = world.Create("Character");
  // The animated character: Hip, Spine, BallHand (any case), Hand, Leg.
  SceneObject& character = world.Create("Graphic", &root.transform());
  Transform& hip = world.Create("Hip", &character.transform()).transform();
  Transform& spine = world.Create("Spine", &hip).transform();
  Transform& ball = world.Create("bALLhAND", &spine).transform();
  Transform& hand = world.Create("Hand", &ball).transform();
  Transform& leg = world.Create("Leg", &hip).transform();
  // World poses are set from the parent down, because moving or turning a bone carries its
  // children along.
  hip.SetPosition({1, 1, 0});
  spine.SetPosition({1, 1.5f, 0.2f});
  spine.SetRotation(QuatFromEuler({10, 20, 30}));
  hand.SetPosition({1.4f, 1.3f, 0.5f});
  leg.SetPosition({1.1f, 0.5f, 0});
  leg.SetRotation(QuatFromEuler({-15, 0, 0}));
  // The ragdoll copy, inactive: Hip, Spine, Hand, Leg.
  SceneObject& copy = world.Create("RagdollCopy", &root.transform());
  Transform& rHip = world.Create("Hip", &copy.transform()).transform();
  Transform& rSpine = world.Create("Spine", &rHip).transform();
  Transform& rHand = world.Create("Hand", &rSpine).transform();
  Transform& rLeg = world.Create("Leg", &rHip).transform();
  rHip.sceneObject().AddComponent<BoxCollider>();
  Rigidbody& rHipBody = rHip.sceneObject().AddComponent<Rigidbody>();
  // Starts hidden, so the check that it is active at the end shows that the swap turned it on.
  copy.SetActive(false);

  SceneObject& playerObject = world.Create("Player");
  playerObject.AddComponent<BoxCollider>();
  Player& player = playerObject.AddComponent<Player>();
  player.rg = playerObject.AddComponent<Rigidbody>();
  Follow& camera = world.Create("Camera").AddComponent<Follow>();

  FollowedRagdoll& ragdoll = root.AddComponent<FollowedRagdoll>();
  ragdoll.character = character.transform();
  ragdoll.ragdoll = copy.transform();
  ragdoll.originalHip = hip;
  ragdoll.ragdollHip = rHipBody;
  ragdoll.camera = camera;
  ragdoll.EnableRagdoll(player);

  // The ball hand is left out, as it has nothing to be compared with.
  const std::pair<Transform*, Transform*> pairs[] = {{&hip, &rHip}, {&spine, &rSpine}, {&hand, &rHand}, {&leg, &rLeg}};
  for (const auto& [from, to] : pairs) {
    EXPECT_LT(glm::length(to->position() - from->position()), 1e-5f) << to->sceneObject().name();
    EXPECT_LT(Angle(to->rotation(), from->rotation()), 1e-3f) << to->sceneObject().name();
  }
  // The copy has been taken out from under the character's root and stands on its own in the
  // scene.
  EXPECT_EQ(copy.transform().parent(), nullptr);
  EXPECT_FALSE(character.activeSelf());
  EXPECT_TRUE(copy.activeSelf());
  EXPECT_TRUE(player.rg->isKinematic());
  // The camera must move over to the copy's hip, because the character it belonged to is now
  // hidden.
  EXPECT_EQ(camera.target.Get(), &rHip);
}

// Tries the epic throw, an extra push without it, and neither. The last two pin down that nothing
// but the given push reaches the hip.
TEST(Ragdoll, EpicRagdollThrowsTheHipForwardAndUp) {
  struct Case {
    const char* name;
    bool epic;
    std::optional<Vec3> extra;
  };
  const Case cases[] = {{"epic", true, std::nullopt}, {"extra only", false, Vec3(0, 0, -3)}, {"plain", false, std::nullopt}};
  for (const Case& c : cases) {
    platform::testing::World world;
    SceneObject& root = world.Create("Character");
    SceneObject& character = world.Create("Graphic", &root.transform());
    Transform& hip = world.Create("Hip", &character.transform()).transform();
    SceneObject& copy = world.Create("RagdollCopy", &root.transform());
    SceneObject& rHip = world.Create("Hip", &copy.transform());
    rHip.AddComponent<BoxCollider>();
    Rigidbody& body = rHip.AddComponent<Rigidbody>();
    // Without this, one frame of falling would show up in the speeds compared below.
    body.SetUseGravity(false);
    copy.SetActive(false);
    hip.SetPosition({0, 1, 0});
    Player& player = world.Create("Player").AddComponent<Player>();
    Ragdoll& ragdoll = root.AddComponent<Ragdoll>();
    ragdoll.character = character.transform();
    ragdoll.ragdoll = copy.transform();
    ragdoll.originalHip = hip;
    ragdoll.ragdollHip = body;
    ragdoll.EpicRagdoll(player, c.epic, c.extra);
    // The throw is read after one physics step, once the forces have turned into speed.
    world.Frame(0.02f);
    const Vec3 v = body.velocity();
    if (c.epic) {
      // From 1 m behind and 0.5 m below, lowered by 1: (0, 1.5, 1) scaled.
      EXPECT_GT(v.z, 5.0f) << c.name;
      EXPECT_GT(v.y, 5.0f) << c.name;
    } else {
      // The extra push is compared with the speed directly, so (0, 0, −3) must give 3 m/s along
      // −z; no push at all must leave the hip at rest.
      EXPECT_LT(glm::length(v - c.extra.value_or(kVec3Zero)), 1e-3f) << c.name;
    }
  }
}

// Both renderers start on one shared material, so the tint has to reach each of them without being
// written into that material.
TEST(Ragdoll, ColorPlayerTintsTheCharacterAndTheCopy) {
  platform::testing::World world;
  SceneObject& root = world.Create("Character");
  auto material = std::make_shared<Material>("Standard");
  SkinnedMeshRenderer& graphic = world.Create("Graphic", &root.transform()).AddComponent<SkinnedMeshRenderer>();
  graphic.SetSharedMaterial(material);
  SceneObject& copy = world.Create("RagdollCopy", &root.transform());
  SkinnedMeshRenderer& copyMesh = world.Create("Mesh", &copy.transform()).AddComponent<SkinnedMeshRenderer>();
  copyMesh.SetSharedMaterial(material);
  // The copy is hidden when the colour is set, so the tint must also find renderers under an
  // inactive object.
  copy.SetActive(false);
  Ragdoll& ragdoll = root.AddComponent<Ragdoll>();
  ragdoll.graphicRender = graphic;
  ragdoll.ragdoll = copy.transform();
  const Color red(1, 0, 0, 1);
  ragdoll.ColorPlayer(red);
  EXPECT_EQ(graphic.sharedMaterial()->GetColor("_Color"), red);
  EXPECT_EQ(copyMesh.sharedMaterial()->GetColor("_Color"), red);
  EXPECT_NE(material->GetColor("_Color"), red);  // the shared material keeps its colour
}

// --- equipment ---------------------------------------------------------------------

TEST(Equipmentizer, BindsBonesByNameUntilTheFirstMissingOne) {
  struct Case {
    const char* name;
    std::vector<const char*> target;  ///< the target skeleton's bone names
    int bound;                        ///< leading bones bound
    const char* logged;               ///< the bone named in the log, or null
  };
  // In "no head" the target does have a Hand, yet only Hips and Spine are bound, as Head comes
  // before it. In "no hips" the very first bone fails and nothing is bound.
  const Case cases[] = {
      {"all there", {"Hips", "Spine", "Head", "Hand"}, 4, nullptr},
      {"no head", {"Hips", "Spine", "Hand"}, 2, "Head"},
      {"no hips", {"Spine", "Head", "Hand"}, 0, "Hips"},
      {"names twice", {"Hips", "Spine", "Head", "Hand", "Spine"}, 4, nullptr},
  };
  for (const Case& c : cases) {
    platform::testing::World world;
    LogLines log;
    SkinnedMeshRenderer& target = world.Create("Target").AddComponent<SkinnedMeshRenderer>();
    for (const char* n : c.target) target.bones.push_back(world.Create(n).transform());
    SceneObject& item = world.Create("Jacket");
    SkinnedMeshRenderer& own = item.AddComponent<SkinnedMeshRenderer>();
    // These are separate objects with the same names as the target's, so comparing pointers tells
    // a bound bone from an old one.
    for (const char* n : {"Hips", "Spine", "Head", "Hand"}) own.bones.push_back(world.Create(n).transform());
    Equipmentizer& equip = item.AddComponent<Equipmentizer>();
    equip.Equip(target);
    ASSERT_EQ(own.bones.size(), 4u) << c.name;
    for (int i = 0; i < 4; ++i) {
      if (i >= c.bound) {
        // From the missing bone onwards the entries are empty rather than still pointing at the
        // item's old bones, while the list keeps its length of four.
        EXPECT_FALSE(own.bones[i]) << c.name << " bone " << i;
        continue;
      }
      ASSERT_TRUE(own.bones[i]) << c.name << " bone " << i;
      // The target's own bone (the last of a repeated name).
      const std::string name = own.bones[i]->sceneObject().name();
      Transform* expected = nullptr;
      // There is no break, so a later match replaces an earlier one: in "names twice" the Spine at
      // index 4 wins over that at index 1.
      for (const Ref<Transform>& t : target.bones)
        if (t->sceneObject().name() == name) expected = t.Get();
      EXPECT_EQ(own.bones[i].Get(), expected) << c.name << " bone " << i;
    }
    // One message at most, because the binding ends with the first missing bone.
    EXPECT_EQ(log.Count("Unable to map bone"), c.logged ? 1 : 0) << c.name;
    if (c.logged) {
      const std::string line = std::string("Unable to map bone \"") + c.logged + "\" to target skeleton.";
      EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), line), log.lines.end()) << c.name;
    }
  }
}

// --- the blinking item ---------------------------------------------------------------

/// An item on a renderer of its own colour, blinking to white.
struct Blinking {
  explicit Blinking(const Color& own) : material(std::make_shared<Material>("Standard")) {
    material->SetColor(own);
    SceneObject& o = world.Create("Item");
    renderer = &o.AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    o.SetActive(false);  // created once its renderer is set
    item = &o.AddComponent<AnimationItem>();
    item->meshRenderer = *renderer;
    item->endColor = Color(1, 1, 1, 1);
    // Comes after the renderer and end colour are set, since the item takes its start colour from
    // the renderer when it comes to life.
    o.SetActive(true);
  }
  // Reads the material the renderer shows now, which can differ from the one handed to it at the
  // start; that one stays reachable through the material member.
  Color colour() const { return renderer->sharedMaterial()->color(); }

  platform::testing::World world;
  std::shared_ptr<Material> material;
  MeshRenderer* renderer = nullptr;
  AnimationItem* item = nullptr;
};

// Red runs from 0 in blue to 1 in white, so it measures the progress of the blink. One way takes
// 0.5 s: 0.5 at 0.25 s, 1 at 0.5 s and back to 0 at 1 s.
TEST(AnimationItem, BlinksUntilStoppedThenShowsItsOwnColourAndStaysStill) {
  Blinking b(Color(0, 0, 1, 1));
  EXPECT_EQ(b.item->startColor, Color(0, 0, 1, 1));
  b.world.Simulate(0.25f + 1.0f / 60.0f);  // the first frame only starts it
  EXPECT_NEAR(b.colour().r, 0.5f, 0.05f);
  b.world.Simulate(0.25f);
  EXPECT_NEAR(b.colour().r, 1.0f, 0.05f);
  b.world.Simulate(0.5f);
  EXPECT_NEAR(b.colour().r, 0.0f, 0.05f);
  // Leads into the middle of the next blink, so that stopping has a colour to undo.
  b.world.Simulate(0.2f);
  b.item->StopColorAnimation();
  EXPECT_EQ(b.colour(), Color(0, 0, 1, 1));
  // Longer than one way of the blink, so a blink still running would have changed the colour by
  // now.
  b.world.Simulate(0.6f);
  EXPECT_EQ(b.colour(), Color(0, 0, 1, 1));
  EXPECT_EQ(b.material->color(), Color(0, 0, 1, 1));  // the shared material was never touched
}

// Unlike an explicit stop, disabling does not bring back the start colour; the item keeps whatever
// shade it had reached.
TEST(AnimationItem, DisablingStopsTheBlinkWhereItIs) {
  Blinking b(Color(0, 0, 0, 1));
  b.world.Simulate(0.3f);
  b.item->SetEnabled(false);
  const Color held = b.colour();
  // Proves that the blink was well under way; otherwise an item that had not begun to blink would
  // pass the check below.
  EXPECT_GT(held.r, 0.2f);
  b.world.Simulate(0.5f);
  EXPECT_EQ(b.colour(), held);
}

}  // namespace
