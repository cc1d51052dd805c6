// The booster projectiles on their own: the launch (collider, start point,
// push), the first contact being the only one, the removal, the dynamite's
// blast and the dust shot's souls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_components.h"
#include "core/settings.h"
#include "core/user.h"
#include "fighter/booster_shell.h"
#include "fighter/dynamite_shell.h"
#include "fighter/fighter.h"
#include "fighter/thanos_shell.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/render/particle_system.h"
#include "platform/time/time.h"
#include "tests/core/game_world.h"
#include "tests/support/world.h"

namespace {

using namespace platform;
using game_testing::TempDataDir;
using HyperCasual::Core::Settings;

/// Something a projectile can strike; records the booster hits it takes.
class Target : public Component, public IDamageable {
 public:
  std::vector<std::string> hits;  ///< the projectiles' type names
  void TakeHit(Transform&, Shell&) override {}
  void TakeHitBuster(Transform&, SceneObject&, IShell& shell) override {
    // The cross-cast from IShell to Component yields the concrete class name, which can differ
    // from the template name: a "FreezeBolt" is recorded as "FreezeShell".
    hits.emplace_back(dynamic_cast<Component&>(shell).TypeName());
  }
};

/// A pane a blast can break; records whether it did so with its sound.
class Pane : public Component, public IBreakable {
 public:
  int broken = 0;
  int withSound = 0;
  void BreakObject(bool playSound) override {
    ++broken;
    withSound += playSound ? 1 : 0;
  }
};

/// A game controller with the game's hit mask and a Fighter (inactive: only
/// its fields are read) throwing at 8 from a spawn point at (0, 1, 0).
struct ShotWorld {
  // Members are already built when this body runs, in declaration order, so dir exists before
  // Prefs opens its path and, being first, is destroyed after world.
  ShotWorld() {
    Prefs::Open(dir.path());
    RegisterGameComponents();
    tuning = std::make_shared<Settings>();
    // Projectile contacts are filtered by this mask. The first-contact test relies on the default
    // layer being absent from it.
    for (int layer : {9, 10, 11, 12, 18, 19, 20, 26}) tuning->hitMask = tuning->hitMask | LayerMask::Of(layer);
    user = &world.Create("User").AddComponent<User>();
    user->settings = AssetRef<Settings>("", tuning);
    SceneObject& holder = world.Create("FighterHolder");
    // Switch the holder off before the Fighter is added below it. In the other order the Fighter
    // could become active and run its own start-up code in the middle of a projectile test.
    holder.SetActive(false);
    fighter = &world.Create("Fighter", &holder.transform()).AddComponent<Fighter>();
    SceneObject& spawn = world.Create("Spawn");
    spawn.transform().SetPosition({0.0f, 1.0f, 0.0f});
    fighter->shellSpawnPoint = spawn;
    fighter->speedShell = 8.0f;
    user->fighter = fighter;
  }
  // The time scale is global, so it is put back here, where it also runs when an ASSERT leaves the
  // test early.
  ~ShotWorld() { Time::SetTimeScale(1.0f); }

  /// A fresh projectile of `kind` held at (0.5, 0.5, 0.5).
  BoosterShell& Projectile(const char* kind) {
    auto made = Resources::Load<Template>(std::string("Boosters/") + kind);
    EXPECT_TRUE(made) << kind;
    SceneObject& hand = world.Create("Hand");
    hand.transform().SetPosition({0.5f, 0.5f, 0.5f});
    // Being made under the hand gives the launch a parent to detach from and a position distinct
    // from the spawn point at (0, 1, 0), so the two possible start points can be told apart.
    return *Instantiate(*made, &hand.transform())->GetComponent<BoosterShell>();
  }
  SceneObject& Box(const char* name, int layer, Vec3 position) {
    SceneObject& box = world.Create(name);
    box.SetLayer(layer);
    box.transform().SetPosition(position);
    box.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
    return box;
  }

