// The enemy: its ragdoll template, hits and damage with knock-down and
// get-up, the attack and its cancellation, ground checks, death and its
// bookkeeping; and its driver's chase and attack distances.
#include <gtest/gtest.h>

#include <string>

#include "characters/ai.h"
#include "characters/condition.h"
#include "characters/enemy.h"
#include "characters/procedural_ragdoll.h"
#include "characters/ragdoll_movement.h"
#include "fighter/fighter.h"
#include "fighter/shell.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time/time.h"
#include "stages/waypoint.h"
#include "stages/waypoints_manager.h"
#include "tests/stages/stage_fixture.h"

namespace {

using namespace platform;
using namespace stage_testing;

// Paths start below the enemy's root object. Part dereferences what Find returns without a check,
// so each path here has to exist in every template the tests look it up in.
constexpr const char* kHead = "Body/Pelvis/Rig/Spine/Head";
constexpr const char* kTorso = "Body/Pelvis/Rig/Spine";
constexpr const char* kArm = "Body/Pelvis/Rig/Spine/ArmL";
constexpr const char* kThigh = "Body/Pelvis/Rig/ThighR";

/// Two Classic enemies ("A" and "B", facing the route's start) held by one
/// enemy waypoint, on a 30 m ground box, and a knife flying along +Z; the
/// Fighter parked far away, so nobody chases unless a test says so.
struct EnemyStage {
  // Settings are filled in first, then the stage is loaded, then the target and the knife are
  // added. Nodes passed in extra become siblings of A and B under TestStage, so Named finds them
  // the same way.
  explicit EnemyStage(json extra = json::array()) : stage(ParkedFighter()) {
    Settings& t = stage.tuning();
    t.enemyForce = {2.0f, 6.0f, 3.0f, 9.0f, 4.0f};
    t.hitMask = LayerMask::Of(layers::kEnemyBody) | LayerMask::Of(layers::kEnemyHead) | LayerMask::Of(layers::kEnemyLimb);
    t.speedRgEnemy = 1.2f;
    t.speedEnemyMove = 100.0f;
    t.rangeCheckGround = 2.5f;
    t.groundMask = LayerMask::Of(layers::kFloor) | LayerMask::Of(layers::kWall);
    // Centre y -0.5 with height 1 puts the top face at y 0, the height the enemies are placed at.
    // The box spans -15 to 15 in x and z, so an enemy at x 20 has no floor under it.
    json ground = {{"name", "Ground"},
                   {"layer", layers::kFloor},
                   {"components", {{{"type", "BoxCollider"}, {"center", {0, -0.5, 0}}, {"size", {30, 1, 30}}}}}};
    json others = {ground, Enemy("A", -1.5f, 2.0f), Enemy("B", 1.5f, 2.0f)};
    for (auto& e : extra) others.push_back(std::move(e));
    // Stop is the first of the three waypoints, so it is waypoints[0], the one that held() reads.
    // Both enemies stand at z 2, between Stop at 0 and Pass at 10.
    stage.Load(StageNode({WaypointNode("Stop", 0, 0, "Enemy"), WaypointNode("Pass", 0, 10), WaypointNode("End", 0, 20, "Finish")},
                         others));
    // The chased character: a still stand-in where the test puts it.
    SceneObject& target = SceneManager::ActiveScene().CreateObject("Target");
    // From z 2 to z -40 is 42 m, far outside the chase radius, so each test that wants a chase
    // moves this target closer itself.
    target.transform().SetPosition(Vec3(0.0f, 0.0f, -40.0f));
    stage.game.user().player = target.AddComponent<Player>();
    stage.game.world.Simulate(0.5f);  // the waypoints collect, the bodies settle
    auto knifeTemplate = Resources::Load<Template>("Knives/Knife_Default");
    if (knifeTemplate) knife = Instantiate(*knifeTemplate)->GetComponent<Shell>();
    // The tests call Hit or TakeHit on the knife directly instead of throwing it, so its flight
    // direction has to be set by hand; the pushes along +Z that are checked later depend on it.
    knife->knifeDirection = Vec3(0.0f, 0.0f, 1.0f);
  }
  // A yaw of 180 degrees turns the model to face -Z. Inside this struct the name Enemy means this
  // function, which is why the class is written ::Enemy in the members below.
  static json Enemy(const char* name, float x, float z, const char* path = "Characters/Enemy_Classic") {
    return {{"name", name}, {"template", path},
            {"transform", {{"localPosition", {x, 0, z}}, {"localRotation", {0, 180, 0}}}}};
  }
  ::Enemy& Named(const char* name) {
    // The result is dereferenced at once, so the named enemy must still exist in the scene. Keep a
    // Ref to its object when a test goes on past its removal.
    return *SceneManager::ActiveScene().Find(std::string("TestStage/") + name)->GetComponent<::Enemy>();
  }
  Transform& Part(const char* enemy, const char* path) { return *Named(enemy).transform().Find(path); }
  // An ordinary death takes the enemy off this list at once, while InstantDead does so after its
  // delay.
  std::size_t held() const { return WaypointsManager::instance->waypoints[0]->enemiesList.size(); }
  Player& target() { return *stage.game.user().player; }
  /// The attack landed: the Fighter is dead or the level stopped everyone.
  bool fighterKilled() {
    // Either sign is enough. B is asked about the cutscene because the tests that use this let A
    // do the attacking, and B is still alive in them.
    Fighter* fighter = stage.game.user().fighter.Get();
    return (fighter && fighter->dead) || Named("B").Cutscene;
  }
  void Run() { stage.game.user().RunGame(); }

