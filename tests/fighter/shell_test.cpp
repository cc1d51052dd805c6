// The knife: what its first contact does, when it disappears, the aimed
// path, and the check that nails a struck enemy to a wall behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "characters/ai.h"
#include "characters/enemy.h"
#include "core/audio_handler.h"
#include "core/game_components.h"
#include "core/settings.h"
#include "core/user.h"
#include "fighter/fighter.h"
#include "fighter/shell.h"
#include "platform/analytics/analytics.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/audio/audio_clip.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "tests/core/game_world.h"
#include "tests/support/world.h"

namespace {

using namespace platform;
using game_testing::TempDataDir;
using HyperCasual::Core::Settings;

/// Something a knife can damage; counts the hits it takes.
class Target : public Component, public IDamageable {
 public:
  int hits = 0;
  void TakeHit(Transform&, Shell&) override { ++hits; }
  void TakeHitBuster(Transform&, SceneObject&, IShell&) override {}
};

/// A game controller with the game's masks, a Fighter (kept inactive: only
/// its fields are read) whose spawn point is at (0, 1, 0), the sound player
/// with one long "hit_platform" clip, so its one-shot count is the number of
/// those played, and the knife template.
struct KnifeWorld {
  KnifeWorld() {
    Prefs::Open(dir.path());
    Analytics::SetDataDir(dir.path());
    RegisterGameComponents();
    AudioHandler::ResetClassValues();
    if (auto handler = Resources::Load<Template>("Game/AudioHandler")) Instantiate(*handler);
    AudioHandler& audio = *AudioHandler::instance;
    audio.clips.clear();
    auto clip = std::make_shared<AudioClip>("hit_platform", std::vector<float>(3000, 0.0f), 100);
    audio.clips.push_back({"hit_platform", AssetRef<AudioClip>("", clip)});

    tuning = std::make_shared<Settings>();
    tuning->hitMask = Layers({9, 10, 11, 12, 18, 19, 20, 26});
    tuning->pierceMask = Layers({9, 11, 18, 19, 20});
    tuning->wallMask = LayerMask::Of(layers::kWall);
    tuning->shellRotateSpeed = 0.1f;
    user = &world.Create("User").AddComponent<User>();
    user->settings = AssetRef<Settings>("", tuning);

    SceneObject& holder = world.Create("FighterHolder");
    holder.SetActive(false);
    fighter = &world.Create("Fighter", &holder.transform()).AddComponent<Fighter>();
    SceneObject& spawn = world.Create("Spawn");
    spawn.transform().SetPosition({0.0f, 1.0f, 0.0f});
    fighter->shellSpawnPoint = spawn;
    fighter->speedShell = 8.0f;
    user->fighter = fighter;
    if (auto made = Resources::Load<Template>("Knives/Knife_Default")) knife = *made;
  }
  ~KnifeWorld() {
    Time::SetTimeScale(1.0f);
    AudioHandler::ResetClassValues();
  }

  static LayerMask Layers(std::initializer_list<int> list) {
    LayerMask mask;
    for (int layer : list) mask = mask | LayerMask::Of(layer);
    return mask;
  }
  /// A fresh knife in a holder, as the Fighter keeps it in the hand.
  Shell& Knife() {
    SceneObject& hand = world.Create("Hand");
    SceneObject* made = Instantiate(knife, &hand.transform());
    return *made->GetComponent<Shell>();
  }
  /// A static box of `size` at `position` on `layer`.
  SceneObject& Box(const char* name, int layer, Vec3 position, Vec3 size = Vec3(1.0f)) {
    SceneObject& box = world.Create(name);
    box.SetLayer(layer);
    box.transform().SetPosition(position);
    box.AddComponent<BoxCollider>().SetSize(size);
    return box;
  }
  int platformSounds() const { return AudioHandler::instance->soundSource->oneShotCount(); }

