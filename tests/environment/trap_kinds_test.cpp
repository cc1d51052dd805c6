// The seven button-fired trap kinds on their own templates, fired by a real
// button: what each does to an enemy in its reach, a dead one and a hostage;
// which kinds re-arm when one-use; the pendulum's strike round the ball; the
// floor fan's flight; the delayed kills that must skip a removed enemy; and
// the real-time pace of the traps' timers under slow motion.
#include <gtest/gtest.h>

#include "characters/condition.h"
#include "characters/enemy.h"
#include "characters/hostage.h"
#include "environment/fan_trap.h"
#include "environment/floor_fan_trap.h"
#include "environment/pendulum_trap.h"
#include "environment/press_trap.h"
#include "environment/spike_trap.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "core/user.h"
#include "stages/level.h"
#include "tests/environment/trap_fixture.h"

namespace {

using namespace trap_testing;
using namespace platform;

constexpr const char* kHead = "Body/Pelvis/Rig/Spine/Head";

json TrapNode(const std::string& kind, float x, float y, float z, json fields = json::object()) {
  json node = {{"name", kind}, {"template", "Traps/" + kind}, {"transform", {{"localPosition", {x, y, z}}}}};
  if (!fields.empty()) node["overrides"] = {{"", {{kind, fields}}}};
  return node;
}

json EnemyAt(const std::string& name, float x, float y, float z) {
  return {{"name", name},
          {"template", "Characters/Enemy_Classic"},
          {"transform", {{"localPosition", {x, y, z}}, {"localRotation", {0, 180, 0}}}}};
}

json HostageAt(const std::string& name, float x, float y, float z) {
  return {{"name", name},
          {"template", "Characters/Hostage"},
          {"transform", {{"localPosition", {x, y, z}}, {"localRotation", {0, 180, 0}}}}};
}

/// Holds the enemy still 30 m up, where it cannot land.
void Lift(Enemy& enemy) {
  for (const Ref<Rigidbody>& part : enemy.rgSegments) part->SetKinematic(true);
  if (Rigidbody* root = enemy.rg.Get()) root->SetKinematic(true);
  enemy.transform().SetPosition(enemy.transform().position() + Vec3(0.0f, 30.0f, 0.0f));
}

/// Where an enemy stands in each kind's reach, the trap at the origin.
struct Kind {
  const char* name;
  Vec3 reach;
  float seconds;  // from the press until its effect is over
};
const Kind kKinds[] = {
    {"SpikeTrap", {0.0f, 0.0f, 0.0f}, 2.0f},     {"PendulumTrap", {0.0f, 0.0f, 0.0f}, 3.0f},
    {"FanTrap", {4.0f, 0.0f, 0.0f}, 3.5f},       {"FloorFanTrap", {0.0f, 0.0f, 0.0f}, 6.0f},
    {"FireTrap", {0.0f, 0.0f, 0.0f}, 3.0f},      {"PressTrap", {-3.0f, 0.0f, 0.0f}, 3.0f},
    {"FallFloorTrap", {0.0f, 0.0f, 0.0f}, 4.0f},
};

/// The trap at (0, `y`, 8) under its button, with the given others.
json Stage(const Kind& kind, json others, float y = 0.0f) {
  json traps = GroupNode("Traps", {TrapNode(kind.name, 0.0f, y, 8.0f)});
  others.push_back(ButtonNode("Button", "Traps", true, 5.0f, 2.0f));
  others.push_back(traps);
  return others;
}

/// The falling floor needs a drop: it and its victims stand on a deck 4 m up
/// (one end resting on a pillar so the floor height measured at start is the deck's).
float Height(const Kind& kind) { return std::string(kind.name) == "FallFloorTrap" ? 4.0f : 0.0f; }

TEST(TrapKinds, EachTakesOutAnEnemyInItsReachAndSparesAHostage) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const float y = Height(kind);
    const Vec3 at = kind.reach + Vec3(0.0f, y, 8.0f);
    TrapStage s(Stage(kind, {EnemyAt("E", at.x, at.y, at.z), HostageAt("H", at.x, at.y, at.z + 9.0f)}, y));
    s.Simulate(0.5f);  // the bodies settle
    Enemy& enemy = s.Get<Enemy>("E");
    ASSERT_FALSE(enemy.dead);
    s.Button().EnableButton();
    s.Simulate(kind.seconds);
    EXPECT_TRUE(enemy.dead);
    EXPECT_EQ(Level::instance->countKillEnemy, 1);
    EXPECT_FALSE(s.Get<Hostage>("H").isDead);
  }
}

TEST(TrapKinds, HostagesInTheReachAreNotHurt) {
  for (const Kind& kind : kKinds) {
    if (std::string(kind.name) == "FallFloorTrap") continue;  // a fall is what it is
    SCOPED_TRACE(kind.name);
    const Vec3 at = kind.reach + Vec3(0.0f, 0.0f, 8.0f);
    TrapStage s(Stage(kind, {HostageAt("H", at.x, at.y, at.z)}));
    s.Simulate(0.5f);
    s.Button().EnableButton();
    s.Simulate(kind.seconds);
    EXPECT_FALSE(s.Get<Hostage>("H").isDead);
  }
}

