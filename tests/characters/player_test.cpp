// The character base: walking by physics step, pause, death and fever mode.
#include <gtest/gtest.h>

#include "characters/player.h"
#include "core/user.h"
#include "fighter/follow.h"
#include "platform/analytics/analytics.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "tests/core/game_world.h"
#include "tests/support/world.h"

namespace {

using namespace platform;
using game_testing::TempDataDir;
using HyperCasual::Core::Settings;

/// A character whose behaviour walks it every physics step, as the enemy
/// behaviour does, and fills the fever hooks the way a kind would.
class Walker : public Player {
 public:
  // Left unset unless a test assigns it, so the fever hook then has no camera to hand out.
  Ref<Follow> camera;
  int preset = 0;
  float upgrade = 0.0f;
  int popups = 0;

 protected:
  // The physics step is the one place where this class calls Movement, so the distance walked
  // depends on the number of fixed steps.
  void OnPhysicsStep() override { Movement(); }
  void ShowFeverModePopup() override { ++popups; }
  Follow* FollowingCamera() override { return camera.Get(); }
  int CameraPresetIndex() const override { return preset; }
  // These seconds are added when FeverMode is called with true as its second argument.
  float FeverUpgradeSeconds() const override { return upgrade; }
};

/// A game controller over a fresh store, and a walker with a kinematic body
/// at the origin, speed 2.
struct CharacterWorld {
  // Both stores are pointed at the temporary directory before the User component is added, so
  // whatever it reads or writes through them from then on stays in there.
  CharacterWorld() {
    Prefs::Open(dir.path());
    Analytics::SetDataDir(dir.path());
    user = &world.Create("User").AddComponent<User>();
    SceneObject& body = world.Create("Walker");
    body.AddComponent<BoxCollider>();
    auto& rb = body.AddComponent<Rigidbody>();
    // Kinematic and without gravity, the body is moved by the walking code and not by forces, so
    // its position can be compared to within 1e-4.
    rb.SetKinematic(true);
    rb.SetUseGravity(false);
    walker = &body.AddComponent<Walker>();
    walker->rg = rb;
    walker->currentSpeed = 2.0f;
    // The counts are static and outlast a world. Resetting them here lets each table row expect
    // exactly one or zero pulses.
    Haptics::ResetCounts();
  }
  float x() const { return walker->transform().position().x; }