  TempDataDir dir;
  platform::testing::World world;
  std::shared_ptr<Settings> tuning;
  User* user = nullptr;
  Fighter* fighter = nullptr;
  AssetRef<Template> knife;
};

bool Alive(const Ref<SceneObject>& object) { return object && !object->IsBeingDestroyed(); }

TEST(Shell, TheFirstContactOnTheHitMaskSpendsTheKnifeAndLaterOnesAreIgnored) {
  KnifeWorld w;
  // Two glass panes overlap where the knife is released: both touch it in
  // the first physics step.
  SceneObject& left = w.Box("Left", layers::kGlass, {-0.2f, 1.0f, 0.0f});
  SceneObject& right = w.Box("Right", layers::kGlass, {0.2f, 1.0f, 0.0f});
  Target& a = left.AddComponent<Target>();
  Target& b = right.AddComponent<Target>();
  Shell& knife = w.Knife();
  knife.LaunchShell({0.0f, 1.0f, 10.0f});
  EXPECT_EQ(Shell::InFlightCount(), 1);
  w.world.Simulate(0.05f);
  EXPECT_TRUE(knife.isCollision);
  EXPECT_EQ(a.hits + b.hits, 1);
  EXPECT_EQ(Shell::InFlightCount(), 0);
}

TEST(Shell, AContactOffTheHitMaskLeavesTheKnifeFlyingAndAbleToHitLater) {
  KnifeWorld w;
  SceneObject& fence = w.Box("Fence", layers::kDefault, {0.0f, 0.0f, 5.0f});
  SceneObject& glass = w.Box("Glass", layers::kGlass, {0.0f, 0.0f, 6.0f});
  Target& target = glass.AddComponent<Target>();
  Shell& knife = w.Knife();
  knife.LaunchShell({0.0f, 1.0f, 10.0f});
  // Off towards the point at the Fighter's throw speed, turned on its side.
  EXPECT_NEAR(glm::distance(knife.rg->velocity(), Vec3(0.0f, 0.0f, 8.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(knife.transform().forward(), kVec3Forward), 0.0f, 1e-5f);
  EXPECT_NEAR(knife.transform().up().y, 0.0f, 1e-5f);
  EXPECT_EQ(knife.knifeDirection, kVec3Forward);
  Contact contact;
  contact.collider = fence.GetComponent<Collider>();
  knife.OnContactEnter(contact);
  EXPECT_FALSE(knife.isCollision);
  EXPECT_TRUE(knife.trail->activeSelf());
  EXPECT_TRUE(knife.deathTween.IsActive());
  EXPECT_EQ(Shell::InFlightCount(), 1);
  contact.collider = glass.GetComponent<Collider>();
  knife.OnContactEnter(contact);
  EXPECT_TRUE(knife.isCollision);
  EXPECT_EQ(target.hits, 1);
  DestroyNow(&knife.sceneObject());
  EXPECT_EQ(Shell::InFlightCount(), 0);
}

TEST(Shell, SurfaceLayersSoundWhetherOrNotTheKnifeSticks) {
  struct Case {
    int layer;
    bool sticks;  // in the pierce mask of KnifeWorld
    bool sound;
  };
  const Case cases[] = {
      {layers::kFloor, true, true},
      {layers::kWall, false, true},
      {layers::kDestructible, true, false},
      {layers::kGlass, false, false},
  };
  for (const Case& c : cases) {
    KnifeWorld w;
    SceneObject& box = w.Box("Surface", c.layer, {0.0f, 1.0f, 6.0f});
    Shell& knife = w.Knife();
    knife.LaunchShell({0.0f, 1.0f, 10.0f});
    knife.Hit(box);
    EXPECT_EQ(w.platformSounds(), c.sound ? 1 : 0) << "layer " << c.layer;
    EXPECT_EQ(knife.transform().parent() == &box.transform(), c.sticks) << "layer " << c.layer;
  }
}

TEST(Shell, AStuckKnifeLosesItsBodyTrailAndSpinAndIsNeverRemovedByTheTimer) {
  KnifeWorld w;
  SceneObject& crate = w.Box("Crate", layers::kDestructible, {0.0f, 1.0f, 3.0f});
  Shell& knife = w.Knife();
  Ref<SceneObject> object(knife.sceneObject());
  knife.LaunchShell({0.0f, 1.0f, 10.0f});
  w.world.Simulate(0.2f);  // mid-spin
  knife.Hit(crate);
  w.world.Frame();
  EXPECT_EQ(knife.transform().parent(), &crate.transform());
  EXPECT_EQ(knife.GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(knife.trail->activeSelf());
  EXPECT_FALSE(knife.deathTween.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(knife.rotateAxis->Id()));
  EXPECT_EQ(knife.rotateAxis->localRotation(), QuatIdentity());
  EXPECT_FALSE(knife.GetComponent<Collider>()->enabled());
  // The grip quivers, then settles straight.
  w.world.Simulate(0.05f);
  EXPECT_LT(std::abs(knife.model->transform().localRotation().w), 0.99999f);
  w.world.Simulate(1.0f);
  EXPECT_NEAR(std::abs(knife.model->transform().localRotation().w), 1.0f, 1e-6f);
  const Vec3 stuckAt = knife.transform().position();
  w.world.Simulate(10.0f);
  ASSERT_TRUE(Alive(object));
  EXPECT_NEAR(glm::distance(knife.transform().position(), stuckAt), 0.0f, 1e-4f);
}

TEST(Shell, OnlyAStraightThrowThatHitsNothingIsRemovedSevenRealSecondsLater) {
  struct Case {
    const char* name;
    bool calculated;
    float timeScale;
    bool goneAfterSevenSeconds;
  };
  const Case cases[] = {
      {"straight", false, 1.0f, true},
      {"straight in slow motion", false, 0.1f, true},
      {"calculated", true, 1.0f, false},
  };
  for (const Case& c : cases) {
    KnifeWorld w;
    Time::SetTimeScale(c.timeScale);
    SceneObject& enemyObject = w.world.Create("Enemy");
    enemyObject.transform().SetPosition({0.0f, 1.0f, 6.0f});
    Enemy& enemy = enemyObject.AddComponent<Enemy>();
    enemy.face = enemyObject.AddComponent<MeshRenderer>();
    Shell& knife = w.Knife();
    Ref<SceneObject> object(knife.sceneObject());
    if (c.calculated) {
      knife.CalculatedLaunch(enemy);
    } else {
      knife.LaunchShell({0.0f, 1.0f, -10.0f});  // away from everything
    }
    w.world.Simulate(6.8f);
    EXPECT_TRUE(Alive(object)) << c.name;
    Time::SetTimeScale(c.timeScale);  // an aimed throw's slow motion has passed
    w.world.Simulate(0.4f);
    EXPECT_EQ(Alive(object), !c.goneAfterSevenSeconds) << c.name;
    EXPECT_EQ(Shell::InFlightCount(), c.goneAfterSevenSeconds ? 0 : 1) << c.name;
    w.world.Simulate(20.0f);
    EXPECT_EQ(Alive(object), !c.goneAfterSevenSeconds) << c.name;
  }
}

TEST(Shell, AnAimedThrowEndsOnTheFaceWhereverItMovesAndSlowsTheGameHalfwayEvenAfterAHit) {
  KnifeWorld w;
  SceneObject& enemyObject = w.world.Create("Enemy");
  Enemy& enemy = enemyObject.AddComponent<Enemy>();
  SceneObject& face = w.world.Create("Face", &enemyObject.transform());
  enemy.face = face.AddComponent<MeshRenderer>();
  face.transform().SetPosition({0.0f, 1.5f, 10.0f});  // 10 units away: one second of flight
  Shell& knife = w.Knife();
  knife.CalculatedLaunch(enemy);
  EXPECT_EQ(knife.knifeDirection, Vec3(0.0f, 0.5f, 10.0f));  // the raw offset
  EXPECT_FALSE(knife.deathTween.IsActive());
  w.world.Simulate(0.3f);
  EXPECT_FALSE(w.user->SlowmotionTween.IsActive());
  face.transform().SetPosition({3.0f, 2.0f, 9.0f});
  w.world.Simulate(0.3f);
  EXPECT_TRUE(w.user->SlowmotionTween.IsActive());
  w.world.Simulate(1.5f);  // the rest of the path, however slowly the game runs
  EXPECT_NEAR(glm::distance(knife.transform().position(), face.transform().position()), 0.0f, 1e-3f);

  // A second throw that strikes at once still slows the game halfway.
  Time::SetTimeScale(1.0f);
  w.world.Simulate(2.0f);
  ASSERT_FALSE(w.user->SlowmotionTween.IsActive());
  Shell& early = w.Knife();
  early.CalculatedLaunch(enemy);
  early.Hit(w.Box("Glass", layers::kGlass, {0.0f, 1.0f, 0.5f}));
  EXPECT_FALSE(early.calculatedPathTween.IsActive());
  w.world.Simulate(0.6f);
  EXPECT_TRUE(w.user->SlowmotionTween.IsActive());
}

TEST(Shell, MagicFireBurnsOverTheKnifeModelUntilTheHitAndIsSkippedWithoutItsTemplate) {
  KnifeWorld w;
  Shell& plain = w.Knife();
  plain.EnableMagicFire();  // the tuning names no fire: logged, nothing added
  EXPECT_FALSE(plain.magicFire);

  auto fire = Template::Parse(R"({"name": "Fire", "components": [{"type": "ParticleSystem"}],
      "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem"}]}]})",
                              "Fire.prefab");
  ASSERT_TRUE(fire) << fire.error().Message();
  w.tuning->BoosterOnlyHeadshotsFire = AssetRef<Template>("", *fire);
  Shell& knife = w.Knife();
  knife.EnableMagicFire();
  ASSERT_TRUE(knife.magicFire);
  EXPECT_EQ(knife.magicFire->transform().parent(), &knife.transform());
  const MeshRenderer* blade = knife.GetComponentInChildren<MeshRenderer>();
  ParticleSystem& sparks = *knife.magicFire->transform().GetChild(0).sceneObject().GetComponent<ParticleSystem>();
  for (const ParticleSystem* emitter : {knife.magicFire.Get(), &sparks}) {
    EXPECT_EQ(emitter->shape.shapeType, ParticleSystem::ShapeType::MeshRenderer);
    EXPECT_EQ(emitter->shape.meshRenderer.Get(), blade);
  }
  w.world.Simulate(0.2f);
  EXPECT_TRUE(knife.magicFire->isEmitting());
  knife.LaunchShell({0.0f, 1.0f, 10.0f});
  knife.Hit(w.Box("Glass", layers::kGlass, {0.0f, 1.0f, 3.0f}));
  EXPECT_FALSE(knife.magicFire->isEmitting());
  EXPECT_FALSE(sparks.isEmitting());
}

