// Ragdoll locomotion: the gait's limits and phase flips, the arms and spine,
// the attack, the rate factor of the physics step, the T-pose's hold on
// walking and the shake tweens' end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/ragdoll_movement.h"
#include "core/user.h"
#include "platform/analytics/analytics.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "tests/core/game_world.h"
#include "tests/characters/log_lines.h"
#include "tests/support/world.h"

namespace {

using namespace platform;
using game_testing::TempDataDir;

/// A running stage and a skeleton of plain transforms (no physics), in the
/// axes of the enemy body: thighs turned half round, shins turned back, the
/// other arm turned a quarter. Thighs and weapon arm rest near 0° or 360°,
/// where an angle read back could wrap.
struct Skeleton {
  explicit Skeleton(float step = 0.02f, RagdollMovement::ActiveHand hand = RagdollMovement::ActiveHand::Right) {
    Prefs::Open(dir.path());
    Analytics::SetDataDir(dir.path());
    user = &world.Create("User").AddComponent<User>();
    // After the User: a game scene starts at the normal step.
    Time::SetFixedDeltaTime(step);
    user->gameIsRunning = true;
    SceneObject& root = world.Create("Body");
    auto bone = [&](const char* name, Transform& parent, const Vec3& euler) -> Transform& {
      Transform& t = world.Create(name, &parent).transform();
      t.SetLocalEulerAngles(euler);
      return t;
    };
    Transform& pelvis = bone("Pelvis", root.transform(), {0, 0, 0});
    Transform& spine = bone("Spine", pelvis, {0, 0, 0});
    Transform& head = bone("Head", spine, {0, 0, 0});
    Transform& armR = bone("ArmR", spine, {-0.0001f, 0, 0});
    Transform& foreR = bone("ForeArmR", armR, {-80, 0, 0});
    Transform& armL = bone("ArmL", spine, {0, 90, 0});
    Transform& foreL = bone("ForeArmL", armL, {15, 90, 0});
    Transform& thighR = bone("ThighR", pelvis, {0.0001f, 180, 0});
    Transform& shinR = bone("ShinR", thighR, {0, 180, 0});
    Transform& thighL = bone("ThighL", pelvis, {-0.0001f, 180, 0});
    Transform& shinL = bone("ShinL", thighL, {0, 180, 0});
    // Set before the component is created: it reads the start angles then.
    SceneObject& holder = world.Create("Movement", &root.transform());
    holder.SetActive(false);
    move = &holder.AddComponent<RagdollMovement>();
    move->activeHand = hand;
    move->head = head;
    move->middleSpine = spine;
    move->hips = pelvis;
    const bool right = hand == RagdollMovement::ActiveHand::Right;
    move->activeArm = right ? armR : armL;
    move->activeForeArm = right ? foreR : foreL;
    move->secondArm = right ? armL : armR;
    move->secondForeArm = right ? foreL : foreR;
    move->rightUpLeg = thighR;
    move->rightLeg = shinR;
    move->leftUpLeg = thighL;
    move->leftLeg = shinL;
    holder.SetActive(true);
  }
  ~Skeleton() { Time::SetFixedDeltaTime(0.02f); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(Time::fixedDeltaTime());
  }
  static float X(const Ref<Transform>& t) { return t->localEulerAngles().x; }

