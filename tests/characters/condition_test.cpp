// Status conditions on real enemies, started by the booster projectiles'
// hits: how each one looks, how long it lasts and how it ends; which repeat
// hits are refused; and that none acts on an enemy destroyed meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "characters/condition.h"
#include "characters/enemy.h"
#include "fighter/booster_shell.h"
#include "fighter/shell.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "stages/level.h"
#include "tests/stages/stage_fixture.h"

namespace {

using namespace platform;
using namespace stage_testing;

constexpr const char* kTorso = "Body/Pelvis/Rig/Spine";
constexpr const char* kHead = "Body/Pelvis/Rig/Spine/Head";

/// One Classic enemy "A" on a ground box, held by an enemy stop; the
/// Fighter parked far away.
struct ConditionStage {
  ConditionStage() : stage(ParkedFighter()) {
    Settings& t = stage.tuning();
    t.hitMask = LayerMask::Of(layers::kEnemyBody) | LayerMask::Of(layers::kEnemyHead) | LayerMask::Of(layers::kEnemyLimb);
    t.dynamiteForce = 14.0f;
    t.dynamiteRadius = 5.0f;
    t.rangeCheckGround = 2.5f;
    t.groundMask = LayerMask::Of(layers::kFloor);
    json ground = {{"name", "Ground"},
                   {"layer", layers::kFloor},
                   {"components", {{{"type", "BoxCollider"}, {"center", {0, -0.5, 0}}, {"size", {30, 1, 30}}}}}};
    json enemy = {{"name", "A"}, {"template", "Characters/Enemy_Classic"},
                  {"transform", {{"localPosition", {0, 0, 4}}, {"localRotation", {0, 180, 0}}}}};
    stage.Load(StageNode({WaypointNode("Stop", 0, 0, "Enemy"), WaypointNode("Pass", 0, 10), WaypointNode("End", 0, 20, "Finish")},
                         {ground, enemy}));
    stage.game.world.Simulate(0.5f);
    a = SceneManager::ActiveScene().Find("TestStage/A")->GetComponent<Enemy>();
  }
  ~ConditionStage() { Time::SetTimeScale(1.0f); }

  /// A projectile of `kind` ("Dynamite", "FreezeBolt", ...) striking `part` of the enemy.
  void Strike(const char* kind, const char* part = kTorso) {
    auto made = Resources::Load<Template>(std::string("Boosters/") + kind);
    ASSERT_TRUE(made) << kind;
    Transform& struck = *a->transform().Find(part);
    SceneObject* projectile = Instantiate(*made, struck.position() + Vec3(0.0f, 0.0f, -0.5f), QuatIdentity());
    projectile->GetComponent<BoosterShell>()->Hit(struck.sceneObject());
  }
  std::string BodyShader() const { return a->mesh.front()->sharedMaterial()->shader().name; }
  void Simulate(float seconds) { stage.game.world.Simulate(seconds); }
  int Kills() const { return Level::instance->countKillEnemy; }

  StageWorld stage;
  Ref<Enemy> a;
};

TEST(Condition, EachBoosterEndsTheEnemyInItsOwnWay) {
  struct Case {
    const char* projectile;
    const char* look;       ///< the body's shader while the condition runs
    float lookAt;           ///< seconds after the hit the look is checked
    float endsAt;           ///< seconds after the hit the enemy is dead
    bool vanishes;          ///< the enemy's object is switched off (frozen, dust)
    Condition::TypeCondition after;
    int partsLayer;         ///< layer of the body parts at the end
  };
  const Case cases[] = {
      {"FreezeBolt", "Frozen", 0.3f, 1.0f, true, Condition::TypeCondition::None, layers::kEnemyBody},
      {"LightningArc", "Shocked", 0.3f, 0.9f, false, Condition::TypeCondition::Shocked, layers::kEnemyBody},
      {"DustShot", "Dust", 0.7f, 1.5f, true, Condition::TypeCondition::None, layers::kDissolved},
      {"Dynamite", "Standard", 0.0f, 0.0f, false, Condition::TypeCondition::None, layers::kEnemyBody},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.projectile);
    ConditionStage s;
    const int kills = s.Kills();
    s.Strike(c.projectile);
    s.Simulate(c.lookAt);
    ASSERT_TRUE(s.a);
    EXPECT_EQ(s.BodyShader(), c.look);
    EXPECT_EQ(s.a->transform().Find(kTorso)->sceneObject().layer(), c.partsLayer);
    if (c.endsAt > c.lookAt) EXPECT_FALSE(s.a->dead);
    s.Simulate(c.endsAt - c.lookAt + 0.05f);
    EXPECT_EQ(s.Kills(), kills + 1);
    // A frozen or dissolved enemy is switched off at its death and gone soon after.
    if (c.vanishes) EXPECT_TRUE(!s.a || !s.a->sceneObject().activeSelf());
    else ASSERT_TRUE(s.a && s.a->dead && s.a->sceneObject().activeSelf());
    if (s.a) EXPECT_EQ(s.a->condition->typeCondition, c.after);
  }
}

