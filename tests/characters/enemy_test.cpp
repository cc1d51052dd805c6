// The enemy as a knife's target: hit points by the part struck, the push,
// its death and the kill's bookkeeping, on the game's own enemy template.
#include <gtest/gtest.h>

#include <string>

#include "characters/enemy.h"
#include "fighter/shell.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "stages/waypoint.h"
#include "stages/waypoints_manager.h"
#include "tests/stages/stage_fixture.h"

namespace {

using namespace platform;
using namespace stage_testing;

/// Two Classic enemies ("A" and "B", facing the route's start) held by one
/// enemy waypoint, on a ground box, and a knife flying along +Z.
struct EnemyStage {
  EnemyStage() {
    stage.tuning().enemyForce = {2.0f, 6.0f, 3.0f, 9.0f, 4.0f};
    stage.tuning().hitMask = LayerMask::Of(layers::kEnemyBody) | LayerMask::Of(layers::kEnemyHead) |
                             LayerMask::Of(layers::kEnemyLimb);
    json ground = {{"name", "Ground"},
                   {"layer", layers::kFloor},
                   {"components", {{{"type", "BoxCollider"}, {"center", {0, -0.5, 0}}, {"size", {30, 1, 30}}}}}};
    json a = {{"name", "A"}, {"template", "Characters/Enemy_Classic"},
              {"transform", {{"localPosition", {-1.5, 0, 2}}, {"localRotation", {0, 180, 0}}}}};
    json b = {{"name", "B"}, {"template", "Characters/Enemy_Classic"},
              {"transform", {{"localPosition", {1.5, 0, 2}}, {"localRotation", {0, 180, 0}}}}};
    stage.Load(StageNode({WaypointNode("Stop", 0, 0, "Enemy"), WaypointNode("Pass", 0, 10), WaypointNode("End", 0, 20, "Finish")},
                         {ground, a, b}));
    stage.game.world.Simulate(0.3f);  // the waypoints collect, the bodies settle
    auto knifeTemplate = Resources::Load<Template>("Knives/Knife_Default");
    if (knifeTemplate) knife = Instantiate(*knifeTemplate)->GetComponent<Shell>();
    knife->knifeDirection = Vec3(0.0f, 0.0f, 1.0f);
  }
  Enemy& Named(const char* name) {
    return *SceneManager::ActiveScene().Find(std::string("TestStage/") + name)->GetComponent<Enemy>();
  }
  Transform& Part(const char* enemy, const char* path) { return *Named(enemy).transform().Find(path); }
  std::size_t held() const { return WaypointsManager::instance->waypoints[0]->enemiesList.size(); }

