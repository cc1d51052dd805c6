// Breakable props, glass, glass floors, coins, trigger volumes and the
// clean-up of props left behind, on the real prop templates.
#include <gtest/gtest.h>

#include <algorithm>

#include "characters/animation_item.h"
#include "environment/interactable.h"
#include "fighter/fighter.h"
#include "fighter/dynamite_shell.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/math/functions.h"
#include "platform/scene/transform.h"
#include "tests/environment/prop_stage.h"

namespace {

using namespace prop_testing;

/// A kinematic ball on `layer` parked far off; a character when `character`.
Transform& Toucher(PropStage& s, const char* name, int layer, bool character) {
  // Kinematic, so gravity does not move it and a test alone decides, through SetPosition, when it
  // touches something. The Player component is what makes it a character; without it the ball is
  // just a collider on a layer.
  SceneObject& o = s.stage.game.world.scene().CreateObject(name);
  o.SetLayer(layer);
  o.transform().SetPosition(Vec3(0, 1, 25));
  o.AddComponent<Rigidbody>().SetKinematic(true);
  o.AddComponent<SphereCollider>().SetRadius(0.3f);
  if (character) o.AddComponent<Player>();
  return o.transform();
}

// Pieces already destroyed are skipped. With none left the result is -1e9, which would pass any
// "has fallen" comparison, so call it while pieces still exist.
float Highest(const std::vector<Ref<Rigidbody>>& parts) {
  float y = -1e9f;
  for (const Ref<Rigidbody>& p : parts)
    if (p) y = std::max(y, p->transform().position().y);
  return y;
}

// Unlike Highest, this follows each reference without a check, so it may be called only while
// every piece still exists.
float MeanHeight(const std::vector<Ref<Rigidbody>>& parts) {
  float sum = 0.0f;
  for (const Ref<Rigidbody>& p : parts) sum += p->transform().position().y;
  return parts.empty() ? 0.0f : sum / static_cast<float>(parts.size());
}

// A piece already marked for destruction counts as gone, even if its object has not been removed
// yet.
std::size_t Live(const std::vector<Ref<Rigidbody>>& parts) {
  std::size_t n = 0;
  for (const Ref<Rigidbody>& p : parts)
    if (p && !p->IsBeingDestroyed()) ++n;
  return n;
}

TEST(Interactable, BoxesAndGlassBreakIntoLoosePiecesAfterTheirHits) {
  struct Case {
    const char* name;
    const char* path;      // template
    const char* prop;      // the Interactable's object inside it
    int knives;            // knives that break it
    bool knifeDestroyed;   // the breaking knife goes
    float y;               // height it is placed at
  };
  // `prop` is appended to the name "P": an empty one means the template's root, "/Glass" the child
  // "P/Glass".
  const Case cases[] = {
      {"crate", "Props/Breakable/Crate", "", 1, true, 0.0f},
      {"glass pane", "Props/Breakable/GlassPane", "/Glass", 2, false, 0.0f},
      {"glass floor, held over the ground", "Props/Breakable/GlassFloor", "/Glass", 1, false, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PropStage s({Prop("P", c.path, 0, c.y, 6)});
    Interactable& prop = s.Get<Interactable>(std::string("P") + c.prop);
    // With no pieces the loops below would check nothing and still pass.
    ASSERT_FALSE(prop.destroyedBoxPart.empty());
    EXPECT_FALSE(prop.destroyedBox->activeSelf());
    const int sounds = s.Sounds();
    std::vector<Shell*> knives;
    for (int i = 0; i < c.knives; ++i) {
      EXPECT_FALSE(prop.isBroken) << "after " << i << " knives";
      knives.push_back(&s.Knife());
      prop.TakeHit(prop.transform(), *knives.back());
    }
    EXPECT_TRUE(prop.isBroken);
    // Knives before the last stuck in the glass; the last one is gone only from a box.
    for (int i = 0; i + 1 < c.knives; ++i) EXPECT_EQ(knives[i]->transform().parent(), &prop.transform());
    EXPECT_EQ(knives.back()->IsBeingDestroyed(), c.knifeDestroyed);
    // One sound for the whole series: on the pane, the knife that merely sticks adds none to the
    // count.
    EXPECT_EQ(s.Sounds(), sounds + 1);
    EXPECT_FALSE(prop.sceneObject().activeSelf());
    EXPECT_FALSE(prop.boxCollider->enabled());
    EXPECT_TRUE(prop.destroyedBox->activeInHierarchy());
    // The prop's own object is now inactive, so the broken version has to stand outside it to be
    // active in the hierarchy.
    EXPECT_EQ(prop.destroyedBox->transform().parent(), nullptr);
    for (const Ref<Rigidbody>& p : prop.destroyedBoxPart) {
      EXPECT_FALSE(p->isKinematic());
      EXPECT_EQ(p->transform().parent(), nullptr);
    }
    // A second break (another blast) changes nothing; the pieces scatter and fall.
    prop.BreakObject(true);
    EXPECT_EQ(s.Sounds(), sounds + 1);
    const float y = Highest(prop.destroyedBoxPart);
    s.Simulate(2.0f);
    EXPECT_LT(Highest(prop.destroyedBoxPart), y);
    // The 2 s above have already run, so this goes well past the pieces' lifetime.
    s.Simulate(Interactable::kPieceSeconds);
    EXPECT_EQ(Live(prop.destroyedBoxPart), 0u);
  }
}

TEST(Interactable, ABoosterProjectileCountsAsOneHitAndOnlyLeavesAGlassPaneAlone) {
  PropStage s({Prop("Pane", "Props/Breakable/GlassPane", 0, 0, 6), Prop("Box", "Props/Breakable/Crate", 3, 0, 6)});
  Interactable& glass = s.Get<Interactable>("Pane/Glass");
  Interactable& box = s.Get<Interactable>("Box");
  Shell& first = s.Knife();
  // The same projectile is used for both hits: it survives the first without being stuck or
  // destroyed, so it can deliver the second, which uses up the pane's two hits.
  glass.TakeHitBuster(glass.transform(), first.sceneObject(), first);
  EXPECT_FALSE(glass.isBroken);
  EXPECT_FALSE(first.IsBeingDestroyed());
  EXPECT_NE(first.transform().parent(), &glass.transform());  // not stuck either
  glass.TakeHitBuster(glass.transform(), first.sceneObject(), first);
  EXPECT_TRUE(glass.isBroken);
  EXPECT_FALSE(first.IsBeingDestroyed());
  Shell& second = s.Knife();
  box.TakeHitBuster(box.transform(), second.sceneObject(), second);
  EXPECT_TRUE(box.isBroken);
  EXPECT_TRUE(second.IsBeingDestroyed());
}

TEST(Interactable, ADynamiteBlastBreaksThePanesWithinItsReachAtOnce) {
  // The stick lands on the ground between the panes: the near one is within
  // the blast, the far one just outside it.
  PropStage s({Prop("Near", "Props/Breakable/GlassPane", 1.2f, 0, 6), Prop("Far", "Props/Breakable/GlassPane", -3.0f, 0, 6)});
  Interactable& near = s.Get<Interactable>("Near/Glass");
  Interactable& far = s.Get<Interactable>("Far/Glass");
  auto made = Resources::Load<Template>("Boosters/Dynamite");
  ASSERT_TRUE(made);
  auto* stick = Instantiate(**made)->GetComponent<DynamiteShell>();
  ASSERT_NE(stick, nullptr);
  // The launch only puts the stick in play. Its position is then set by hand and Hit is called
  // directly, so the blast point does not depend on the flight: 1.2 m from the near pane and 3 m
  // from the far one.
  stick->LaunchShell(Vec3(0.0f, 0.5f, 10.0f));
  stick->transform().SetPosition(Vec3(0.0f, 0.5f, 6.0f));
  stick->Hit(*s.Find("Ground"));
  EXPECT_TRUE(near.isBroken);  // at once, though a knife needs two hits
  EXPECT_TRUE(near.destroyedBox->activeInHierarchy());
  EXPECT_FALSE(far.isBroken);
  // Still the full two hits, so the far pane was not even damaged.
  EXPECT_EQ(far.glassHP, 2);
}

TEST(Interactable, SeveralPropsBrokenQuietlyPlayNoSound) {
  PropStage s({Prop("A", "Props/Breakable/Crate", -2, 0, 6), Prop("B", "Props/Breakable/Crate", 2, 0, 6)});
  const int sounds = s.Sounds();
  // The argument decides about the sound alone; the prop breaks either way.
  s.Get<Interactable>("A").BreakObject(false);
  s.Get<Interactable>("B").BreakObject(false);
  EXPECT_EQ(s.Sounds(), sounds);
  EXPECT_TRUE(s.Get<Interactable>("A").isBroken);
}

TEST(Interactable, KnivesOnCoinsAndTriggersBreakNothing) {
  json trigger = {{"name", "Zone"},
                  {"transform", At(3, 6)},
                  {"components", {{{"type", "Interactable"}, {"myType", "Trigger"}}, {{"type", "BoxCollider"}, {"isTrigger", true}}}}};
  PropStage s({Prop("Coin", "Props/Pickups/Coin", 0, 0, 6), trigger});
  // Each prop gets the three ways of breaking in turn: a knife, a projectile and a direct call.
  // The knife must survive the first for the second to be a fair try.
  for (const char* name : {"Coin", "Zone"}) {
    SCOPED_TRACE(name);
    Interactable& prop = s.Get<Interactable>(name);
    Shell& knife = s.Knife();
    prop.TakeHit(prop.transform(), knife);
    prop.TakeHitBuster(prop.transform(), knife.sceneObject(), knife);
    prop.BreakObject(true);
    EXPECT_FALSE(knife.IsBeingDestroyed());
    EXPECT_FALSE(prop.isBroken);
    EXPECT_TRUE(prop.sceneObject().activeSelf());
  }
}

TEST(Interactable, AGlassFloorGivesWayUnderItsEnemiesAndTheyDieOfTheFall) {
  // The ground leaves a 4 m square pit at (0, 8) that the glass covers.
  PropStage s({Ground("Near", 0, -3, 40, 18), Ground("Far", 0, 20, 40, 20), Ground("Left", -11, 8, 18, 4),
               Ground("Right", 11, 8, 18, 4), Prop("Floor", "Props/Breakable/GlassFloor", 0, 0, 8),
               ClassicEnemy("A", -0.6f, 0, 8.0f), ClassicEnemy("B", 0.7f, 0, 8.3f), ClassicEnemy("Aside", 4.0f, 0, 8.0f)},
              LocationType::Classic, false);
  // The enemies first stand for a second, which shows that the glass holds them; otherwise a later
  // fall would prove nothing about the break.
  s.Simulate(1.0f);
  for (const char* name : {"A", "B"}) EXPECT_GT(s.enemy(name).pelvis->position().y, 0.5f) << name;  // standing on the glass
  Interactable& glass = s.Get<Interactable>("Floor/Glass");
  Rigidbody& support = *glass.supportRg;
  const float supportY = support.transform().position().y;
  glass.TakeHit(glass.transform(), s.Knife());
  s.Simulate(2.0f);
  EXPECT_LT(support.transform().position().y, supportY - 1.0f);  // the beam dropped away
  for (const char* name : {"A", "B"}) {
    SCOPED_TRACE(name);
    // A dead enemy's object may be removed before this check, so it is looked up again and a
    // missing one counts as fallen.
    Enemy* fallen = s.Find(name) ? s.Find(name)->GetComponent<Enemy>() : nullptr;
    EXPECT_TRUE(!fallen || fallen->dead);  // died of the fall, or gone already
  }
  EXPECT_FALSE(s.enemy("Aside").dead);
  // Deaths by falling count as kills: A and B, but not Aside.
  EXPECT_EQ(Level::instance->countKillEnemy, 2);
  s.Simulate(Interactable::kSupportSeconds);
  // The beam is removed some time after it drops, and its reference then reads as empty.
  EXPECT_FALSE(glass.supportRg);
}

TEST(Interactable, ACoinIsCollectedOnceByTheFirstCharacterToTouchIt) {
  PropStage s({Prop("Coin", "Props/Pickups/Coin", 0, 0, 3)});
  Interactable& coin = s.Get<Interactable>("Coin");
  // A plain reference cannot tell that its object is gone; this one turns empty, which is how the
  // removal is seen below.
  Ref<SceneObject> coinObject(coin.sceneObject());
  const int moneys = s.user().moneys;
  // It spins while it waits.
  const float before = EulerFromQuat(coin.transform().rotation()).y;
  s.Simulate(0.5f);
  // The absolute value accepts a spin in either direction and an angle that wraps round.
  EXPECT_GT(std::abs(EulerFromQuat(coin.transform().rotation()).y - before), 30.0f);
  // Something that is no character passes through it: nothing.
  Toucher(s, "Rock", 0, false).SetPosition(coin.transform().position() + Vec3(0, 0.9f, 0));
  s.Simulate(0.1f);
  EXPECT_FALSE(coin.isDone);
  // Two characters reach it in the same step: one coin.
  for (const char* name : {"First", "Second"})
    Toucher(s, name, 0, true).SetPosition(coin.transform().position() + Vec3(0, 0.9f, 0));
  // Both characters are in place before this runs, so they overlap the coin in the same step and
  // the second must find it already taken.
  s.Simulate(0.1f);
  EXPECT_TRUE(coin.isDone);
  EXPECT_EQ(s.user().moneys, moneys + 1);
  ASSERT_TRUE(coin.effect);
  EXPECT_EQ(coin.effect->transform().parent(), nullptr);  // the sparkle stays behind
  s.Simulate(Interactable::kCoinShrinkSeconds + 0.1f);
  // From here `coin` refers to a destroyed object, so only coinObject and the user's money may be
  // read.
  EXPECT_FALSE(coinObject);
  EXPECT_EQ(s.user().moneys, moneys + 1);
}

TEST(Interactable, ACoinOnTheEnemysWayIsPickedUpAsItWalks) {
  PropStage s({Prop("Coin", "Props/Pickups/Coin", 0, 0, 4), ClassicEnemy("E", 0, 0, 7)});
  const int moneys = s.user().moneys;
  // The enemy starts at z 7 and the player stands at z -2, with the coin between them at z 4.
  s.user().player->transform().SetPosition(Vec3(0.0f, 0.0f, -2.0f));  // the enemy chases through the coin
  s.user().RunGame();
  s.Simulate(5.0f);
  // The coin goes to the user even though an enemy picked it up.
  EXPECT_EQ(s.user().moneys, moneys + 1);
  EXPECT_FALSE(s.Find("Coin"));
}

TEST(Interactable, TheFighterPicksUpTheCoinsOnItsRoute) {
  Settings running;
  // The waypoints are 12 m apart, so 2 s for a move gives the 6 m/s.
  running.moveDuration = 2.0f;  // 6 m/s, as a stage runs
  StageWorld stage(running);
  stage.Load(StageNode({WaypointNode("Start", 0, 0), WaypointNode("Pass", 0, 12), WaypointNode("End", 0, 24, "Finish")},
                       {Ground("Ground", 0, 10, 40, 60), Prop("Coin", "Props/Pickups/Coin", 0, 0, 6),
                        Prop("Aside", "Props/Pickups/Coin", 1.2f, 0, 6)}));
  const Ref<Interactable> onRoute(SceneManager::ActiveScene().Find("TestStage/Coin")->GetComponent<Interactable>());
  const Ref<Interactable> aside(SceneManager::ActiveScene().Find("TestStage/Aside")->GetComponent<Interactable>());
  User& user = stage.game.user();
  stage.game.world.Simulate(0.5f);
  const int moneys = user.moneys;
  EXPECT_FALSE(onRoute->isDone);  // waiting at the start, 6 m away
  user.RunGame();
  // Stops on the frame the coin is taken, because it shrinks and is destroyed soon after and its
  // reference would then be empty. The limit of 600 frames, 10 s of play, ends the loop if the
  // Fighter never reaches it.
  for (int i = 0; i < 600 && onRoute && !onRoute->isDone; ++i) stage.game.world.Frame(1.0f / 60.0f);
  ASSERT_TRUE(onRoute);
  EXPECT_TRUE(onRoute->isDone);
  EXPECT_TRUE(aside && !aside->isDone);  // 1.2 m off the route: out of reach (0.55 + 0.45 m)
  EXPECT_EQ(user.moneys, moneys + 1);
  // A collected coin is not collected again as the Fighter stays inside it.
  for (int i = 0; i < 10; ++i) stage.game.world.Frame(1.0f / 60.0f);
  EXPECT_EQ(user.moneys, moneys + 1);
}

TEST(Interactable, ATriggerFiresOnEntryAndAtEveryStepItsColliderStaysInside) {
  // The box is 2 m high and centred 1 m up, so the point `inside`, 1 m above the root, is its
  // exact centre. The lamp starts inactive, which makes the trigger's effect visible.
  json zone = {{"name", "Zone"},
               {"transform", At(0, 6)},
               {"components",
                {{{"type", "Interactable"}, {"myType", "Trigger"}, {"triggerMask", {layers::kEnemyBody}}, {"activateOnTrigger", {"Zone/Lamp"}}},
                 {{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 1, 0}}, {"size", {2, 2, 2}}}}},
               {"children", {{{"name", "Lamp"}, {"active", false}}}}};
  PropStage s({zone});
  Interactable& trigger = s.Get<Interactable>("Zone");
  int fired = 0;
  trigger.onTriggerEnter.Add([&fired] { ++fired; });
  const Vec3 inside = trigger.transform().position() + Vec3(0, 1, 0);
  // This one is a character but on the wrong layer, while Body below is on the right layer and no
  // character: the mask decides, unlike for a coin.
  Toucher(s, "Other", layers::kEnemyLimb, true).SetPosition(inside);  // not in the mask
  s.Simulate(0.2f);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(s.Find("Zone/Lamp")->activeSelf());
  Transform& body = Toucher(s, "Body", layers::kEnemyBody, false);
  body.SetPosition(inside);
  s.Simulate(0.1f);
  EXPECT_TRUE(s.Find("Zone/Lamp")->activeSelf());
  const int early = fired;
  EXPECT_GE(early, 2);  // the entry and at least one step inside
  s.Simulate(0.5f);
  // The margin of five steps allows for how steps fall at the edges of the interval.
  EXPECT_GE(fired, early + 20);  // 25 steps of 0.02 s
  body.SetPosition(Vec3(0, 1, 25));
  s.Simulate(0.1f);
  // Taken 0.1 s after the body has left, so a last firing during the move out is not counted
  // against the trigger.
  const int left = fired;
  s.Simulate(0.5f);
  EXPECT_EQ(fired, left);
}

TEST(Interactable, PropsGoOnceFarBehindThePlayerOrFarBelow) {
  struct Case {
    const char* name;
    float playerZ;
    Vec3 at;
    bool removed;
  };
  // With the box at z 6, a player at 20.9 is 14.9 m past it and one at 21.1 is 15.1 m past it. The
  // box ahead is 16 m away and still stays, since distance counts only behind the player. The last
  // case keeps that same player position, so height alone removes the box.
  const Case cases[] = {{"just within 15 m behind", 20.9f, {0, 0, 6}, false},
                        {"beyond 15 m behind", 21.1f, {0, 0, 6}, true},
                        {"ahead", -10.0f, {0, 0, 6}, false},
                        {"fallen below -30", -10.0f, {0, -30.5f, 6}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PropStage s({Prop("Box", "Props/Breakable/Crate", 3, 0, 6)});
    // Held as a reference that turns empty when the prop is removed, which is what the check at
    // the end reads.
    Ref<SceneObject> box(*s.Find("Box"));
    box->GetComponent<BoxCollider>()->SetEnabled(false);  // held where the case puts it
    box->transform().SetPosition(c.at);
    s.user().player->transform().SetPosition(Vec3(0.0f, 0.0f, c.playerZ));
    s.Simulate(0.1f);
    EXPECT_EQ(!box, c.removed);
  }
}

TEST(Interactable, OnTheMoonThePiecesDriftAndGlassFloatsUp) {
  struct Case {
    const char* path;
    const char* prop;
    bool rises;
  };
  for (const Case& c : {Case{"Props/Breakable/GlassPane", "P/Glass", true}, Case{"Props/Breakable/Crate", "P", false}})
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(c.path);
      SCOPED_TRACE(seed);
      PropStage s({Prop("P", c.path, 0, 0, 6)}, LocationType::Moon);
      // Seeded after the stage is built, so random numbers drawn while loading cannot shift the
      // ones the break uses.
      Random::Global().Seed(seed);
      Interactable& prop = s.Get<Interactable>(c.prop);
      prop.BreakObject(true);
      for (const Ref<Rigidbody>& p : prop.destroyedBoxPart) EXPECT_FALSE(p->useGravity());
      // The mean is compared, not the highest piece, because a single shard flung upwards would
      // otherwise pass for the whole pane rising.
      const float y = MeanHeight(prop.destroyedBoxPart);
      s.Simulate(1.0f);
      if (c.rises) EXPECT_GT(MeanHeight(prop.destroyedBoxPart), y + 1.0f);
      else EXPECT_GT(MeanHeight(prop.destroyedBoxPart), y - 0.3f);  // no fall to speak of
    }
}

}  // namespace