/// An enemy whose one body (without gravity, so the test places it) carries
/// a torso on layer 18 at (0, 1, 0), and a wall behind it along +Z.
struct NailScene {
  NailScene(KnifeWorld& w, Enemy::EnemyType type, float wallDistance) : w(w) {
    root = &w.world.Create("Enemy");
    body = &root->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);  // the test places it, also once a hit has freed it
    enemy = &root->AddComponent<Enemy>();
    enemy->enemyType = type;
    enemy->rgSegments = {body};
    root->AddComponent<AI>();
    torso = &w.world.Create("Torso", &root->transform());
    torso->SetLayer(layers::kEnemyBody);
    torso->transform().SetPosition({0.0f, 1.0f, 0.0f});
    torso->AddComponent<BoxCollider>().SetSize({0.6f, 0.6f, 0.1f});
    // The wall's near face lies `wallDistance` beyond the knife at (0, 1, 0).
    w.Box("Wall", layers::kWall, {0.0f, 1.0f, wallDistance + 0.5f}, {4.0f, 4.0f, 1.0f});
    knife = &w.Knife();
    knife->LaunchShell({0.0f, 1.0f, 10.0f});
    knife->Hit(*torso);
  }
  bool nailed() const { return enemy->isNail; }

  KnifeWorld& w;
  SceneObject* root = nullptr;
  SceneObject* torso = nullptr;
  Rigidbody* body = nullptr;
  Enemy* enemy = nullptr;
  Shell* knife = nullptr;
};