  TempDataDir dir;
  platform::testing::World world;
  std::shared_ptr<Settings> tuning;
  User* user = nullptr;
  Fighter* fighter = nullptr;
};

// Both checks are needed: destruction is deferred, so between the request and the end of the frame
// the reference still resolves while the object is already marked.
bool Alive(const Ref<SceneObject>& object) { return object && !object->IsBeingDestroyed(); }

TEST(BoosterShell, EachKindLeavesWithItsColliderOnFromItsOwnStartUnderItsOwnPush) {
  struct Case {
    const char* kind;
    bool fromSpawnPoint;
    float speed;  ///< 1 kg bodies: the push is the speed
  };
  // Dynamite's 8 equals the speedShell given to the Fighter in ShotWorld, while the other kinds
  // are expected to leave faster than that.
  const Case cases[] = {
      {"Dynamite", true, 8.0f}, {"FreezeBolt", false, 55.0f}, {"LightningArc", false, 55.0f}, {"DustShot", true, 40.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ShotWorld w;
    BoosterShell& shot = w.Projectile(c.kind);
    Collider* collider = shot.GetComponent<Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->enabled());  // harmless while it waits in the hand
    const Vec3 from = c.fromSpawnPoint ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(0.5f, 0.5f, 0.5f);
    // The aim lies 10 straight ahead of the expected start, so the direction is exactly +z: (0, 1,
    // 10) for Dynamite. Leaving from the hand at (0.5, 0.5, 0.5) instead would slant the velocity
    // and fail the checks below.
    shot.LaunchShell(from + Vec3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(collider->enabled());
    EXPECT_EQ(shot.transform().parent(), nullptr);
    EXPECT_NEAR(glm::distance(shot.transform().position(), from), 0.0f, 1e-5f);
    // Read before any physics step, so gravity has not yet altered the launch velocity.
    EXPECT_NEAR(glm::distance(shot.rg->velocity(), Vec3(0.0f, 0.0f, c.speed)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(shot.transform().forward(), kVec3Forward), 0.0f, 1e-5f);
  }
}

TEST(BoosterShell, OnlyTheFirstContactOnTheHitMaskCountsAndTheProjectileGoesAtOnce) {
  ShotWorld w;
  SceneObject& fence = w.Box("Fence", layers::kDefault, {0.0f, 1.0f, 3.0f});
  SceneObject& first = w.Box("First", layers::kDestructible, {0.0f, 1.0f, 4.0f});
  SceneObject& second = w.Box("Second", layers::kDestructible, {0.0f, 1.0f, 5.0f});
  Target& a = first.AddComponent<Target>();
  Target& b = second.AddComponent<Target>();
  BoosterShell& shot = w.Projectile("FreezeBolt");
  Ref<SceneObject> object(shot.sceneObject());
  shot.LaunchShell({0.0f, 1.0f, 10.0f});
  // Contacts are built by hand and passed straight to the handler, which fixes their order and
  // lets two strikes fall within one frame, as when a projectile touches two bodies in the same
  // step.
  Contact contact;
  contact.collider = fence.GetComponent<Collider>();
  shot.OnContactEnter(contact);
  // A layer outside the mask must not use up the single hit, otherwise the projectile would be
  // spent on the fence and never strike the first box.
  EXPECT_FALSE(shot.isCollision);
  EXPECT_TRUE(Alive(object));
  contact.collider = first.GetComponent<Collider>();
  shot.OnContactEnter(contact);
  contact.collider = second.GetComponent<Collider>();
  // The projectile is already marked for destruction but exists until the frame ends, so a late
  // contact can still arrive and has to be ignored.
  shot.OnContactEnter(contact);
  EXPECT_EQ(a.hits, std::vector<std::string>{"FreezeShell"});
  EXPECT_TRUE(b.hits.empty());
  EXPECT_FALSE(Alive(object));
  // Its frost and impact were left behind to play out.
  w.world.Frame();
  EXPECT_FALSE(object);
  EXPECT_FALSE(SceneManager::FindAll<ParticleSystem>().empty());
}

TEST(BoosterShell, AnUnspentProjectileGoesSevenRealSecondsAfterItsLaunch) {
  ShotWorld w;
  Time::SetTimeScale(0.1f);
  BoosterShell& shot = w.Projectile("LightningArc");
  Ref<SceneObject> object(shot.sceneObject());
  shot.LaunchShell({0.0f, 1.0f, -10.0f});
  // At a scale of 0.1 these 6.9 real seconds are only 0.69 s of game time. A removal timed in game
  // seconds would take 70 real seconds and fail the last check.
  w.world.Simulate(6.9f);
  EXPECT_TRUE(Alive(object));
  w.world.Simulate(0.2f);
  EXPECT_FALSE(Alive(object));
}

TEST(BoosterShell, TheDynamiteBlastBreaksEveryPaneWithOneSoundAndLeavesOtherPropsAlone) {
  ShotWorld w;
  std::vector<Pane*> panes;
  // With the stick at (0, 1, 4), the middle pane is 0.5 away and the outer ones about 1.12, so the
  // blast has to reach past the nearest pane.
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    SceneObject& pane = w.Box("Pane", layers::kGlass, {x, 1.0f, 4.5f});
    pane.SetTag(std::string(kGlassTag));
    panes.push_back(&pane.AddComponent<Pane>());
  }
  // The crate is 0.8 from the stick, nearer than the outer panes, and can be broken as they can.
  // What spares it is therefore not distance but that it is not glass.
  SceneObject& crate = w.Box("Crate", layers::kDestructible, {0.0f, 0.2f, 4.0f});
  Pane& notGlass = crate.AddComponent<Pane>();
  Target& struck = crate.AddComponent<Target>();
  BoosterShell& stick = w.Projectile("Dynamite");
  stick.LaunchShell({0.0f, 1.0f, 10.0f});
  // Moved after the launch, because launching puts the stick at the spawn point. Hit is then
  // called directly, so the blast centre is known exactly.
  stick.transform().SetPosition({0.0f, 1.0f, 4.0f});
  stick.Hit(crate);
  int broken = 0, sounds = 0;
  for (const Pane* p : panes) broken += p->broken, sounds += p->withSound;
  EXPECT_EQ(broken, 3);
  // A sum of one means a single pane was asked to play its sound, whichever came first in the
  // blast.
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(notGlass.broken, 0);
  EXPECT_EQ(struck.hits, std::vector<std::string>{"DynamiteShell"});
}

TEST(BoosterShell, TheDustShotOnAnythingButAnEnemyRaisesNoSouls) {
  ShotWorld w;
  SceneObject& wall = w.Box("Wall", layers::kWall, {0.0f, 1.0f, 4.0f});
  auto& shot = static_cast<ThanosShell&>(w.Projectile("DustShot"));
  // These references are taken before the hit because shot itself cannot be used once the
  // projectile is destroyed, whereas a Ref then simply reads as null.
  Ref<ParticleSystem> souls = shot.FXSouls;
  Ref<ParticleSystem> burst = shot.FXHit;
  shot.LaunchShell({0.0f, 1.0f, 10.0f});
  shot.Hit(wall);
  w.world.Simulate(1.0f);
  EXPECT_FALSE(souls);  // went with the projectile
  ASSERT_TRUE(burst);
  EXPECT_EQ(burst->transform().parent(), nullptr);
}

}  // namespace