  TempDataDir dir;
  platform::testing::World world;
  User* user = nullptr;
  RagdollMovement* move = nullptr;
};

TEST(RagdollMovement, GaitSwingsTheThighsBetweenTheirLimitsAndFlipsThePhaseAtTheTop) {
  struct Case {
    const char* name;
    bool invert;
    float lowerMin, lowerMax;  ///< the forward shin's range of x angles over the walk
  };
  // Δ = 1.6° a step; each test lets a value pass its limit by less than Δ.
  const Case cases[] = {{"shins bend up", true, 0.0f - 1.6f, 15.0f + 1.6f},
                        {"shins bend down", false, -15.0f - 1.6f, 0.0f + 1.6f}};
  for (const Case& c : cases) {
    Skeleton s;
    s.move->legParts.isInvertAxis = c.invert;
    s.move->SetMovementState(true);
    const RagdollMovement::LegParts& l = s.move->legParts;
    float upMin = 1e9f, upMax = -1e9f, lowMin = 1e9f, lowMax = -1e9f;
    std::vector<int> flips;
    bool phase = s.move->rightStep;
    for (int step = 1; step <= 400; ++step) {
      s.Steps(1);
      upMin = std::min(upMin, l.upRightRotate.x);
      upMax = std::max(upMax, l.upRightRotate.x);
      lowMin = std::min(lowMin, l.lowerRightRotate.x);
      lowMax = std::max(lowMax, l.lowerRightRotate.x);
      if (s.move->rightStep != phase) {
        flips.push_back(step);
        phase = s.move->rightStep;
        // A phase ends when the forward thigh has reached its upper limit.
        const float top = phase ? l.upLeftRotate.x - s.move->upLStart.x : l.upRightRotate.x - s.move->upRStart.x;
        EXPECT_GE(top, 30.0f) << c.name << " step " << step;
        EXPECT_LT(top, 30.0f + 1.6f + 1e-3f) << c.name;
      }
      // What the component holds is what the bones show (the thighs in
      // their half-turned axes read the same x).
      EXPECT_NEAR(s.move->rightUpLeg->localEulerAngles().x, std::fmod(l.upRightRotate.x + 360.0f, 360.0f), 1e-2f);
    }
    // The backward thigh stops at −35 at the latest; the forward one's flip
    // comes first, so both swing about as far back as forward.
    EXPECT_GE(upMin, -35.0f - 1.6f) << c.name;
    EXPECT_LE(upMin, -30.0f) << c.name;
    EXPECT_NEAR(upMax, 30.0f, 1.6f) << c.name;
    EXPECT_GE(lowMin, c.lowerMin - 1e-3f) << c.name;
    EXPECT_LE(lowMax, c.lowerMax + 1e-3f) << c.name;
    EXPECT_GT(lowMax - lowMin, 12.0f) << c.name;  // the shin does bend
    // First flip: 0 → 30.4 in 19 steps; then each thigh runs −30.4 → 30.4.
    ASSERT_GE(flips.size(), 4u) << c.name;
    EXPECT_EQ(flips[0], 19) << c.name;
    for (std::size_t i = 1; i < flips.size(); ++i) EXPECT_EQ(flips[i] - flips[i - 1], 38) << c.name;
  }
}

TEST(RagdollMovement, ArmsAndSpineCounterSwingWithThePhase) {
  Skeleton s;
  const RagdollMovement::HandParts& h = s.move->handParts;
  const Vec3 bat0 = h.batHandRotate, empty0 = h.emptyHandRotate, empty20 = h.emptyHandRotate2;
  const float spine0 = s.move->spineRotate.y;
  s.move->SetMovementState(true);
  s.Steps(10);  // all in the first (right-step) phase
  ASSERT_TRUE(s.move->rightStep);
  const Vec3 swing = h.batHandRotate - bat0;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(swing[i], 10 * 0.4f, 1e-3f);
  EXPECT_NEAR(h.emptyHandRotate.z - empty0.z, 10 * -0.35f, 1e-3f);
  EXPECT_NEAR(h.emptyHandRotate2.x - empty20.x, 10 * 0.5f, 1e-3f);
  EXPECT_NEAR(s.move->spineRotate.y - spine0, 10 * 0.2f, 1e-3f);
  s.Steps(30);  // the legs flip the phase in step 19, before the arms move
  ASSERT_FALSE(s.move->rightStep);
  EXPECT_NEAR(h.batHandRotate.x - bat0.x, (18 - 22) * 0.4f, 1e-3f);
  EXPECT_NEAR(s.move->spineRotate.y - spine0, (18 - 22) * 0.2f, 1e-3f);
}

TEST(RagdollMovement, RateFactorFollowsThePhysicsStep) {
  struct Case {
    const char* name;
    float step, simulationSpeed;
    RagdollMovement::ActiveHand hand;
    float k;
  };
  const Case cases[] = {
      {"usual step", 0.02f, 1.0f, RagdollMovement::ActiveHand::Right, 1.0f},
      {"slow motion halves the step", 0.01f, 1.0f, RagdollMovement::ActiveHand::Right, 0.5f},
      {"half simulation speed", 0.02f, 0.5f, RagdollMovement::ActiveHand::Right, 0.5f},
      {"long step", 0.04f, 1.0f, RagdollMovement::ActiveHand::Right, 2.0f},
      {"stopped", 0.02f, 0.0f, RagdollMovement::ActiveHand::Right, 0.0f},
      {"left hand in slow motion", 0.01f, 1.0f, RagdollMovement::ActiveHand::Left, 0.5f},
  };
  for (const Case& c : cases) {
    Skeleton s(c.step, c.hand);
    s.move->simulationSpeed = c.simulationSpeed;
    EXPECT_FLOAT_EQ(s.move->RateFactor(), c.k) << c.name;
    const RagdollMovement::LegParts& l = s.move->legParts;
    const float thigh0 = l.upRightRotate.x, spine0 = s.move->spineRotate.y;
    const Vec3 bat0 = s.move->handParts.batHandRotate;
    s.move->SetMovementState(true);
    s.Steps(4);
    EXPECT_NEAR(l.upRightRotate.x - thigh0, 4 * 1.6f * c.k, 1e-3f) << c.name;
    EXPECT_NEAR(s.move->spineRotate.y - spine0, 4 * 0.2f * c.k, 1e-3f) << c.name;
    // The left-handed weapon forearm moves 0.4° a step whatever the step.
    const float bat = c.hand == RagdollMovement::ActiveHand::Left ? -4 * 0.4f : 4 * 0.4f * c.k;
    EXPECT_NEAR(s.move->handParts.batHandRotate.x - bat0.x, bat, 1e-3f) << c.name;
  }
}

TEST(RagdollMovement, AttackWindsUpStrikesAndHoldsUntilReset) {
  struct Case {
    const char* name;
    RagdollMovement::ActiveHand hand;
    float ySign;       ///< direction the weapon arm's y angle takes in the wind-up
    float strikeTwist;  ///< spine twist per strike step
  };
  const Case cases[] = {{"right", RagdollMovement::ActiveHand::Right, -1.0f, -1.5f},
                        {"left", RagdollMovement::ActiveHand::Left, 1.0f, 0.5f}};
  for (const Case& c : cases) {
    Skeleton s(0.02f, c.hand);
    RagdollMovement& m = *s.move;
    const Vec3 start = m.handParts.attackHandRotate;
    const float spine0 = m.spineRotate.y;
    // 2.4° a step, so no limit is met exactly.
    m.speedAttack = 2.4f;
    m.isAttack = true;
    // Wind-up while x >= start − 55: 23 steps, to −55.2.
    s.Steps(23);
    EXPECT_NEAR(m.handParts.attackHandRotate.x - start.x, -55.2f, 1e-3f) << c.name;
    EXPECT_NEAR(m.handParts.attackHandRotate.y - start.y, c.ySign * 55.2f, 1e-3f) << c.name;
    EXPECT_NEAR(m.spineRotate.y - spine0, -c.ySign * 23 * 0.5f, 1e-3f) << c.name;
    EXPECT_FALSE(m.handParts.isBack) << c.name;
    // Strike at 7.2° a step while x <= start + 25: 12 steps, to +31.2.
    s.Steps(12);
    EXPECT_TRUE(m.handParts.isBack) << c.name;
    EXPECT_NEAR(m.handParts.attackHandRotate.x - start.x, 31.2f, 1e-3f) << c.name;
    EXPECT_NEAR(m.handParts.attackHandRotate.y - start.y, c.ySign * (55.2f - 12 * 7.2f), 1e-3f) << c.name;
    EXPECT_NEAR(m.spineRotate.y - spine0, -c.ySign * 23 * 0.5f + 12 * c.strikeTwist, 1e-3f) << c.name;
    const Vec3 held = m.handParts.attackHandRotate;
    s.Steps(20);
    EXPECT_EQ(m.handParts.attackHandRotate, held) << c.name;
    EXPECT_NEAR(std::fmod(Skeleton::X(m.activeArm) - held.x + 720.0f, 360.0f), 0.0f, 1e-2f) << c.name;
    m.ResetAttackHand();
    EXPECT_EQ(m.handParts.attackHandRotate, start) << c.name;
    EXPECT_FALSE(m.handParts.isBack) << c.name;
    s.Steps(1);
    EXPECT_NEAR(m.handParts.attackHandRotate.x - start.x, -2.4f, 1e-3f) << c.name;  // a fresh wind-up
  }
}

TEST(RagdollMovement, AttackAndWalkInOneStepLeaveTheSpineToTheWalk) {
  Skeleton s;
  const float spine0 = s.move->spineRotate.y;
  s.move->isAttack = true;
  s.move->SetMovementState(true);
  s.Steps(1);
  EXPECT_NEAR(s.move->spineRotate.y - spine0, 0.5f + 0.2f, 1e-4f);
  EXPECT_NEAR(s.move->middleSpine->localEulerAngles().y, std::fmod(spine0 + 0.7f, 360.0f), 1e-3f);
}

TEST(RagdollMovement, NothingMovesWhileNoStageRuns) {
  Skeleton s;
  s.user->gameIsRunning = false;
  s.move->SetMovementState(true);
  s.move->isAttack = true;
  const Vec3 thigh = s.move->rightUpLeg->localEulerAngles(), arm = s.move->activeArm->localEulerAngles();
  s.Steps(20);
  EXPECT_EQ(s.move->rightUpLeg->localEulerAngles(), thigh);
  EXPECT_EQ(s.move->activeArm->localEulerAngles(), arm);
  EXPECT_TRUE(s.move->rightStep);
}

TEST(RagdollMovement, AnglesReadAgainStayInTheTurnOfTheStartAngles) {
  Skeleton s;
  // The thigh rests a hair below 0°: read on its own it is 359.9999°.
  s.move->rightUpLeg->SetLocalEulerAngles({-0.0001f, 180, 0});
  s.move->activeArm->SetLocalEulerAngles({0.0001f, 0, 0});
  ASSERT_GT(s.move->rightUpLeg->localEulerAngles().x, 359.0f);
  s.move->SaveCurrentRotation();
  EXPECT_NEAR(s.move->legParts.upRightRotate.x, s.move->upRStart.x, 1e-3f);
  EXPECT_NEAR(s.move->handParts.attackHandRotate.x, s.move->hAttackStart.x, 1e-3f);
  s.move->SetMovementState(true);
  s.move->isAttack = true;
  s.Steps(18);
  EXPECT_TRUE(s.move->rightStep);  // the first phase ends on time, not at once
  s.Steps(1);
  EXPECT_FALSE(s.move->rightStep);
  EXPECT_FALSE(s.move->handParts.isBack);  // still winding up, 47.5° of 55
}

TEST(RagdollMovement, TPoseRefusesWalkingChangesUntilReset) {
  for (const bool walking : {false, true}) {
    Skeleton s;
    LogLines log;
    s.move->SetMovementState(walking);
    s.move->SetTPose(0.15f);
    s.move->SetMovementState(!walking);
    EXPECT_EQ(s.move->MovementState(), walking);
    EXPECT_EQ(log.Count("Character isTPose ! Dont change isMovement."), 1);
    // While it holds nothing walks, whatever the flag says.
    const float thigh = s.move->legParts.upRightRotate.x;
    s.Steps(15);
    EXPECT_EQ(s.move->legParts.upRightRotate.x, thigh);
    // The legs spread (thighs' z out to ∓21 in their half-turned axes).
    EXPECT_NEAR(s.move->rightUpLeg->localEulerAngles().z, 21.0f, 0.5f);
    EXPECT_NEAR(s.move->leftUpLeg->localEulerAngles().z, 360.0f - 21.0f, 0.5f);
    s.move->ResetPose();
    s.move->SetMovementState(!walking);
    EXPECT_EQ(s.move->MovementState(), !walking);
    EXPECT_EQ(log.Count("isTPose"), 1);
  }
}

TEST(RagdollMovement, ShakeTweensEndOnTweensKillAndWhenTheComponentGoes) {
  for (const bool destroy : {false, true}) {
    Skeleton s;
    RagdollMovement& m = *s.move;
    const std::vector<Ref<Transform>> shaken = {m.leftUpLeg, m.rightUpLeg, m.activeArm, m.secondArm, m.head};
    m.ShakeParts(0.1f, 3.0f);
    s.world.Simulate(0.35f);
    for (const Ref<Transform>& bone : shaken) EXPECT_TRUE(Tweens::IsTweening(bone->Id()));
    if (destroy) {
      DestroyNow(&m);
    } else {
      m.TweensKill();
    }
    for (const Ref<Transform>& bone : shaken) EXPECT_FALSE(Tweens::IsTweening(bone->Id())) << bone->sceneObject().name();
    std::vector<Quat> still;
    for (const Ref<Transform>& bone : shaken) still.push_back(bone->localRotation());
    s.world.Simulate(0.5f);
    for (std::size_t i = 0; i < shaken.size(); ++i)
      EXPECT_EQ(shaken[i]->localRotation(), still[i]) << shaken[i]->sceneObject().name();
  }
}

TEST(RagdollMovement, ShakeSwingsEachBoneBackAndForthAboutItsAngle) {
  Skeleton s;
  RagdollMovement& m = *s.move;
  const float head0 = m.head->localEulerAngles().z;
  float lo = 1e9f, hi = -1e9f;
  m.ShakeParts(0.1f, 3.0f);
  for (int i = 0; i < 60; ++i) {
    s.world.Frame(1.0f / 60.0f);
    float z = m.head->localEulerAngles().z;
    if (z > 180.0f) z -= 360.0f;
    lo = std::min(lo, z - head0);
    hi = std::max(hi, z - head0);
  }
  EXPECT_NEAR(lo, -9.0f, 0.5f);  // the head swings 3 × force
  EXPECT_NEAR(hi, 0.0f, 0.5f);
  m.TweensKill();
}

TEST(RagdollMovement, ShakeNeedsEveryShakenBone) {
  Skeleton s;
  s.move->secondArm = Ref<Transform>();
  s.move->ShakeParts(0.1f, 3.0f);
  EXPECT_FALSE(Tweens::IsTweening(s.move->head->Id()));
  EXPECT_FALSE(Tweens::IsTweening(s.move->leftUpLeg->Id()));
}

}  // namespace