TEST(Shell, AWallWithinTwoUnitsStartsTheNailCheckWhichNailsOnlyWithinReach) {
  struct Case {
    const char* name;
    Enemy::EnemyType type;
    float wall;  // distance from the knife to the wall's face
    bool checks;
    bool nailsAtOnce;
  };
  using T = Enemy::EnemyType;
  // The probe is a sphere of radius 0.1: it reaches a face 0.1 beyond its length.
  const Case cases[] = {
      {"classic, wall right behind", T::classic, 0.5f, true, true},
      {"classic, wall at 0.7", T::classic, 0.7f, true, false},
      {"big, wall at 0.7", T::big, 0.7f, true, true},
      {"big, wall at 1", T::big, 1.0f, true, false},
      {"classic, wall at 2", T::classic, 2.0f, true, false},
      {"wall too far", T::classic, 2.5f, false, false},
  };
  for (const Case& c : cases) {
    KnifeWorld w;
    NailScene s(w, c.type, c.wall);
    EXPECT_EQ(s.knife->checkWall, c.checks) << c.name;
    w.world.Simulate(0.05f);
    EXPECT_EQ(s.nailed(), c.nailsAtOnce) << c.name;
    if (!c.nailsAtOnce) {
      EXPECT_FALSE(s.enemy->dead) << c.name;
      continue;
    }
    EXPECT_TRUE(s.enemy->dead) << c.name;
    EXPECT_EQ(s.enemy->HP, 0.0f) << c.name;
    EXPECT_FALSE(s.root->GetComponent<AI>()->enabled()) << c.name;
    ASSERT_NE(s.root->GetComponent<HingeJoint>(), nullptr) << c.name;
    EXPECT_EQ(s.root->GetComponent<HingeJoint>()->connectedBody(), nullptr) << c.name;  // a static wall
    EXPECT_EQ(s.body->constraints(), static_cast<std::uint32_t>(kFreezeRotation)) << c.name;
  }
}