TEST(Condition, TheFreezeShattersIntoIcePiecesAndTheShockKeepsItsLookAtDeath) {
  ConditionStage s;
  s.Strike("FreezeBolt");
  s.Simulate(0.9f);
  int pieces = 0;
  for (const Rigidbody* body : SceneManager::FindAll<Rigidbody>())
    if (body->sceneObject().parentObject() && body->sceneObject().parentObject()->name().starts_with("FrozenPieces")) ++pieces;
  EXPECT_GT(pieces, 5);

  ConditionStage t;
  t.Strike("LightningArc");
  t.Simulate(1.0f);
  ASSERT_TRUE(t.a->dead);
  EXPECT_EQ(t.BodyShader(), "Shocked");
  EXPECT_TRUE(t.a->face->sceneObject().activeSelf());  // the face is back
}

TEST(Condition, RepeatsOfARunningConditionAreRefusedOthersStillAct) {
  // A second freeze on a freezing enemy changes nothing; dynamite on it still
  // costs hit points.
  ConditionStage s;
  s.a->HP = 20.0f;
  s.Strike("FreezeBolt");
  s.Simulate(0.4f);
  s.Strike("FreezeBolt");
  s.Simulate(0.4f);  // 0.8 s after the first: shattered
  EXPECT_TRUE(s.a->dead);

  ConditionStage d;
  d.a->HP = 20.0f;
  d.Strike("FreezeBolt");
  d.Simulate(0.1f);
  d.Strike("Dynamite");  // the torso struck, the head in the blast: twice
  EXPECT_FLOAT_EQ(d.a->HP, 12.0f);

  // A lightning shot on a dead enemy does nothing; the dynamite reaches it
  // twice when its head is in the blast, and the kill is counted once.
  ConditionStage l;
  l.a->TakeDamage(0.0f, true, false);
  const int kills = l.Kills();
  l.Strike("LightningArc");
  EXPECT_EQ(l.a->condition->typeCondition, Condition::TypeCondition::None);
  l.Strike("Dynamite", kHead);
  EXPECT_FLOAT_EQ(l.a->HP, -8.0f);
  EXPECT_EQ(l.Kills(), kills);
}

TEST(Condition, TheShockLastsFourFifthsOfARealSecondUnderSlowMotion) {
  ConditionStage s;
  s.a->HP = 20.0f;
  Time::SetTimeScale(0.1f);
  s.Strike("LightningArc");
  s.Simulate(0.7f);
  EXPECT_FLOAT_EQ(s.a->HP, 20.0f);
  s.Simulate(0.2f);
  EXPECT_FLOAT_EQ(s.a->HP, 12.0f);
}

TEST(Condition, WithoutAFaceTheShockAndTheDustStillRunAndAimsFallBackToThePelvis) {
  ConditionStage s;
  DestroyNow(&s.a->face->sceneObject());
  s.Simulate(0.0f);
  ASSERT_FALSE(s.a->face);
  EXPECT_EQ(Shell::AimPoint(*s.a), s.a->pelvis->position());
  s.a->HP = 20.0f;
  s.Strike("LightningArc");
  s.Simulate(1.0f);
  EXPECT_FLOAT_EQ(s.a->HP, 12.0f);
  const int kills = s.Kills();
  s.Strike("DustShot");
  s.Simulate(1.6f);
  EXPECT_EQ(s.Kills(), kills + 1);
}

TEST(Condition, NothingActsOnAnEnemyDestroyedWhileItsConditionRuns) {
  for (const char* projectile : {"LightningArc", "DustShot", "FreezeBolt"}) {
    SCOPED_TRACE(projectile);
    ConditionStage s;
    const int kills = s.Kills();
    s.Strike(projectile);
    s.Simulate(0.1f);
    DestroyNow(&s.a->sceneObject());
    s.Simulate(2.0f);  // the shock's delayed calls, the dust's end, the shatter
    EXPECT_FALSE(s.a);
    EXPECT_EQ(s.Kills(), kills);
  }
}

}  // namespace