  StageWorld stage;
  Shell* knife = nullptr;
};

// Height is measured at the pelvis, a simulated body part. The root's body is kinematic and does
// not drop when the ragdoll falls over.
float Height(::Enemy& e) { return e.pelvis->position().y; }

TEST(Enemy, EachLocationHasAClassicAndABigRagdollWithItsPartsOnTheirLayers) {
  struct Case {
    const char* path;
    Enemy::EnemyType type;
    const char* colour;
  };
  const Case cases[] = {{"Characters/Enemy_Classic", Enemy::EnemyType::classic, "EnemyRed"},
                        {"Characters/Enemy_Classic_Big", Enemy::EnemyType::big, "EnemyRed"},
                        {"Characters/Enemy_City", Enemy::EnemyType::classic, "EnemyOrange"},
                        {"Characters/Enemy_City_Big", Enemy::EnemyType::big, "EnemyOrange"},
                        {"Characters/Enemy_Beach", Enemy::EnemyType::classic, "EnemyPurple"},
                        {"Characters/Enemy_Beach_Big", Enemy::EnemyType::big, "EnemyPurple"},
                        {"Characters/Enemy_Moon", Enemy::EnemyType::classic, "EnemyOrange"},
                        {"Characters/Enemy_Moon_Big", Enemy::EnemyType::big, "EnemyOrange"},
                        {"Characters/Enemy_Volcano", Enemy::EnemyType::classic, "EnemyMagenta"},
                        {"Characters/Enemy_Volcano_Big", Enemy::EnemyType::big, "EnemyMagenta"}};
  EnemyStage s;
  for (const Case& c : cases) {
    auto made = Resources::Load<Template>(c.path);
    // An ASSERT leaves the whole test, so a template that fails to load also skips the cases after
    // it.
    ASSERT_TRUE(made) << c.path;
    SceneObject* o = Instantiate(*made, Vec3(0.0f, 0.0f, 8.0f), QuatIdentity());
    Enemy& e = *o->GetComponent<Enemy>();
    EXPECT_EQ(e.enemyType, c.type) << c.path;
    EXPECT_EQ(o->layer(), Enemy::kRootLayer) << c.path;
    const Collider* root = o->GetComponent<Collider>();
    ASSERT_NE(root, nullptr) << c.path;
    EXPECT_TRUE(root->isTrigger()) << c.path;  // never shoves its own body parts
    ASSERT_TRUE(e.rg && e.pelvis && e.face && e.weapon && e.checkGround) << c.path;
    EXPECT_TRUE(e.rg->isKinematic()) << c.path;
    EXPECT_TRUE(e.ragdollMovement && e.proceduralRagdoll && e.condition) << c.path;
    EXPECT_EQ(e.rgSegments.size(), 11u) << c.path;
    // The two lists run in parallel, one rotation value for each body segment, so a segment added
    // to a template needs its value as well.
    EXPECT_EQ(e.rgRotateValue.size(), e.rgSegments.size()) << c.path;
    EXPECT_EQ(o->transform().Find(kHead)->sceneObject().layer(), layers::kEnemyHead) << c.path;
    EXPECT_EQ(o->transform().Find(kTorso)->sceneObject().layer(), layers::kEnemyBody) << c.path;
    EXPECT_EQ(o->transform().Find(kThigh)->sceneObject().layer(), layers::kEnemyLimb) << c.path;
    EXPECT_TRUE(e.face->transform().IsChildOf(*o->transform().Find(kHead))) << c.path;
    EXPECT_EQ(e.mesh.size(), 6u) << c.path;
    // The colours are compared rather than the material objects, so the check holds even if the
    // renderer has a copy of the library's material.
    const Material* colour = MaterialLibrary::Load(std::string("Materials/Characters/") + c.colour).get();
    for (const Ref<MeshRenderer>& r : e.mesh) EXPECT_EQ(r->GetSharedMaterial(0)->color(), colour->color()) << c.path;
    // Removed immediately rather than at the end of a frame, because the next template is
    // instantiated at the same spot.
    DestroyNow(o);
  }
}

// An enemy starts with 4 points. A torso, arm or thigh hit leaves 3 and both enemies stay on the
// lists; a head hit goes straight to 0, which counts one kill and leaves one enemy listed.
TEST(Enemy, AHeadHitKillsAndSlowsTheGameAndAnyOtherPartCostsOnePoint) {
  struct Case {
    const char* part;
    float hpAfter;
    bool up;  // the push lifts the part
  };
  const Case cases[] = {{kHead, 0.0f, true}, {kTorso, 3.0f, true}, {kArm, 3.0f, false}, {kThigh, 3.0f, false}};
  for (const Case& c : cases) {
    // Each case builds its own stage, since the kill count, the lists and the slowed time of a
    // head shot would otherwise carry over into the next case.
    EnemyStage s;
    Enemy& a = s.Named("A");
    s.knife->Hit(s.Part("A", c.part).sceneObject());
    EXPECT_FLOAT_EQ(a.HP, c.hpAfter) << c.part;
    const bool killed = c.hpAfter <= 0.0f;
    EXPECT_EQ(a.dead, killed) << c.part;
    EXPECT_TRUE(a.knockDown) << c.part;
    EXPECT_EQ(Level::instance->countKillEnemy, killed ? 1 : 0) << c.part;
    EXPECT_EQ(s.held(), killed ? 1u : 2u) << c.part;
    EXPECT_EQ(Level::instance->allEnemies.size(), killed ? 1u : 2u) << c.part;
    // Only the head shot slows the game (a slow motion halves the physics step).
    EXPECT_EQ(Time::fixedDeltaTime() < 0.02f, killed) << c.part;
    // The push is read from the struck part's own body after a tenth of a second of physics, so it
    // must survive the first steps and not just be set.
    s.stage.game.world.Simulate(0.1f);
    // Pushed along the knife's flight, and up by the part's upward share.
    const Vec3 v = s.Part("A", c.part).sceneObject().GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(v.z, 0.0f) << c.part;
  }
}

// A takes hits at 0, 0.5, 1.0 and 1.5 s, going 4, 3, 2, 1, 0. B is hit once at 0 s and is followed
// on the same clock: 1.5 + 1.95 = 3.45 s still down, 6.45 s up again, 7.45 s at full height.
TEST(Enemy, FourBodyHitsKillOnceAndEachEarlierOneKnocksDownForAtLeastThreeAndAHalfSeconds) {
  EnemyStage s;
  Enemy& a = s.Named("A");
  Enemy& b = s.Named("B");
  const float standing = Height(b);
  s.knife->Hit(s.Part("B", kTorso).sceneObject());
  EXPECT_TRUE(b.knockDown);
  for (int i = 0; i < 3; ++i) {
    a.TakeHit(s.Part("A", kTorso), *s.knife);
    s.stage.game.world.Simulate(0.5f);
    EXPECT_FALSE(a.dead) << "hit " << i + 1;
  }
  a.TakeHit(s.Part("A", kTorso), *s.knife);
  EXPECT_TRUE(a.dead);
  EXPECT_FALSE(a.ragdollMovement->enabled());
  EXPECT_FALSE(a.proceduralRagdoll->enabled());
  // Counted after the killing blow, so that blow's own sounds are already included and the
  // comparison sees just what the extra hit adds.
  const int sounds = AudioHandler::instance->soundSource->oneShotCount();
  a.TakeHit(s.Part("A", kHead), *s.knife);  // hit again when dead: no sound, no second kill
  EXPECT_EQ(AudioHandler::instance->soundSource->oneShotCount(), sounds);
  EXPECT_EQ(Level::instance->countKillEnemy, 1);
  EXPECT_EQ(s.held(), 1u);
  // B was hit 1.5 s ago: still down at 3.45 s, up and standing tall later.
  s.stage.game.world.Simulate(1.95f);
  EXPECT_TRUE(b.knockDown);
  s.stage.game.world.Simulate(3.0f);
  EXPECT_FALSE(b.knockDown);
  EXPECT_FLOAT_EQ(b.HP, 3.0f);
  s.stage.game.world.Simulate(1.0f);
  EXPECT_GT(Height(b), standing - 0.25f);
  EXPECT_LT(Height(a), 0.5f);  // the dead one lies on the ground
}

TEST(Enemy, DeathChangesTheFaceAndTurnsTheBodyGreyUnlessItMaySwapItsMaterial) {
  struct Case {
    const char* name;
    bool swap;
    bool shocked;
    bool swapped;  // the body wears the death material (else grey)
  };
  const Case cases[] = {{"grey", false, false, false}, {"swapped", true, false, true}, {"shocked keeps it", true, true, false}};
  for (const Case& c : cases) {
    EnemyStage s;
    Enemy& a = s.Named("A");
    a.enemyMaterials.onDeadChangeMaterial = c.swap;
    // The face's death material is borrowed as the body's, because its colour can then be looked
    // up and compared on the torso.
    a.enemyMaterials.dead = AssetRef<Material>("Materials/Characters/FaceDead", MaterialLibrary::Load("Materials/Characters/FaceDead"));
    // The state is set directly without running a shock, so this case tests nothing but the choice
    // made at death: a shocked body refuses the swap and turns grey instead.
    if (c.shocked) a.condition->typeCondition = Condition::TypeCondition::Shocked;
    // A hit that does not kill comes first, to show that the face passes through its knocked look
    // before the death look replaces it.
    a.TakeDamage(1.0f, false, false);
    EXPECT_EQ(a.face->GetSharedMaterial(0)->color(), MaterialLibrary::Load("Materials/Characters/FaceKnock")->color())
        << c.name;
    // With true as the second argument the enemy dies whatever points it has left; here no damage
    // is given and 3 points remained.
    a.TakeDamage(0.0f, true, false);
    EXPECT_EQ(a.face->material().color(), Color(0.5f, 0.5f, 0.5f, 1.0f)) << c.name;
    const MeshRenderer& torso = *a.mesh.front();
    const bool swapped = torso.GetSharedMaterial(0)->color() == MaterialLibrary::Load("Materials/Characters/FaceDead")->color();
    EXPECT_EQ(swapped, c.swapped) << c.name;
    if (!c.swapped) {
      EXPECT_FLOAT_EQ(torso.DrawMaterial(0).GetFloat("_Grayscale"), 3.0f) << c.name;
    }
  }
}

TEST(Enemy, AHitDuringTheAttackSavesTheFighter) {
  for (const bool hit : {false, true}) {
    // The run without a hit is the control: it proves that the attack would have killed, so the
    // other run shows that the hit is what stopped it.
    EnemyStage s;
    s.Run();
    Enemy& a = s.Named("A");
    // Attack is called directly with the target still 42 m away, so the outcome comes from the
    // attack's own timing and not from the driver's chase. The blow falls between 0.5 and 1.0 s,
    // and the hit is placed just before that window.
    a.Attack();
    EXPECT_TRUE(a.isAttacking);
    EXPECT_TRUE(a.ragdollMovement->isAttack);
    s.stage.game.world.Simulate(0.5f);
    EXPECT_FALSE(s.fighterKilled());
    if (hit) a.TakeHit(s.Part("A", kArm), *s.knife);
    s.stage.game.world.Simulate(0.5f);
    EXPECT_EQ(s.fighterKilled(), !hit) << (hit ? "hit" : "not hit");
    EXPECT_FALSE(a.isAttacking);
  }
}

TEST(Enemy, DiesOfFallingOffTheStageOnAMoonStageFloatsAndInstantDeathCountsOnce) {
  // C stands off the ground's edge: it falls, dies 0.9 m below the floor
  // height it measured (none: 0) and goes 10 s later.
  EnemyStage s(json::array({EnemyStage::Enemy("C", 20.0f, 2.0f)}));
  Enemy& c = s.Named("C");
  // The Ref outlives the object it points to. The plain reference c must not be used once the body
  // has been removed.
  Ref<SceneObject> body(c.sceneObject());
  s.stage.game.world.Simulate(1.5f);
  EXPECT_TRUE(c.dead);
  EXPECT_TRUE(c.failEnemy);
  EXPECT_EQ(Level::instance->countKillEnemy, 1);
  s.stage.game.world.Simulate(9.0f);
  // Both outcomes count as gone: the Ref has become empty, or the object is still there but
  // already marked for destruction.
  EXPECT_FALSE(body && !body->IsBeingDestroyed());

  // On the Moon a dead body floats.
  Level::instance->locationType = LocationType::Moon;
  // A dies after the location has been switched, so its parts lose gravity at the moment of death.
  // C fell earlier, under the previous location.
  Enemy& a = s.Named("A");
  a.TakeDamage(0.0f, true, false);
  for (const Ref<Rigidbody>& part : a.rgSegments) EXPECT_FALSE(part->useGravity());

  // Frozen or dissolved: gone at once, counted once, forgotten later.
  Enemy& b = s.Named("B");
  Ref<SceneObject> frozen(b.sceneObject());
  b.InstantDead(0.5f);
  // The second call must change nothing. The total of 3 below is C, A and B once each.
  b.InstantDead(0.5f);
  EXPECT_FALSE(frozen->activeSelf());
  EXPECT_EQ(Level::instance->countKillEnemy, 3);
  // B is still held here although it is switched off and counted: it leaves the waypoint and the
  // level's list after the 0.5 s delay, which the 0.7 s below covers.
  EXPECT_EQ(s.held(), 1u);
  s.stage.game.world.Simulate(0.7f);
  EXPECT_EQ(s.held(), 0u);
  EXPECT_TRUE(Level::instance->allEnemies.empty());
  EXPECT_FALSE(frozen && !frozen->IsBeingDestroyed());
}

TEST(Enemy, ShakingKnocksDownAndThrowsEveryPartUpLayersAndGravityCoverEveryPartAndTheBatFallsFree) {
  EnemyStage s;
  Enemy& a = s.Named("A");
  // The shake costs one point like a body hit, from 4 to 3. The upward speeds are read with no
  // physics step in between, so they must be set by the call itself.
  a.ShakeRagdoll(1.0f);
  EXPECT_TRUE(a.knockDown);
  EXPECT_FLOAT_EQ(a.HP, 3.0f);
  for (const Ref<Rigidbody>& part : a.rgSegments) EXPECT_GT(part->velocity().y, 0.5f) << part->sceneObject().name();

  a.SetLayer(layers::kDissolved);
  a.SetRgGravity(false);
  for (const Ref<Rigidbody>& part : a.rgSegments) {
    EXPECT_EQ(part->sceneObject().layer(), layers::kDissolved) << part->sceneObject().name();
    EXPECT_FALSE(part->useGravity()) << part->sceneObject().name();
  }

  Enemy& b = s.Named("B");
  // The bat's transform is kept before the drop, so the test can follow the bat after it has left
  // the enemy's hierarchy.
  Transform& bat = *b.weapon;
  const float height = bat.position().y;
  b.DropBat();
  EXPECT_EQ(bat.parent(), nullptr);
  ASSERT_NE(bat.sceneObject().GetComponent<Rigidbody>(), nullptr);
  s.stage.game.world.Simulate(1.0f);
  EXPECT_LT(bat.position().y, height - 0.3f);
  EXPECT_FALSE(b.knockDown);  // the enemy itself stays on its feet
}

TEST(Enemy, AStandingEnemyThreeSecondsWithoutFloorFallsOver) {
  EnemyStage s;
  Enemy& a = s.Named("A");
  // Held high above the floor, beyond the reach of both ground rays.
  a.pelvis->SetKinematic(true);
  a.pelvis->transform().SetPosition(Vec3(-1.5f, 10.0f, 2.0f));
  s.stage.game.world.Simulate(2.8f);
  // At 2.8 s the ground is already lost but the enemy still stands; at 3.2 s it has fallen over
  // and lost one point. The two checks bracket the three-second limit.
  EXPECT_FALSE(a.isGround);
  EXPECT_FALSE(a.knockDown);
  s.stage.game.world.Simulate(0.4f);
  EXPECT_TRUE(a.knockDown);
  EXPECT_FLOAT_EQ(a.HP, 3.0f);
  EXPECT_NEAR(a.timerTakeDamage, 0.0f, 0.05f);
}

/// Every part of the enemy sleeps.
bool AllAsleep(Enemy& e) {
  for (const Ref<Rigidbody>& part : e.rgSegments)
    if (part && !part->IsSleeping()) return false;
  return true;
}

TEST(EnemyAI, AFarIdleEnemySleepsWhereItStandsAndAHitAPushOrTheFightersApproachWakesIt) {
  enum class Waker { knife, push, approach };
  for (Waker w : {Waker::knife, Waker::push, Waker::approach}) {
    EnemyStage s;  // the Fighter is 42 m away, beyond 15 + 5
    s.Run();
    s.stage.game.world.Simulate(1.0f);
    Enemy& a = s.Named("A");
    ASSERT_TRUE(a.dormant);
    EXPECT_TRUE(AllAsleep(a));
    EXPECT_FALSE(a.proceduralRagdoll->enabled());
    const Vec3 hip = a.pelvis->position();
    const float standing = Height(a);
    s.stage.game.world.Simulate(2.0f);
    // Exact equality is intended: sleeping bodies are not moved by the physics, so even a tiny
    // drift means that something was still being simulated.
    EXPECT_EQ(a.pelvis->position(), hip);  // stands exactly as it fell asleep
    EXPECT_EQ(Level::instance->allEnemies.size(), 2u);
    const int step = static_cast<int>(w);
    Rigidbody& torso = *s.Part("A", kTorso).sceneObject().GetComponent<Rigidbody>();
    switch (w) {
      case Waker::knife: s.knife->Hit(torso.sceneObject()); break;
      // VelocityChange adds 3 m/s whatever the torso's mass. It reaches a sleeping body, and the
      // check below makes sure waking the enemy does not wipe it out.
      case Waker::push: torso.AddForce(Vec3(0.0f, 0.0f, 3.0f), ForceMode::VelocityChange); break;
      // From z 2 to z 12 is 10 m: inside the 15 m radius, so the enemy wakes and chases, yet too
      // far for an attack.
      case Waker::approach: s.target().transform().SetPosition(Vec3(-1.5f, 0.0f, 12.0f)); break;
    }
    s.stage.game.world.Simulate(0.03f);  // one physics step
    EXPECT_FALSE(a.dormant) << step;
    EXPECT_FALSE(AllAsleep(a)) << step;
    EXPECT_TRUE(a.proceduralRagdoll->enabled()) << step;
    EXPECT_EQ(a.knockDown, w == Waker::knife) << step;
    if (w != Waker::approach) {  // the push is kept
      EXPECT_GT(torso.velocity().z, 0.0f) << step;
    }
    if (w == Waker::approach) {  // chases at once
      EXPECT_TRUE(a.ragdollMovement->MovementState());
    }
    s.stage.game.world.Simulate(1.0f);
    // Height is checked for the push alone. After a knife the enemy is still knocked down at this
    // time, and after the approach it is walking.
    if (w == Waker::push) {  // the lift holds it up again
      EXPECT_GT(Height(a), standing - 0.25f);
    }
  }
}

TEST(Enemy, ADeadBodyThatLiesStillSleepsWhereItLiesUntilSomethingMovesItButNotOnTheMoon) {
  EnemyStage s;
  Enemy& a = s.Named("A");
  Enemy& b = s.Named("B");
  // The location is Moon just while B dies and is set back before A does. B keeps drifting
  // afterwards, so floating is settled at death and not by the location at a later moment.
  Level::instance->locationType = LocationType::Moon;
  b.TakeDamage(0.0f, true, false);  // floats: left to drift
  Level::instance->locationType = LocationType::Classic;
  a.TakeDamage(0.0f, true, false);
  s.stage.game.world.Simulate(0.1f);
  EXPECT_FALSE(AllAsleep(a));  // still falling
  s.stage.game.world.Simulate(3.0f);
  ASSERT_TRUE(AllAsleep(a));
  EXPECT_FALSE(AllAsleep(b));
  // Recorded once the body sleeps and compared exactly a second later, so any creeping along the
  // ground would fail.
  const Vec3 lying = a.pelvis->position();
  EXPECT_LT(lying.y, 0.6f);  // down on the ground
  s.stage.game.world.Simulate(1.0f);
  EXPECT_EQ(a.pelvis->position(), lying);

  // A knife in the body wakes it; it settles and sleeps again.
  Rigidbody& torso = *s.Part("A", kTorso).sceneObject().GetComponent<Rigidbody>();
  s.knife->Hit(torso.sceneObject());
  s.stage.game.world.Simulate(0.03f);
  EXPECT_FALSE(AllAsleep(a));
  s.stage.game.world.Simulate(3.0f);
  EXPECT_TRUE(AllAsleep(a));
  EXPECT_EQ(Level::instance->countKillEnemy, 2);  // counted once each
}

TEST(EnemyAI, ASleepingEnemyLosesItsGroundTheStepItsFloorGoesMovesOrLeavesTheGroundLayers) {
  // The floor a dormant enemy stands on answers for its ground ray only
  // while nothing about that floor changed.
  enum class Change { none, destroyed, deactivated, colliderOff, movedDown, offTheGroundLayers };
  for (Change c : {Change::none, Change::destroyed, Change::deactivated, Change::colliderOff, Change::movedDown,
                   Change::offTheGroundLayers}) {
    EnemyStage s;  // the Fighter is 42 m away: both enemies fall dormant
    s.Run();
    s.stage.game.world.Simulate(1.0f);
    Enemy& a = s.Named("A");
    ASSERT_TRUE(a.dormant);
    // This extra half second passes with A already dormant, so the ground found next is an answer
    // given during sleep and not left over from when it was awake.
    s.stage.game.world.Simulate(0.5f);
    ASSERT_TRUE(a.isGround);
    SceneObject& ground = *SceneManager::ActiveScene().Find("TestStage/Ground");
    const int step = static_cast<int>(c);
    switch (c) {
      // The control case: with the floor untouched the enemy must keep both its ground and its
      // sleep.
      case Change::none: break;
      case Change::destroyed: DestroyNow(&ground); break;
      case Change::deactivated: ground.SetActive(false); break;
      case Change::colliderOff: ground.GetComponent<Collider>()->SetEnabled(false); break;
      // The top of the box drops from y 0 to y -5, beyond the 2.5 m ground range.
      case Change::movedDown: ground.transform().SetPosition(Vec3(0.0f, -5.0f, 0.0f)); break;
      // The box stays solid and in place, but its layer is no longer in the ground mask, so the
      // ground ray must stop accepting it.
      case Change::offTheGroundLayers: ground.SetLayer(0); break;
    }
    s.stage.game.world.Simulate(0.03f);  // one physics step
    EXPECT_EQ(a.isGround, c == Change::none) << step;
    // Waking gets a second step: the lost ground is seen in the first, and the enemy has to be
    // awake by the end of the next.
    s.stage.game.world.Simulate(0.03f);
    EXPECT_EQ(a.dormant, c == Change::none) << step;  // no floor: it wakes and falls
  }
}

TEST(EnemyAI, ChasesBeyondTwoMetresWithinItsRadiusAndAttacksOnlyCloserThanTwo) {
  struct Case {
    const char* name;
    float distance;
    bool isStatic;
    bool chase, attack;
  };
  // Both limits are open at 2 m: at exactly 2 the enemy neither chases nor attacks. 16 m lies just
  // outside the 15 m radius, and a static enemy does nothing even at distances where another would
  // act.
  const Case cases[] = {{"far", 16.0f, false, false, false},  {"in reach", 6.0f, false, true, false},
                        {"exactly 2", 2.0f, false, false, false}, {"close", 1.5f, false, false, true},
                        {"static close", 1.5f, true, false, false}, {"static in reach", 6.0f, true, false, false}};
  for (const Case& c : cases) {
    EnemyStage s;
    s.Run();
    Enemy& a = s.Named("A");
    a.GetComponent<AI>()->isStatic = c.isStatic;
    // Held still at whole coordinates, so the distance is exact.
    a.pelvis->SetKinematic(true);
    a.pelvis->transform().SetPosition(Vec3(-2.0f, 1.0f, 2.0f));
    // The target shares the pelvis's x and y, so the distance is the z difference alone: for 6 m,
    // 8 - 2 = 6 with no rounding.
    s.target().transform().SetPosition(Vec3(-2.0f, 1.0f, 2.0f + c.distance));
    const Vec3 root = a.rg->position();
    EXPECT_EQ(a.DistanceToPlayer(), c.distance) << c.name;
    s.stage.game.world.Simulate(0.03f);  // one physics step
    EXPECT_EQ(a.ragdollMovement->MovementState(), c.chase) << c.name;
    EXPECT_EQ(a.isAttacking, c.attack) << c.name;
    s.stage.game.world.Simulate(0.2f);
    // The pelvis is pinned, so walking is read from the root, which must advance more than 0.1 m
    // towards the target if and only if a chase is expected.
    EXPECT_EQ(a.rg->position().z > root.z + 0.1f, c.chase) << c.name;  // the root walks towards it
  }
}

TEST(EnemyAI, AChasingEnemyWalksUpToTheFighterAndKillsItUnlessItIsStopped) {
  EnemyStage s;
  s.Run();
  Enemy& a = s.Named("A");
  // A starts 7 m away and B about 7.6 m, so both are within the chase radius. The kill may come
  // from either of them, while A's own walk is checked by its distance.
  s.target().transform().SetPosition(Vec3(-1.5f, 0.0f, 9.0f));
  s.stage.game.world.Simulate(7.0f);
  // Attacks begin below 2 m; the extra 0.2 m allows for the body swaying after it has arrived.
  EXPECT_LT(a.DistanceToPlayer(), 2.2f);
  EXPECT_GT(Height(a), 0.7f);  // walked there on its feet
  EXPECT_TRUE(s.fighterKilled());
}

TEST(EnemyAI, NothingMovesWhileTheStageIsNotRunning) {
  EnemyStage s;
  Enemy& a = s.Named("A");
  // Only 4 m from A, well within chase range, so the missing call to Run is what keeps the enemy
  // still.
  s.target().transform().SetPosition(Vec3(-1.5f, 0.0f, 6.0f));
  const Vec3 root = a.rg->position();
  s.stage.game.world.Simulate(2.0f);
  EXPECT_FALSE(a.isAttacking);
  EXPECT_FALSE(a.ragdollMovement->MovementState());
  EXPECT_NEAR(glm::distance(a.rg->position(), root), 0.0f, 1e-4f);
}

}  // namespace