TEST(Shell, TheNailCheckFollowsTheStruckPartUntilItComesWithinReach) {
  KnifeWorld w;
  NailScene s(w, Enemy::EnemyType::classic, 1.0f);
  w.world.Simulate(0.5f);
  EXPECT_FALSE(s.nailed());
  // The hit throws the body backwards; the knife in it goes along.
  s.root->transform().SetPosition({0.0f, 0.0f, 0.6f});
  w.world.Simulate(0.05f);
  EXPECT_TRUE(s.nailed());
  EXPECT_EQ(s.enemy->HP, 0.0f);
  w.world.Simulate(0.5f);  // a nailed enemy is not nailed again
  EXPECT_EQ(s.root->GetComponentsInChildren<HingeJoint>().size(), 1u);
}

TEST(Shell, TheNailCheckStopsOnceTheEnemyOrTheStruckPartIsGone) {
  for (bool partGoes : {false, true}) {
    KnifeWorld w;
    NailScene s(w, Enemy::EnemyType::classic, 1.0f);
    ASSERT_TRUE(s.knife->checkWall);
    if (partGoes) {
      Destroy(s.body);
    } else {
      Destroy(s.enemy);
    }
    w.world.Simulate(0.2f);
    EXPECT_FALSE(s.knife->checkWall) << (partGoes ? "part" : "enemy");
  }
}

}  // namespace
