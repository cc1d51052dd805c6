// The hostage on the game's own template: saved when no living enemy stands
// near, killed by an unprotected knife (and only once), the slow motion only
// when a revive can be offered, brought back by a booster, and walked into
// the transport at the finish.
#include <gtest/gtest.h>

#include <string>

#include "boss/helycopter.h"
#include "characters/hostage.h"
#include "core/persistent_keys.h"
#include "fighter/fighter.h"
#include "fighter/shell.h"
#include "platform/animation/animator.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/os/network.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time/time.h"
#include "tests/stages/stage_fixture.h"
#include "ui/ui_revive.h"

namespace {

using namespace platform;
using namespace stage_testing;

/// A Classic male hostage ("H", radius 6) at the first enemy stop, optional
/// stand-in enemies, the transport, and a knife flying along +Z.
struct HostageStage {
  // The enemy nodes go in ahead of the hostage and the transport, and all of them are siblings
  // under the loaded stage, which is why the hostage is found by the path TestStage/H.
  explicit HostageStage(json enemies = json::array()) {
    // The chest speed of 6 expected in the death test rests on these forces together with the
    // knife direction (0, 0, 1) set below.
    stage.tuning().enemyForce = {2.0f, 6.0f, 3.0f, 9.0f, 4.0f};
    json others = std::move(enemies);
    others.push_back({{"name", "H"}, {"template", "Characters/Hostage"},
                      {"transform", {{"localPosition", {0, 0, 4}}, {"localRotation", {0, 180, 0}}}}});
    others.push_back(TransportNode());
    level = stage.Load(StageNode({WaypointNode("Start", 0, -4), WaypointNode("Stop", 0, 0, "Enemy"),
                                  WaypointNode("End", 0, 20, "Finish")}, others));
    hostage = SceneManager::ActiveScene().Find("TestStage/H")->GetComponent<Hostage>();
    auto knifeTemplate = Resources::Load<Template>("Knives/Knife_Default");
    if (knifeTemplate) knife = Instantiate(*knifeTemplate)->GetComponent<Shell>();
    knife->knifeDirection = Vec3(0.0f, 0.0f, 1.0f);
    // The lambda holds a pointer to this fixture, so the fixture must stay where it was built and
    // not be copied or moved.
    user().onRevive.Add([this] { ++offers; });
  }
  User& user() { return stage.game.user(); }
  // The game has to be running before time passes, because a hostage on the start screen is not
  // saved. With no enemies the default 0.1 s leaves the hostage already saved and listed in the
  // level.
  void Run(float seconds = 0.1f) {
    user().RunGame();
    stage.game.world.Simulate(seconds);
  }
  // The path runs from the hostage's own transform and must exist, since the result of the search
  // is dereferenced directly.
  Transform& Part(const char* path) { return *hostage->transform().Find(path); }
  float Grey() { return hostage->mesh[0]->material().GetFloat("_Grayscale"); }