TEST(TrapKinds, ADeadEnemyIsNotCountedAgain) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const float y = Height(kind);
    const Vec3 at = kind.reach + Vec3(0.0f, y, 8.0f);
    TrapStage s(Stage(kind, {EnemyAt("E", at.x, at.y, at.z)}, y));
    s.Simulate(0.5f);
    Enemy& enemy = s.Get<Enemy>("E");
    enemy.TakeDamage(1.0f, true, false);
    ASSERT_EQ(Level::instance->countKillEnemy, 1);
    s.Button().EnableButton();
    s.Simulate(kind.seconds);
    EXPECT_TRUE(enemy.dead);
    EXPECT_EQ(Level::instance->countKillEnemy, 1);
  }
}

TEST(TrapKinds, OneUseSpikesStaySpentWhileTheTimedKindsRearmAnyway) {
  struct Case {
    const char* kind;
    bool rearms;
    bool reports;  // tells its button its cycle is over
    float seconds;
  };
  for (const Case& c : {Case{"SpikeTrap", false, true, 2.5f}, Case{"FanTrap", true, true, 2.5f},
                        Case{"FloorFanTrap", true, true, 2.5f}, Case{"FireTrap", true, true, 3.0f},
                        Case{"PressTrap", true, true, 2.5f}, Case{"PendulumTrap", false, false, 3.0f},
                        Case{"FallFloorTrap", false, false, 1.0f}}) {
    SCOPED_TRACE(c.kind);
    TrapStage s({ButtonNode("Button", "Traps"), GroupNode("Traps", {TrapNode(c.kind, 0, 0, 8, {{"onlyOneUse", true}})})});
    Trap& trap = s.Get<Trap>(std::string("Traps/") + c.kind);
    s.Button().EnableButton();
    EXPECT_FALSE(trap.isReady);
    s.Simulate(c.seconds);
    EXPECT_EQ(trap.isReady, c.rearms);
    // The button waits for no one-use trap: with nothing left to wait for it
    // rises at the first report; a trap that never re-arms sends none.
    EXPECT_EQ(s.Button().isPressed, !c.reports);
  }
}

TEST(TrapKinds, ARepeatableSpikeRearmsAndItsButtonRisesForAnotherGo) {
  TrapStage s({ButtonNode("Button", "Traps"), GroupNode("Traps", {TrapNode("SpikeTrap", 0, 0, 8)})});
  SpikeTrap& spike = s.Get<SpikeTrap>("Traps/SpikeTrap");
  ASSERT_TRUE(spike.spikeCollider);
  EXPECT_FALSE(spike.spikeCollider->enabled());  // harmless before it is fired
  const float down = spike.spike->localPosition().y;
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    s.Button().EnableButton();
    EXPECT_TRUE(spike.spikeCollider->enabled());
    s.Simulate(spike.timeUp + 0.05f);
    EXPECT_NEAR(spike.spike->localPosition().y, spike.upPos, 1e-3f);
    EXPECT_FALSE(spike.spikeCollider->enabled());
    s.Simulate(2.0f);
    EXPECT_NEAR(spike.spike->localPosition().y, down, 1e-3f);
    EXPECT_TRUE(spike.isReady);
    EXPECT_FALSE(s.Button().isPressed);
  }
}