  // Declared before the world, so the directory is removed only after the world and its components
  // have been destroyed.
  TempDataDir dir;
  platform::testing::World world;
  User* user = nullptr;
  Walker* walker = nullptr;
};

TEST(Player, WalksOnlyWhileTheStageRunsAndItIsFreeAndAlive) {
  struct Case {
    const char* name;
    bool running, paused, dead;
    float expectedX;  ///< after 1 s: 50 steps of 0.02 s at 2 units a second
  };
  const Case cases[] = {
      {"walking", true, false, false, 2.0f},
      {"paused", true, true, false, 0.0f},
      {"dead", true, false, true, 0.0f},
      {"stage not running", false, false, false, 0.0f},
  };
  for (const Case& c : cases) {
    CharacterWorld w;
    w.user->gameIsRunning = c.running;
    w.walker->SetPause(c.paused);
    w.walker->dead = c.dead;
    // Set after the pause and death flags, so a zero direction at the end shows that the physics
    // steps cleared it and not the setters.
    w.walker->moveDirection = {1, 0, 0};
    w.world.Simulate(1.0f);
    EXPECT_NEAR(w.x(), c.expectedX, 1e-4f) << c.name;
    const bool walks = c.expectedX != 0.0f;
    EXPECT_EQ(w.walker->moveDirection, walks ? Vec3(1, 0, 0) : kVec3Zero) << c.name;
  }
}

// Three half seconds at speed 2: the first covers 1 unit, the second is paused, and in the third
// the direction is already zero. Had the old direction survived the pause, x would end at 2.
TEST(Player, APausedCharacterDoesNotWalkOnInItsOldDirection) {
  CharacterWorld w;
  w.user->gameIsRunning = true;
  w.walker->moveDirection = {1, 0, 0};
  w.world.Simulate(0.5f);
  w.walker->SetPause(true);
  EXPECT_TRUE(w.walker->Cutscene);
  w.world.Simulate(0.5f);
  w.walker->SetPause(false);
  w.world.Simulate(0.5f);
  EXPECT_NEAR(w.x(), 1.0f, 1e-4f);
  EXPECT_EQ(w.walker->moveDirection, kVec3Zero);
}

TEST(Player, DeathLosesTheStageOnceAndFeverModeShieldsIt) {
  struct Case {
    const char* name;
    bool fever;
    bool dies;
  };
  for (const Case c : {Case{"plain", false, true}, Case{"in fever mode", true, false}}) {
    CharacterWorld w;
    int failed = 0;
    w.user->onGameFailed.Add([&] { ++failed; });
    w.user->gameIsRunning = true;
    // No time is simulated before the deaths below, so the 4 s of fever are still untouched for
    // both of them.
    if (c.fever) w.walker->FeverMode(4.0f, false);
    w.walker->Dead();
    EXPECT_EQ(w.walker->dead, c.dies) << c.name;
    EXPECT_EQ(w.user->gameIsRunning, !c.dies) << c.name;
    // Switched back on by hand, so that a second death which ran through again would show by
    // turning it off. The failure count must likewise stay at 1 after two calls.
    w.user->gameIsRunning = true;
    w.walker->Dead();  // a second death changes nothing
    EXPECT_TRUE(w.user->gameIsRunning) << c.name;
    EXPECT_EQ(failed, c.dies ? 1 : 0) << c.name;
  }
}

// An upgrade of 2.5 s is on offer in every row but counts only when asked for: 3.0 stays 3.0 in
// the plain row and becomes 5.5 with the upgrade. A dead or paused character gets no time, popup,
// haptic pulse or camera move.
TEST(Player, FeverModeGrantsTimeAndMovesTheCamera) {
  struct Case {
    const char* name;
    bool dead, paused, upgrades;
    bool starts;
    float time;  ///< feverModeTime afterwards
  };
  const Case cases[] = {
      {"plain", false, false, false, true, 3.0f},
      {"with the duration upgrade", false, false, true, true, 5.5f},
      {"dead", true, false, true, false, 0.0f},
      {"paused", false, true, true, false, 0.0f},
  };
  for (const Case& c : cases) {
    CharacterWorld w;
    auto settings = std::make_shared<Settings>();
    // Of the two presets just the second gets a camera offset here, so using the wrong index would
    // leave the camera short of (0, 2, -4).
    settings->presets.resize(2);
    settings->presets[1].feverModeCamera = {0, 2, -4};
    w.user->settings = AssetRef<Settings>("", settings);
    Follow& camera = w.world.Create("Camera").AddComponent<Follow>();
    camera.positionOffset = {0, 1, 0};
    w.walker->camera = camera;
    w.walker->preset = 1;
    w.walker->upgrade = 2.5f;
    w.walker->dead = c.dead;
    w.walker->SetPause(c.paused);

    w.walker->FeverMode(3.0f, c.upgrades);
    EXPECT_EQ(w.walker->feverMode, c.starts) << c.name;
    EXPECT_FLOAT_EQ(w.walker->feverModeTime, c.time) << c.name;
    EXPECT_EQ(w.walker->popups, c.starts ? 1 : 0) << c.name;
    EXPECT_EQ(Haptics::Count(Haptics::Strength::Medium), c.starts ? 1 : 0) << c.name;

    // Half way through 0.5 s of OutQuart: 1 − 0.5⁴ = 0.9375 of the way.
    w.world.Simulate(0.25f);
    // From (0, 1, 0) towards (0, 2, -4) this gives y = 1.9375 and z = -3.75; without fever the
    // camera keeps its offset.
    const Vec3 halfWay = c.starts ? Vec3(0, 1 + 0.9375f, -4 * 0.9375f) : Vec3(0, 1, 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(camera.positionOffset[i], halfWay[i], 1e-3f) << c.name;
    // Brings the total to 0.6 s, past the 0.5 s move. The comparison is exact, so the move must
    // finish on the target itself.
    w.world.Simulate(0.35f);
    EXPECT_EQ(camera.positionOffset, c.starts ? Vec3(0, 2, -4) : Vec3(0, 1, 0)) << c.name;
  }
}

TEST(Player, FeverModeWithoutACameraOrPresetStillStarts) {
  CharacterWorld w;
  w.walker->preset = 3;  // no such preset, and no camera either
  // The upgrade is requested but the walker's value is still 0, so the time stays 2.0. The missing
  // camera and preset may cost the camera move, not the fever mode.
  w.walker->FeverMode(2.0f, true);
  EXPECT_TRUE(w.walker->feverMode);
  EXPECT_FLOAT_EQ(w.walker->feverModeTime, 2.0f);
}

}  // namespace