  StageWorld stage;
  Shell* knife = nullptr;
};

TEST(Enemy, TheTemplateOffersHeadTorsoAndLimbsToKnivesAndItsRootToTheRoute) {
  EnemyStage s;
  Enemy& a = s.Named("A");
  const Collider* root = a.GetComponent<Collider>();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(a.sceneObject().layer(), Enemy::kRootLayer);
  EXPECT_TRUE(root->isTrigger());  // knives pass it and strike the parts
  EXPECT_EQ(s.held(), 2u);
  EXPECT_EQ(s.Part("A", "Head").sceneObject().layer(), layers::kEnemyHead);
  EXPECT_EQ(s.Part("A", "Body").sceneObject().layer(), layers::kEnemyBody);
  for (const char* limb : {"ArmLeft", "ArmRight", "LegLeft", "LegRight"})
    EXPECT_EQ(s.Part("A", limb).sceneObject().layer(), layers::kEnemyLimb) << limb;
  ASSERT_TRUE(a.face);
  EXPECT_TRUE(a.face->transform().IsChildOf(s.Part("A", "Head")));
  ASSERT_TRUE(a.rg);
  EXPECT_EQ(a.pelvis, a.rg);
  ASSERT_EQ(a.rgSegments.size(), 1u);
  EXPECT_NEAR(a.transform().position().y, 0.0f, 0.05f);  // stands on the ground
}

TEST(Enemy, AHeadHitKillsAFreshEnemyAndAnyOtherPartCostsOnePoint) {
  struct Case {
    const char* part;
    float hpAfter;
    float up;  // upward push of the hit, before the stand-in's share
  };
  const Case cases[] = {
      {"Head", 0.0f, 3.0f},
      {"Body", 3.0f, 2.0f},
      {"ArmLeft", 3.0f, 0.0f},
      {"LegRight", 3.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EnemyStage s;
    Enemy& a = s.Named("A");
    s.knife->Hit(s.Part("A", c.part).sceneObject());
    EXPECT_FLOAT_EQ(a.HP, c.hpAfter) << c.part;
    const bool killed = c.hpAfter <= 0.0f;
    EXPECT_EQ(a.dead, killed) << c.part;
    EXPECT_EQ(Level::instance->countKillEnemy, killed ? 1 : 0) << c.part;
    EXPECT_EQ(s.held(), killed ? 1u : 2u) << c.part;
    EXPECT_EQ(Level::instance->allEnemies.size(), killed ? 1u : 2u) << c.part;
    // Pushed along the knife's flight, and up by the part's upward share.
    const Vec3 v = a.rg->velocity();
    EXPECT_GT(v.z, 0.0f) << c.part;
    if (c.up > 0.0f) {
      EXPECT_GT(v.y, 0.0f) << c.part;
    }
  }
}

TEST(Enemy, FourBodyHitsKillOnceAndTheBodyFallsWhileTheLivingStandUpright) {
  EnemyStage s;
  Enemy& a = s.Named("A");
  Enemy& b = s.Named("B");
  s.knife->Hit(s.Part("B", "Body").sceneObject());
  for (int i = 0; i < 3; ++i) {
    a.TakeHit(s.Part("A", "Body"), *s.knife);
    s.stage.game.world.Simulate(0.5f);
    EXPECT_FALSE(a.dead) << "hit " << i + 1;
  }
  a.TakeHit(s.Part("A", "Body"), *s.knife);
  EXPECT_TRUE(a.dead);
  const int sounds = AudioHandler::instance->soundSource->oneShotCount();
  a.TakeHit(s.Part("A", "Head"), *s.knife);  // hit again when dead: no sound, no second kill
  EXPECT_EQ(AudioHandler::instance->soundSource->oneShotCount(), sounds);
  EXPECT_EQ(Level::instance->countKillEnemy, 1);
  EXPECT_EQ(s.held(), 1u);

  s.stage.game.world.Simulate(3.0f);
  EXPECT_LT(glm::dot(a.transform().up(), kVec3Up), 0.5f);  // lies on the ground
  EXPECT_GT(glm::dot(b.transform().up(), kVec3Up), 0.99f);  // pushed back, still on its feet
  EXPECT_GT(b.transform().position().z, 2.0f);
  EXPECT_FLOAT_EQ(b.HP, 3.0f);
}

TEST(Enemy, ADeathByFallingRemovesTheBodyTenSecondsLaterAndBoostersAreIgnored) {
  EnemyStage s;
  Enemy& a = s.Named("A");
  Ref<SceneObject> body(a.sceneObject());
  a.TakeHitBuster(a.transform(), s.knife->sceneObject(), *s.knife);
  EXPECT_FLOAT_EQ(a.HP, 4.0f);
  a.TakeDamage(0.0f, true, true);
  EXPECT_TRUE(a.dead);
  EXPECT_TRUE(a.failEnemy);
  s.stage.game.world.Simulate(9.5f);
  EXPECT_TRUE(body && !body->IsBeingDestroyed());
  s.stage.game.world.Simulate(1.0f);
  EXPECT_FALSE(body && !body->IsBeingDestroyed());
}

}  // namespace
