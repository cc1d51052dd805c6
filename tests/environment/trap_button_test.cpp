// The trap button: a knife's hit presses it and fires its ready traps; it
// rises once its repeatable traps have re-armed; one press gives at most one
// slow motion or shake, one pitch dip and one looping sound; the traps are
// collected the same whichever was created first; the trap trigger's layer
// and glass rules.
#include <gtest/gtest.h>

#include "core/audio_handler.h"
#include "environment/trap_trigger.h"
#include "fighter/fighter.h"
#include "fighter/shell.h"
#include "platform/assets/resources.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "tests/environment/trap_fixture.h"

namespace {

using namespace trap_testing;
using namespace platform;

Shell& Knife() {
  auto made = Resources::Load<Template>("Knives/Knife_Default");
  return *Instantiate(**made)->GetComponent<Shell>();
}

json ThreeTraps() {
  return GroupNode("Traps", {CountingNode("A"), CountingNode("B", {{"onlyOneUse", true}}), CountingNode("C")});
}

TEST(TrapButton, AKnifePressesItAndFiresEveryReadyTrapOnce) {
  TrapStage s({ButtonNode("Button", "Traps"), ThreeTraps()});
  TrapActivator& button = s.Button();
  ASSERT_EQ(button.traps.size(), 3u);
  s.Counting("Traps/C").isReady = false;  // still in its last cycle
  const float up = button.button->transform().localPosition().y;
  const int pulses = Haptics::Count(Haptics::Strength::Medium);
  Shell& knife = Knife();
  button.TakeHit(button.transform(), knife);
  EXPECT_TRUE(button.isPressed);
  EXPECT_EQ(Haptics::Count(Haptics::Strength::Medium), pulses + 1);
  EXPECT_EQ(s.Counting("Traps/A").fired, 1);
  EXPECT_EQ(s.Counting("Traps/B").fired, 1);
  EXPECT_EQ(s.Counting("Traps/C").fired, 0);
  EXPECT_EQ(s.Counting("Traps/A").trapActivator.Get(), &button);
  EXPECT_FALSE(s.Counting("Traps/C").trapActivator);  // learns its button when first fired
  // It sinks and shows the pressed look, in real time under slow motion too.
  Time::SetTimeScale(0.1f);
  s.Simulate(0.3f);
  Time::SetTimeScale(1.0f);
  EXPECT_NEAR(button.button->transform().localPosition().y, button.pressedPos.y, 1e-4f);
  EXPECT_LT(button.button->transform().localPosition().y, up);
  EXPECT_EQ(button.button->sharedMaterial(), button.endMaterial.get());
  // Hit again while down: nothing fires again; the booster path is the same.
  button.TakeHitBuster(button.transform(), knife.sceneObject(), knife);
  button.TakeHit(button.transform(), knife);
  EXPECT_EQ(s.Counting("Traps/A").fired, 1);
  EXPECT_EQ(s.Counting("Traps/B").fired, 1);
}

TEST(TrapButton, AThrownKnifeThatStrikesItPressesIt) {
  Settings tuning = TrapTuning();
  tuning.hitMask = LayerMask::Of(11);
  tuning.pierceMask = LayerMask::Of(11);
  TrapStage s({ButtonNode("Button", "Traps"), ThreeTraps()}, tuning);
  s.stage.game.user().fighter->speedShell = 8.0f;
  Shell& knife = Knife();
  const Vec3 cap = s.Button().button->transform().position();
  knife.transform().SetPosition(cap + Vec3(0.0f, 0.3f, -4.0f));
  knife.LaunchShell(cap);
  s.Simulate(1.0f);
  EXPECT_TRUE(s.Button().isPressed);
  EXPECT_EQ(s.Counting("Traps/A").fired, 1);
}

TEST(TrapButton, RisesOnceEveryRepeatableTrapHasRearmedAndFiresOnlyTheReadyOnesAgain) {
  struct Case {
    const char* name;
    bool canRepeat;
    std::vector<const char*> rearm;  // in this order
    bool rises;
  };
  const Case cases[] = {
      {"both repeatable re-armed", true, {"A", "C"}, true},
      {"one of two re-armed", true, {"A"}, false},
      {"the one-use trap is not waited for", true, {"C", "A"}, true},
      {"a button that may not repeat stays down", false, {"A", "C"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrapStage s({ButtonNode("Button", "Traps", c.canRepeat), ThreeTraps()});
    TrapActivator& button = s.Button();
    ASSERT_EQ(button.repeatTraps.size(), 2u);
    button.EnableButton();
    for (const char* name : c.rearm) s.Counting(std::string("Traps/") + name).Rearm();
    // Hits during the way back up are ignored too.
    button.EnableButton();
    EXPECT_EQ(s.Counting("Traps/A").fired, 1);
    s.Simulate(0.5f);
    EXPECT_EQ(button.isPressed, !c.rises);
    if (c.rises) {
      EXPECT_EQ(button.button->sharedMaterial(), button.startMaterial.get());
    }
    button.EnableButton();
    // Risen: the re-armed traps fire again, the spent one-use trap does not.
    EXPECT_EQ(s.Counting("Traps/A").fired, c.rises ? 2 : 1);
    EXPECT_EQ(s.Counting("Traps/B").fired, 1);
  }
}

TEST(TrapButton, WithOnlyOneUseTrapsRisesOnTheFirstRearmReport) {
  TrapStage s({ButtonNode("Button", "Traps"),
               GroupNode("Traps", {CountingNode("A", {{"onlyOneUse", true}}), CountingNode("B", {{"onlyOneUse", true}})})});
  TrapActivator& button = s.Button();
  EXPECT_TRUE(button.repeatTraps.empty());
  button.EnableButton();
  s.Counting("Traps/B").Rearm();
  s.Simulate(0.5f);
  EXPECT_FALSE(button.isPressed);
}

TEST(TrapButton, OnePressGivesOneSlowmotionOrShakeOnePitchDipAndOneLoop) {
  using Ask = CountingTrap::Ask;
  struct Case {
    const char* name;
    Ask first, second;
    float scaleAfter;  // the time scale right after the press
  };
  const Case cases[] = {
      {"the first slow motion wins", Ask::Slowmotion, Ask::Slowmotion, 0.5f},
      {"a shake first drops the slow motion", Ask::Shake, Ask::Slowmotion, 1.0f},
      {"a slow motion first drops the shake", Ask::Slowmotion, Ask::Shake, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrapStage s({ButtonNode("Button", "Traps"),
                 GroupNode("Traps", {CountingNode("A", {{"scale", 0.5}}), CountingNode("B", {{"scale", 0.25}})})});
    s.Counting("Traps/A").ask = c.first;
    s.Counting("Traps/B").ask = c.second;
    s.Button().EnableButton();
    EXPECT_FLOAT_EQ(Time::timeScale(), c.scaleAfter);
    EXPECT_TRUE(s.Button().enableEffect);
    Time::SetTimeScale(1.0f);
  }

  // The pitch dips to the first value asked for, then comes back to 1; the
  // first looping sound asked for plays. A new press may ask again.
  TrapStage s({ButtonNode("Button", "Traps"),
               GroupNode("Traps", {CountingNode("A", {{"scale", 0.6}, {"clip", "fire_start"}}),
                                   CountingNode("B", {{"scale", 0.9}, {"clip", "fan_start"}})})});
  AudioHandler::soundsOn = true;
  AudioHandler& audio = *AudioHandler::instance;
  AudioMixer& mixer = *audio.masterMixer();
  CountingTrap& a = s.Counting("Traps/A");
  CountingTrap& b = s.Counting("Traps/B");
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    a.ask = b.ask = Ask::Pitch;
    s.Button().EnableButton();
    a.ask = b.ask = Ask::Clip;
    a.AskAgain();
    b.AskAgain();
    ASSERT_TRUE(audio.soundLoopSource->clip());
    EXPECT_EQ(audio.soundLoopSource->clip().get(), audio.FindClip("fire_start").get());
    s.Simulate(0.2f);
    float pitch = 0.0f;
    ASSERT_TRUE(mixer.GetFloat("masterPitch", pitch));
    EXPECT_NEAR(pitch, 0.6f, 1e-3f);
    s.Simulate(0.6f);
    ASSERT_TRUE(mixer.GetFloat("masterPitch", pitch));
    EXPECT_NEAR(pitch, 1.0f, 1e-3f);
    audio.soundLoopSource->Stop();
    a.Rearm();
    b.Rearm();
    s.Simulate(0.5f);
    ASSERT_FALSE(s.Button().isPressed);
  }
  AudioHandler::soundsOn = false;
}

TEST(TrapButton, CollectsItsTrapsAlikeWhicheverWasCreatedFirst) {
  // A trap that hides itself when created and one that turns itself one-use
  // in its start-up settings are collected either way; an inactive child and
  // a child with no trap are not; traps under another parent are not.
  const json traps = GroupNode(
      "Traps", {CountingNode("Hidden", {{"hide", true}}), CountingNode("Forced", {{"forceOneUse", true}}),
                {{"name", "Off"}, {"active", false}, {"components", {{{"type", "CountingTrap"}}}}},
                {{"name", "Plain"}}, CountingNode("Repeat")});
  const json other = GroupNode("Elsewhere", {CountingNode("Stray")});
  for (bool buttonFirst : {true, false}) {
    SCOPED_TRACE(buttonFirst ? "button first" : "traps first");
    TrapStage s(buttonFirst ? json{ButtonNode("Button", "Traps"), traps, other} : json{traps, other, ButtonNode("Button", "Traps")});
    TrapActivator& button = s.Button();
    ASSERT_EQ(button.traps.size(), 3u);
    EXPECT_EQ(button.traps[0].Get(), &s.Counting("Traps/Hidden"));
    EXPECT_EQ(button.traps[1].Get(), &s.Counting("Traps/Forced"));
    EXPECT_EQ(button.traps[2].Get(), &s.Counting("Traps/Repeat"));
    ASSERT_EQ(button.repeatTraps.size(), 2u);
    EXPECT_EQ(button.repeatTraps[1].Get(), &s.Counting("Traps/Repeat"));
    // So a repeatable button rises once the trap that may repeat re-arms.
    button.EnableButton();
    EXPECT_EQ(s.Counting("Traps/Hidden").fired, 1);
    s.Counting("Traps/Repeat").Rearm();
    s.Counting("Traps/Hidden").Rearm();
    s.Simulate(0.5f);
    EXPECT_FALSE(button.isPressed);
    EXPECT_EQ(s.Counting("Traps/Off").fired, 0);
  }
}

TEST(TrapButton, FeedbackBeforeTheFirstFiringIsDropped) {
  TrapStage s({ButtonNode("Button", "Traps"), GroupNode("Traps", {CountingNode("A", {{"scale", 0.5}})})});
  CountingTrap& a = s.Counting("Traps/A");
  for (CountingTrap::Ask ask : {CountingTrap::Ask::Slowmotion, CountingTrap::Ask::Shake, CountingTrap::Ask::Pitch,
                                CountingTrap::Ask::Clip}) {
    a.ask = ask;
    a.AskAgain();  // not yet fired by its button: no button to ask
    a.Rearm();
  }
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(s.Button().enableEffect);
  EXPECT_FALSE(s.Button().isPlayClip);
}

TEST(TrapTrigger, ReportsTheLayersOfItsMaskAndGlassOffLayer15) {
  struct Case {
    const char* name;
    bool trigger;  // a trigger volume (else a solid part that is struck)
    int layer;
    const char* tag;
    std::vector<int> mask;
    std::size_t reports;
  };
  const Case cases[] = {
      {"a body part enters", true, 18, "Untagged", {18, 19, 20}, 1},
      {"a layer outside the mask enters", true, 9, "Untagged", {18, 19, 20}, 0},
      {"a body part strikes", false, 18, "Untagged", {18}, 1},
      {"glass strikes", false, 12, "Glass", {18}, 1},
      {"glass in the mask strikes: twice", false, 12, "Glass", {12, 18}, 2},
      {"inert glass strikes", false, 15, "Glass", {18}, 0},
      {"inert glass in the mask strikes", false, 15, "Glass", {15}, 1},
      {"glass enters a trigger: the mask alone", true, 12, "Glass", {18}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json part = {{"name", "Part"},
                 {"transform", {{"localPosition", {0, 1, 10}}}},
                 {"components",
                  {{{"type", "BoxCollider"}, {"size", {2, 0.5, 2}}, {"isTrigger", c.trigger}},
                   {{"type", "TrapTrigger"}, {"currentTrap", {{"ref", "Traps/T"}, {"component", "CountingTrap"}}},
                    {"layerTrigger", c.mask}}}}};
    json thing = {{"name", "Thing"},
                  {"layer", c.layer},
                  {"tag", c.tag},
                  {"transform", {{"localPosition", {0, c.trigger ? 1.0f : 1.8f, 10}}}},
                  {"components", {{{"type", "Rigidbody"}, {"mass", 1}}, {{"type", "SphereCollider"}, {"radius", 0.3}}}}};
    TrapStage s({GroupNode("Traps", {CountingNode("T")}), part, thing});
    s.Simulate(1.0f);
    EXPECT_EQ(s.Counting("Traps/T").touched.size(), c.reports);
    for (const std::string& name : s.Counting("Traps/T").touched) EXPECT_EQ(name, "Thing");
  }
}

}  // namespace