  // Declared first, so it is built before the constructor body uses it and destroyed last, after
  // the knife reference has been released. The level and hostage pointers do not own what they
  // point to.
  StageWorld stage{ParkedFighter()};
  Level* level = nullptr;
  Hostage* hostage = nullptr;
  Ref<Shell> knife;
  int offers = 0;
};

// The hostage stands at z 4 with radius 6, so an enemy at z 6 is 2 units away and holds up the
// saving, while one at z 12 is 8 units away and does not count.
TEST(Hostage, IsSavedAtOnceWhenNoLivingEnemyStandsWithinItsRadius) {
  struct Case {
    const char* name;
    float enemyZ;  // where the one enemy stands; 0 for none
    bool enemyDead;
    bool running;
    bool saved;
  } cases[] = {
      {"no enemy", 0, false, true, true},
      {"living enemy near", 6, false, true, false},
      {"dead enemy near", 6, true, true, true},
      {"living enemy beyond the radius", 12, false, true, true},
      {"start screen", 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json enemies = json::array();
    if (c.enemyZ > 0) enemies.push_back(EnemyNode("E", 0, c.enemyZ));
    HostageStage s(enemies);
    ASSERT_TRUE(s.hostage);
    // Set before the first frame, so that the hostage's very first look around already finds this
    // enemy dead.
    if (c.enemyDead) SceneManager::ActiveScene().Find("TestStage/E")->GetComponent<Enemy>()->dead = true;
    if (c.running) s.user().RunGame();
    // A single frame is all the hostage gets to decide, which is what "at once" means here.
    s.stage.game.world.Frame();
    EXPECT_EQ(s.hostage->isSaved, c.saved);
    EXPECT_EQ(s.level->hostages.size(), c.saved ? 1u : 0u);
    // Just the "living enemy near" row expects an entry: a dead enemy at the same spot is left out
    // of the list.
    EXPECT_EQ(s.hostage->nearbyEnemies.size(), c.enemyZ == 6 && !c.enemyDead && c.running ? 1u : 0u);
    // Long enough for the animator and the two icons to settle. The icons end as opposites: on
    // saving, help shrinks from 1 to 0 while reward grows from 0 to 1.
    s.stage.game.world.Simulate(1.1f);
    EXPECT_EQ(s.hostage->anim->CurrentStateName(), c.saved ? "Saved" : "Wait");
    EXPECT_EQ(s.hostage->face->sharedMaterial() == s.hostage->faceSave.get(), c.saved);
    EXPECT_NEAR(s.hostage->help->transform().localScale().x, c.saved ? 0.0f : 1.0f, 1e-4f);
    EXPECT_NEAR(s.hostage->reward->transform().localScale().x, c.saved ? 1.0f : 0.0f, 1e-4f);
    EXPECT_EQ(s.level->hostages.size(), c.saved ? 1u : 0u);  // listed once only
  }
}

TEST(Hostage, AProtectedStrikeOnlyRemovesTheKnife) {
  enum class Guard { GodMode, HeadshotsBooster, CalculatedThrow };
  // Each pass builds a new stage and switches on one guard, so every guard has to protect the
  // hostage by itself.
  for (Guard g : {Guard::GodMode, Guard::HeadshotsBooster, Guard::CalculatedThrow}) {
    SCOPED_TRACE(static_cast<int>(g));
    HostageStage s;
    if (g == Guard::GodMode) s.stage.tuning().hostageGodMode = true;
    if (g == Guard::HeadshotsBooster) Prefs::SetString(PersistentKeys::kBooster, "Only_Headshots");
    if (g == Guard::CalculatedThrow) s.user().fighter->currentWeaponMode = Fighter::WeaponMode::calculated_throw;
    s.Run();
    s.hostage->TakeHit(s.Part("Pelvis/Spine/Head"), *s.knife);
    // Longer than the 0.8 s wait before a revive offer, so an offer started by mistake would have
    // arrived before the count is checked.
    s.stage.game.world.Simulate(1.0f);
    EXPECT_FALSE(s.knife);  // destroyed
    EXPECT_FALSE(s.hostage->isDead);
    EXPECT_EQ(s.offers, 0);
    EXPECT_TRUE(s.hostage->rgSegments[0]->isKinematic());
    // The booster lives in the preferences rather than in the stage object, so it is overwritten
    // before the next pass. The checks above are EXPECTs, which do not leave the loop early, so
    // this line is reached even when one fails.
    Prefs::SetString(PersistentKeys::kBooster, "");
  }
}

TEST(Hostage, AKnifeKillsItOnceAndTheOfferFollowsInRealTime) {
  HostageStage s;
  auto spark = Parse({{"name", "Spark"}}, "Spark.prefab");
  // Only the third slot has a template, so any Spark in the scene must have come from that slot.
  s.stage.tuning().hitParticles = {{}, {}, AssetRef<Template>("Test/Spark", spark)};
  s.Run();
  // Looks at root objects alone and compares the whole name, so a spark parented to the hostage
  // would not be counted.
  auto sparks = [] {
    int n = 0;
    for (const auto& o : SceneManager::ActiveScene().roots()) n += o->name() == "Spark";
    return n;
  };
  Transform& chest = s.Part("Pelvis/Spine");
  s.hostage->TakeHit(chest, *s.knife);
  EXPECT_TRUE(s.hostage->isDead);
  EXPECT_FLOAT_EQ(s.Grey(), Hostage::kDeadGrey);
  EXPECT_FALSE(s.hostage->anim->enabled());
  for (const auto& part : s.hostage->rgSegments) EXPECT_FALSE(part->isKinematic());
  // Pushed as an enemy's chest would be: (k.x, bodyForceUp, k.z) × bodyForce.
  EXPECT_NEAR(chest.sceneObject().GetComponent<Rigidbody>()->velocity().z, 6.0f, 1e-3f);
  EXPECT_EQ(sparks(), 1);
  EXPECT_TRUE(s.knife);  // an unprotected strike leaves the knife alone

  s.hostage->TakeHit(s.Part("Pelvis/Spine/Head"), *s.knife);  // a second knife: nothing at all
  EXPECT_EQ(sparks(), 1);
  // The slow motion must not stretch the wait: 0.8 s of real time.
  s.stage.game.world.Simulate(0.7f);
  // The two checks bracket the wait: at 0.7 s there is no offer yet, at 0.9 s there is one. The
  // further 2 s show that the second strike did not queue another.
  EXPECT_EQ(s.offers, 0);
  s.stage.game.world.Simulate(0.2f);
  EXPECT_EQ(s.offers, 1);
  s.stage.game.world.Simulate(2.0f);
  EXPECT_EQ(s.offers, 1);
}

// Slow motion needs both a reachable network and an unused revive; each of the last two rows takes
// away one of these.
TEST(Hostage, SlowsTheGameOnlyWhenAReviveCanBeOffered) {
  struct Case {
    const char* name;
    bool reachable;
    int revivesUsed;
    bool slowed;
  } cases[] = {{"online, no revive used", true, 0, true},
               {"offline", false, 0, false},
               {"revive already used", true, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostageStage s;
    Network::ForceReachable(c.reachable);
    // The stage may come without a revive screen, so one is made when needed; the fields set next
    // must have an object to live on.
    if (!s.user().UIManager->reviveScreen)
      s.user().UIManager->reviveScreen = &s.stage.game.world.Create("Revive").AddComponent<UIRevive>();
    // The flag and the count are set together, so the "already used" row does not tell which of
    // them prevents the slow motion.
    s.user().UIManager->reviveScreen->reviveSucceed = c.revivesUsed > 0;
    s.user().UIManager->reviveScreen->revivesCount = c.revivesUsed;
    s.Run();
    s.hostage->TakeHit(s.Part("Pelvis"), *s.knife);
    // Stops short of the 0.8 s at which the offer comes, so the time scale is read while the slow
    // motion is still in force.
    s.stage.game.world.Simulate(0.5f);
    if (c.slowed)
      EXPECT_LT(Time::timeScale(), 0.8f);
    else
      EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // Removes the forced answer, which is set through a static call and so is not tied to the life
    // of this stage.
    Network::ForceReachable(std::nullopt);
  }
}

TEST(Hostage, ABoosterBringsADeadHostageBackAndLeavesALivingOneAlone) {
  HostageStage s;
  s.Run();
  // Taken while the animator still drives the body, as the pose to which the revived head must
  // return.
  const Vec3 headRest = s.Part("Pelvis/Spine/Head").localPosition();
  s.hostage->TakeHitBuster(s.Part("Pelvis"), s.knife->sceneObject(), *s.knife);
  EXPECT_FLOAT_EQ(s.Grey(), 0.0f);  // unharmed, untouched

  s.hostage->TakeHit(s.Part("Pelvis/Spine/Head"), *s.knife);
  // Without this fall the head would still be near its rest position, and the distance check below
  // would pass even if the revive restored nothing.
  s.stage.game.world.Simulate(0.3f);  // the body falls
  s.hostage->TakeHitBuster(s.Part("Pelvis"), s.knife->sceneObject(), *s.knife);
  EXPECT_FALSE(s.hostage->isDead);
  // The hostage was saved during Run, and neither the death nor the revive clears that, which is
  // why the reward icon is expected back at full size.
  EXPECT_TRUE(s.hostage->isSaved);  // kept as it was
  EXPECT_FLOAT_EQ(s.Grey(), Hostage::kRevivedGrey);
  EXPECT_TRUE(s.hostage->anim->enabled());
  for (const auto& part : s.hostage->rgSegments) EXPECT_TRUE(part->isKinematic());
  EXPECT_NEAR(glm::distance(s.Part("Pelvis/Spine/Head").localPosition(), headRest), 0.0f, 0.05f);
  s.stage.game.world.Simulate(2.0f);  // the death's slow motion may still be easing out
  EXPECT_NEAR(s.hostage->reward->transform().localScale().x, 1.0f, 1e-4f);  // saved: the reward shows again
}

TEST(Hostage, WalksToTheTransportJumpsInAndTheTransportTakesOff) {
  HostageStage s;
  s.Run();
  // MoveHostage works on the level's list, so the hostage must have been saved and listed first.
  ASSERT_EQ(s.level->hostages.size(), 1u);
  StartRoutine(*s.level, s.level->MoveHostage());
  // Checked before any time is simulated: the routine hides the reward in the part it runs as soon
  // as it is started.
  EXPECT_FALSE(s.hostage->reward->activeSelf());
  s.stage.game.world.Simulate(0.5f);
  EXPECT_EQ(s.hostage->anim->CurrentStateName(), "Walk");
  s.stage.game.world.Simulate(1.6f);  // arrived at the walk point: the jump
  EXPECT_EQ(s.hostage->anim->CurrentStateName(), "Jump");
  // The transport is already flying at 2.1 s, while the hostage is still in its jump.
  EXPECT_TRUE(Helycopter::instance->isFlying());
  s.stage.game.world.Simulate(1.2f);
  // The entry stays in the list but its reference is now empty, so code that walks the list after
  // boarding must test each entry.
  EXPECT_FALSE(s.level->hostages[0]);  // gone aboard
}

}  // namespace