TEST(TrapKinds, ThePendulumStrikesRoundItsBallUpToTheFirstDeadEnemy) {
  // Three heads in reach of the resting ball; the middle one (in creation
  // order) is dead: the strike stops at it. A contact with the floor
  // schedules the strike as an enemy's does; a dead enemy's contact does not.
  struct Case {
    const char* name;
    const char* touched;  // what the ball touches
    std::vector<bool> deadAfter;
  };
  const Case cases[] = {
      {"the floor", "Ground", {true, true, false}},
      {"a dead enemy", "B", {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrapStage s({ButtonNode("Button", "Traps"),
                 GroupNode("Traps", {TrapNode("PendulumTrap", 0, 0, 30)}),
                 EnemyAt("A", -0.4f, 0, 8), EnemyAt("B", 0.0f, 0, 8.6f), EnemyAt("C", 0.4f, 0, 8)});
    s.Simulate(0.5f);
    PendulumTrap& pendulum = s.Get<PendulumTrap>("Traps/PendulumTrap");
    // The ball waits in front of the three heads, close but not touching.
    const Vec3 head = s.Get<Enemy>("B").transform().Find(kHead)->position();
    pendulum.ball->transform().SetPosition(Vec3(0.0f, head.y, 6.8f));
    Enemy* enemies[] = {&s.Get<Enemy>("A"), &s.Get<Enemy>("B"), &s.Get<Enemy>("C")};
    enemies[1]->TakeDamage(1.0f, true, false);
    s.Frame();
    Transform& touched =
        std::string(c.touched) == "Ground" ? s.Get("Ground").transform() : *s.Get<Enemy>(c.touched).pelvis->transform().parent();
    pendulum.TriggerEffect(touched.sceneObject());
    s.Simulate(0.1f);
    EXPECT_FALSE(enemies[0]->dead);  // nothing before 0.2 s
    s.Simulate(0.3f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(enemies[i]->dead, c.deadAfter[static_cast<std::size_t>(i)]) << i;
  }
}

TEST(TrapKinds, AnUnfiredPendulumBallTouchingAnEnemyNeedsNoButton) {
  // Not hidden at start, the ball can meet an enemy before its button ever
  // fired it: the enemy is hurt, and the missing button is no fault.
  TrapStage s({ButtonNode("Button", "Traps"), GroupNode("Traps", {TrapNode("PendulumTrap", 0, 0, 30)}), EnemyAt("A", 0, 0, 8)});
  s.Simulate(0.5f);
  PendulumTrap& pendulum = s.Get<PendulumTrap>("Traps/PendulumTrap");
  ASSERT_FALSE(pendulum.trapActivator);
  pendulum.TriggerEffect(s.Get<Enemy>("A").pelvis->sceneObject());
  EXPECT_TRUE(s.Get<Enemy>("A").dead);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(TrapKinds, AHiddenPendulumAppearsWhenFiredAndItsButtonStillRises) {
  TrapStage s({ButtonNode("Button", "Traps"),
               GroupNode("Traps", {TrapNode("PendulumTrap", 0, 0, 30, {{"hideStart", true}}), TrapNode("SpikeTrap", 6, 0, 8)})});
  SceneObject& pendulum = s.Get("Traps/PendulumTrap");
  EXPECT_FALSE(pendulum.activeSelf());
  ASSERT_EQ(s.Button().traps.size(), 2u);
  ASSERT_EQ(s.Button().repeatTraps.size(), 1u);  // the pendulum is one-use
  s.Button().EnableButton();
  EXPECT_TRUE(pendulum.activeSelf());
  EXPECT_FALSE(pendulum.GetComponent<PendulumTrap>()->ball->isKinematic());
  s.Simulate(2.5f);
  EXPECT_FALSE(s.Button().isPressed);
}

TEST(TrapKinds, FansCatchAnEnemyOnceAndTheFloorFanKillsOnTheMoonBeforeItLands) {
  struct Case {
    const char* kind;
    HyperCasual::Core::LocationType location;
    float hpAfterTwoSeconds;  // pinned in the air, it never lands
  };
  using Location = HyperCasual::Core::LocationType;
  for (const Case& c : {Case{"FloorFanTrap", Location::Classic, 4.0f}, Case{"FloorFanTrap", Location::Moon, -6.0f},
                        Case{"FanTrap", Location::Classic, -4.0f}}) {
    SCOPED_TRACE(std::string(c.kind) + (c.location == Location::Moon ? " on the moon" : ""));
    TrapStage s({ButtonNode("Button", "Traps"), GroupNode("Traps", {TrapNode(c.kind, 0, 0, 30)}), EnemyAt("A", 0, 0, 8)});
    Level::instance->locationType = c.location;
    s.Simulate(0.5f);
    s.Button().EnableButton();
    Trap& trap = s.Get<Trap>(std::string("Traps/") + c.kind);
    Enemy& enemy = s.Get<Enemy>("A");
    trap.TriggerEffect(enemy.pelvis->sceneObject());
    trap.TriggerEffect(enemy.pelvis->sceneObject());  // the same enemy again: ignored
    EXPECT_TRUE(enemy.knockDown);
    EXPECT_FLOAT_EQ(enemy.HP, 4.0f);
    Lift(enemy);
    s.Simulate(2.05f);
    EXPECT_FLOAT_EQ(enemy.HP, c.hpAfterTwoSeconds);
    if (std::string(c.kind) == "FloorFanTrap") EXPECT_TRUE(enemy.condition->isFly);
  }
}

TEST(TrapKinds, DelayedKillsSkipAnEnemyRemovedMeanwhileAndKeepRealTime) {
  for (const char* kind : {"FanTrap", "PressTrap", "FloorFanTrap"}) {
    SCOPED_TRACE(kind);
    TrapStage s({ButtonNode("Button", "Traps"), GroupNode("Traps", {TrapNode(kind, 0, 0, 30)}), EnemyAt("A", 0, 0, 8),
                 EnemyAt("B", 2, 0, 8)});
    Level::instance->locationType = HyperCasual::Core::LocationType::Moon;
    s.Simulate(0.5f);
    s.Button().EnableButton();
    Trap& trap = s.Get<Trap>(std::string("Traps/") + kind);
    Enemy& a = s.Get<Enemy>("A");
    Enemy& b = s.Get<Enemy>("B");
    trap.TriggerEffect(a.pelvis->sceneObject());
    trap.TriggerEffect(b.pelvis->sceneObject());
    Lift(b);
    DestroyNow(&a.sceneObject());
    // Slow motion does not stretch the delays: 2.1 s of real time is enough.
    s.stage.game.user().SlowmotionTween.Kill();
    Time::SetTimeScale(0.1f);
    s.Simulate(2.1f);
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(b.dead);
  }
}

}  // namespace
