// Explosive items, the bomb row and the falling weight, on their real
// templates: the blast's reach, what it kills, flings and shatters, the
// knives it leaves or takes, the chain of a bomb row, and what the weight
// crushes, breaks and sets off before it lands.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "environment/bombs_trap.h"
#include "environment/explosion_item.h"
#include "environment/interactable.h"
#include "environment/weight_trap.h"
#include "platform/time/time.h"
#include "tests/environment/prop_stage.h"

namespace {

using namespace prop_testing;

constexpr const char* kBarrel = "Props/Explosives/Barrel";

TEST(ExplosionItem, KillsAndFlingsTheEnemiesWithinItsRadiusOnly) {
  // The barrel's radius is 3.5 m; distances are to the enemies' roots.
  struct Case {
    float distance;
    bool killed;
    bool flung;  // the push fades to nothing at the edge
  };
  for (const Case& c : {Case{1.5f, true, true}, Case{3.2f, true, false}, Case{4.4f, false, false}, Case{6.0f, false, false}}) {
    SCOPED_TRACE(c.distance);
    PropStage s({Prop("Barrel", kBarrel, 0, 0, 8), ClassicEnemy("E", c.distance, 0, 8)});
    ExplosionItem& barrel = s.Get<ExplosionItem>("Barrel");
    ASSERT_FLOAT_EQ(barrel.explosionRadius, 3.5f);
    Enemy& e = s.enemy("E");
    barrel.OnExplosionItem(barrel.transform().position());
    EXPECT_EQ(e.dead, c.killed);
    EXPECT_EQ(Level::instance->countKillEnemy, c.killed ? 1 : 0);
    s.Simulate(0.05f);
    const Vec3 v = e.pelvis->velocity();
    if (c.flung) {
      EXPECT_GT(v.x, 1.0f);  // thrown away from the barrel
      EXPECT_GT(v.y, 0.5f);  // and up
    }
    if (!c.killed) {
      EXPECT_LT(glm::length(v), 1.0f);
    }
  }
}

TEST(ExplosionItem, ShattersTheGlassInReachWithOneGlassSoundAndLeavesOtherPropsWhole) {
  PropStage s({Prop("Barrel", kBarrel, 0, 0, 8), Prop("PaneA", "Props/Breakable/GlassPane", -2, 0, 8),
               Prop("PaneB", "Props/Breakable/GlassPane", 2, 0, 8), Prop("Far", "Props/Breakable/GlassPane", 8, 0, 8),
               Prop("Crate", "Props/Breakable/Crate", 0, 0, 10)});
  ExplosionItem& barrel = s.Get<ExplosionItem>("Barrel");
  Ref<SceneObject> barrelObject(barrel.sceneObject());
  const int sounds = s.Sounds();
  barrel.OnExplosionItem(barrel.transform().position());
  EXPECT_TRUE(s.Get<Interactable>("PaneA/Glass").isBroken);
  EXPECT_TRUE(s.Get<Interactable>("PaneB/Glass").isBroken);
  EXPECT_FALSE(s.Get<Interactable>("Far/Glass").isBroken);
  EXPECT_FALSE(s.Get<Interactable>("Crate").isBroken);  // not glass
  EXPECT_EQ(s.Sounds(), sounds + 2);                      // one "hit_glass", one "explosion"
  // A second call in the same frame (a weight, a chain) does nothing; the
  // barrel itself is gone by the next frame.
  EXPECT_TRUE(barrel.exploded);
  barrel.OnExplosionItem(barrel.transform().position());
  EXPECT_EQ(s.Sounds(), sounds + 2);
  // The blast throws the shards away from it.
  const Rigidbody& shard = *s.Get<Interactable>("PaneB/Glass").destroyedBoxPart[0];
  s.Simulate(0.05f);
  EXPECT_GT(shard.velocity().x, 1.0f);
  EXPECT_LT(Time::timeScale(), 1.0f);  // the short slow motion
  EXPECT_FALSE(barrelObject);
}

TEST(ExplosionItem, AKnifeSetsABarrelOffAndIsDestroyedButOnlyTellsTheRowOfABomb) {
  struct Case {
    const char* name;
    const char* path;
    const char* item;
    bool buster;
  };
  const Case cases[] = {{"knife on a barrel", kBarrel, "X", false},
                        {"projectile on a barrel", kBarrel, "X", true},
                        {"knife on a bomb of a row", "Traps/BombsTrap", "X/B2", false},
                        {"projectile on a bomb of a row", "Traps/BombsTrap", "X/B2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PropStage s({Prop("X", c.path, 0, 0, 8)});
    ExplosionItem& item = s.Get<ExplosionItem>(c.item);
    const bool bomb = item.type == ExplosionItem::Type::Trap;
    Shell& knife = s.Knife();
    if (c.buster) item.TakeHitBuster(item.transform(), knife.sceneObject(), knife);
    else item.TakeHit(item.transform(), knife);
    EXPECT_EQ(knife.IsBeingDestroyed(), !bomb);
    EXPECT_TRUE(item.exploded);  // the row sets off the hit bomb at once
    if (bomb) {
      EXPECT_TRUE(s.Get<BombsTrap>("X").isDetected);
    }
  }
}

/// Plays frame by frame and notes, for each bomb of the row, the real time
/// after the hit at which it exploded.
std::map<int, float> ExplosionTimes(PropStage& s, BombsTrap& row, float seconds) {
  std::map<int, float> at;
  const float start = Time::unscaledTime();
  const int frames = static_cast<int>(seconds * 60.0f);
  for (int f = 0; f <= frames; ++f) {
    for (std::size_t i = 0; i < row.bombs.size(); ++i)
      if (!at.count(static_cast<int>(i)) && (!row.bombs[i] || row.bombs[i]->exploded))
        at[static_cast<int>(i)] = Time::unscaledTime() - start;
    s.stage.game.world.Frame();
  }
  return at;
}

TEST(BombsTrap, TheRowExplodesOutwardsFromTheHitBombOneBombPerDelayEachWay) {
  struct Case {
    int hit;
    std::vector<int> steps;  // delays after the hit, in units of delayExplosion, bomb by bomb
  };
  const Case cases[] = {{0, {0, 1, 2, 3, 4}}, {2, {2, 1, 0, 1, 2}}, {4, {4, 3, 2, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hit);
    PropStage s({Prop("Row", "Traps/BombsTrap", 0, 0, 8)});
    BombsTrap& row = s.Get<BombsTrap>("Row");
    ASSERT_EQ(row.bombs.size(), 5u);
    ExplosionItem& hit = *row.bombs[static_cast<std::size_t>(c.hit)];
    hit.TakeHit(hit.transform(), s.Knife());
    // A second hit on another bomb of the row changes nothing.
    ExplosionItem& other = *row.bombs[static_cast<std::size_t>(c.hit == 0 ? 4 : 0)];
    other.TakeHit(other.transform(), s.Knife());
    const std::map<int, float> at = ExplosionTimes(s, row, 2.0f);
    ASSERT_EQ(at.size(), 5u);
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(at.at(i), c.steps[static_cast<std::size_t>(i)] * row.delayExplosion, 0.02f) << "bomb " << i;
  }
}

TEST(BombsTrap, KeepsTheGameSlowedWhileItRunsAndPassesOverABombAlreadyGone) {
  PropStage s({Prop("Row", "Traps/BombsTrap", 0, 0, 8)});
  BombsTrap& row = s.Get<BombsTrap>("Row");
  // A weight set bomb 1 off before the row was hit.
  row.bombs[1]->OnExplosionItem(row.bombs[1]->transform().position());
  s.Simulate(0.1f);
  ASSERT_FALSE(row.bombs[1]);
  ExplosionItem& first = *row.bombs[0];
  first.TakeHit(first.transform(), s.Knife());
  for (int k = 0; k < 4; ++k) {
    s.Simulate(0.4f);
    EXPECT_LT(Time::timeScale(), 1.0f) << "after " << k + 1 << " steps";
  }
  s.Simulate(0.2f);
  for (std::size_t i = 0; i < row.bombs.size(); ++i) EXPECT_FALSE(row.bombs[i]) << i;
}

TEST(BombsTrap, AHitBombMissingFromTheListGoesOffAloneAndTheRowFollowsInOrder) {
  PropStage s({Prop("Row", "Traps/BombsTrap", 0, 0, 8)});
  BombsTrap& row = s.Get<BombsTrap>("Row");
  Ref<ExplosionItem> stray = row.bombs.back();
  row.bombs.pop_back();  // the designer forgot it
  stray->TakeHit(stray->transform(), s.Knife());
  EXPECT_TRUE(stray->exploded);
  const std::map<int, float> at = ExplosionTimes(s, row, 2.0f);
  ASSERT_EQ(at.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(at.at(i), (i + 1) * row.delayExplosion, 0.02f) << i;
}

// --- the weight --------------------------------------------------------------------------------

constexpr const char* kWeight = "Traps/WeightTrap";

TEST(WeightTrap, DroppedOnAGroupItCrushesThemAndLiesHarmlessOnTheFloor) {
  PropStage s({Prop("W", kWeight, 0, 0, 8), ClassicEnemy("A", -0.3f, 0, 8), ClassicEnemy("B", 0.35f, 0, 8.2f),
               ClassicEnemy("Aside", 3.0f, 0, 8)});
  WeightTrap& weight = s.Get<WeightTrap>("W/Weight");
  EXPECT_TRUE(weight.onlyOneUse);
  s.Simulate(1.0f);
  EXPECT_GT(weight.transform().position().y, 3.0f);  // held on its shelf
  Interactable& shelf = s.Get<Interactable>("W/Shelf");
  shelf.TakeHit(shelf.transform(), s.Knife());
  s.Simulate(2.0f);
  EXPECT_TRUE(s.enemy("A").dead);
  EXPECT_TRUE(s.enemy("B").dead);
  EXPECT_FALSE(s.enemy("Aside").dead);
  EXPECT_LT(weight.transform().position().y, 1.0f);
  EXPECT_FALSE(weight.isActive);  // it met the floor
  // From now on a touch changes nothing.
  Enemy& aside = s.enemy("Aside");
  weight.TriggerEffect(aside.pelvis->sceneObject());
  EXPECT_FALSE(aside.dead);
  EXPECT_FALSE(aside.knockDown);
}

TEST(WeightTrap, WhatATouchDoesWhileItFalls) {
  struct Case {
    const char* name;
    const char* target;  // what it touches
    bool onKill;
    bool ignoreEnemy;
    float hpAfter;       // the enemy's hit points afterwards (it starts with 4)
    bool stillActive;
  };
  const Case cases[] = {
      {"an enemy, crushing", "E", true, false, 0.0f, true},
      {"an enemy, with its own damage", "E", false, false, 3.0f, true},
      {"an enemy it ignores", "E", true, true, 4.0f, true},
      {"the floor", "Ground", true, false, 4.0f, false},
      {"a barrel", "Barrel", true, false, 4.0f, true},
      {"a barrel, ignoring enemies", "Barrel", true, true, 4.0f, true},
      {"glass", "Pane/Glass", true, true, 4.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PropStage s({Prop("W", kWeight, -8, 0, 8), ClassicEnemy("E", 0, 0, 8), Prop("Barrel", kBarrel, 6, 0, 8),
                 Prop("Pane", "Props/Breakable/GlassPane", 0, 0, 6.5f)});
    WeightTrap& weight = s.Get<WeightTrap>("W/Weight");
    weight.onKill = c.onKill;
    weight.damage = 1;
    weight.ignoreEnemy = c.ignoreEnemy;
    Enemy& e = s.enemy("E");
    const std::string target = c.target;
    SceneObject& touched = target == "E" ? e.pelvis->sceneObject() : *s.Find(target);
    weight.TriggerEffect(touched);
    EXPECT_FLOAT_EQ(std::max(e.HP, 0.0f), c.hpAfter);
    EXPECT_EQ(weight.isActive, c.stillActive);
    EXPECT_EQ(s.Get<ExplosionItem>("Barrel").exploded, target == "Barrel");
    const bool glass = target == "Pane/Glass";
    EXPECT_EQ(s.Get<Interactable>("Pane/Glass").isBroken, glass);
    // Glass shakes the enemies round it loose (hurt or not) before it breaks.
    if (glass) {
      EXPECT_TRUE(e.knockDown);
    }
  }
}

TEST(WeightTrap, AKnifeThatHitsItIsDestroyedAndNothingElseHappens) {
  PropStage s({Prop("W", kWeight, 0, 0, 8)});
  WeightTrap& weight = s.Get<WeightTrap>("W/Weight");
  Shell& knife = s.Knife();
  weight.TakeHit(weight.transform(), knife);
  EXPECT_TRUE(knife.IsBeingDestroyed());
  Shell& other = s.Knife();
  weight.TakeHitBuster(weight.transform(), other.sceneObject(), other);
  EXPECT_TRUE(other.IsBeingDestroyed());
  s.Simulate(0.5f);
  EXPECT_TRUE(weight.isActive);
  EXPECT_GT(weight.transform().position().y, 3.0f);
}

}  // namespace
