#include <gtest/gtest.h>

#include <algorithm>

#include "boss/helycopter.h"
#include "platform/assets/template.h"
#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "tests/core/game_world.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;

struct Vehicle {
  const char* path;
  Helycopter::TransportType type;
  float reportSeconds;  // from OnFly to the win
};
const Vehicle kVehicles[] = {
    {"Transport/Helicopter", Helycopter::TransportType::Helycopter, 0.2f},
    {"Transport/SpaceShip", Helycopter::TransportType::SpaceShip, 1.4f},
};

Helycopter* Spawn(const char* path, const Vec3& at = kVec3Zero) {
  auto loaded = Resources::Load<Template>(path);
  if (!loaded) return nullptr;
  SceneObject* root = Instantiate(*loaded, at, QuatIdentity());
  return root ? root->GetComponent<Helycopter>() : nullptr;
}

TEST(Helycopter, TemplatesCarryTheirPartsAndStandOnTheGround) {
  TempDataDir dir;
  GameWorld game(dir.path());
  for (const Vehicle& v : kVehicles) {
    Helycopter* h = Spawn(v.path);
    ASSERT_TRUE(h) << v.path;
    EXPECT_EQ(h->transportType, v.type) << v.path;
    EXPECT_TRUE(h->body) << v.path;
    ASSERT_TRUE(h->parentTpPoints && h->parentHsPoints) << v.path;
    EXPECT_EQ(h->parentTpPoints->transform().childCount(), 2) << v.path;
    EXPECT_EQ(h->parentHsPoints->transform().childCount(), 2) << v.path;
    if (v.type == Helycopter::TransportType::Helycopter) {
      ASSERT_EQ(h->vanesUp.size(), 2u);
      EXPECT_TRUE(h->vanesUp[0] && h->vanesUp[1] && h->vaneBack);
    } else {
      EXPECT_TRUE(h->door);
      ASSERT_EQ(h->fireFXs.size(), 3u);
      for (const auto& fx : h->fireFXs) {
        ASSERT_TRUE(fx);
        EXPECT_EQ(fx->emission.rateOverTime, 0.0f);  // dark until take-off
      }
    }
    // The lowest part touches the ground the root stands on: nothing floats
    // above it, nothing sinks into it.
    float lowest = 1e9f;
    for (MeshRenderer* r : h->sceneObject().GetComponentsInChildren<MeshRenderer>())
      lowest = std::min(lowest, r->worldBounds().min().y);
    EXPECT_NEAR(lowest, 0.0f, 0.03f) << v.path;
    DestroyNow(&h->sceneObject());
  }
  game.Quit();
}

TEST(Helycopter, ReportsTheWinOnceAndTakesOffOnce) {
  for (const Vehicle& v : kVehicles) {
    TempDataDir dir;
    GameWorld game(dir.path());
    User& user = game.user();
    user.RunGame();
    const Vec3 start(4.0f, 0.0f, 30.0f);
    Helycopter* h = Spawn(v.path, start);
    ASSERT_TRUE(h) << v.path;
    game.world.Frame();
    log::Capture log;

    h->OnFly();
    game.world.Simulate(v.reportSeconds - 0.1f);
    EXPECT_TRUE(user.gameIsRunning) << v.path << ": too early";
    h->OnFly();  // the second request (a hostage's jump after the boss stage's take-off)
    game.world.Simulate(0.2f);
    EXPECT_FALSE(user.gameIsRunning) << v.path << ": the win is late";
    EXPECT_EQ(user.currentStage, 1) << v.path;
    EXPECT_EQ(log.Count("level_finish"), 1) << v.path;

    // One climb of 25 after its wait, the vehicle otherwise where it stood.
    game.world.Simulate(4.0f);
    EXPECT_NEAR(h->transform().position().y, start.y + Helycopter::kLiftHeight, 1e-3f) << v.path;
    EXPECT_NEAR(h->transform().position().x, start.x, 1e-4f) << v.path;
    if (v.type == Helycopter::TransportType::SpaceShip) {
      // The door shut once: down to its place, one step aside.
      EXPECT_NEAR(h->door->transform().localPosition().y, 0.0f, 1e-4f);
      EXPECT_NEAR(h->door->transform().localPosition().x, -0.05f, 1e-4f);
      for (const auto& fx : h->fireFXs) EXPECT_EQ(fx->emission.rateOverTime, Helycopter::kFlameRate);
    }
    game.Quit();
  }
}

TEST(Helycopter, SpaceShipLiftsOnlyAfterItsDoorHasShut) {
  TempDataDir dir;
  GameWorld game(dir.path());
  Helycopter* h = Spawn("Transport/SpaceShip");
  ASSERT_TRUE(h);
  game.world.Frame();
  const float doorOpen = h->door->transform().localPosition().y;
  ASSERT_GT(doorOpen, 0.5f);
  h->OnFly();
  game.world.Simulate(0.6f);  // still waiting: door open, engines dark
  EXPECT_FLOAT_EQ(h->door->transform().localPosition().y, doorOpen);
  EXPECT_EQ(h->fireFXs[0]->emission.rateOverTime, 0.0f);
  game.world.Simulate(0.7f);  // door down and aside, engines lit, climb not begun
  EXPECT_NEAR(h->door->transform().localPosition().y, 0.0f, 1e-4f);
  EXPECT_EQ(h->fireFXs[0]->emission.rateOverTime, Helycopter::kFlameRate);
  EXPECT_NEAR(h->transform().position().y, 0.0f, 1e-4f);
  game.world.Simulate(1.3f);  // 1.1 s after the engines lit: climbing
  EXPECT_GT(h->transform().position().y, 0.05f);
  game.Quit();
}

TEST(Helycopter, IdlesWithTurningRotorsOrATremblingHull) {
  TempDataDir dir;
  GameWorld game(dir.path());
  Helycopter* heli = Spawn("Transport/Helicopter");
  Helycopter* ship = Spawn("Transport/SpaceShip", Vec3(20.0f, 0.0f, 0.0f));
  ASSERT_TRUE(heli && ship);
  Transform& up0 = heli->vanesUp[0]->transform();
  Transform& up1 = heli->vanesUp[1]->transform();
  Transform& back = heli->vaneBack->transform();
  const Vec3 f0 = up0.forward(), f1 = up1.forward(), backUp = back.up(), backForward = back.forward();

  // A quarter of a main rotor's turn (0.85 s a turn): the two go opposite ways.
  game.world.Simulate(0.85f / 4.0f);
  EXPECT_NEAR(SignedAngle(f0, up0.forward(), kVec3Up), 90.0f, 10.0f);
  EXPECT_NEAR(SignedAngle(f1, up1.forward(), kVec3Up), -90.0f, 10.0f);
  // The tail rotor spins about its own axis, which stays put.
  EXPECT_GT(Angle(backUp, back.up()), 5.0f);
  EXPECT_LT(Angle(backForward, back.forward()), 0.1f);

  float most = 0.0f;
  for (int i = 0; i < 30; ++i) {
    game.world.Frame();
    most = std::max(most, Angle(ship->body->transform().localRotation(), QuatIdentity()));
  }
  EXPECT_GT(most, 0.05f);  // it trembles...
  EXPECT_LT(most, 3.0f);   // ...but only a little
  EXPECT_NEAR(ship->transform().position().y, 0.0f, 1e-5f);
  game.Quit();
}

TEST(Helycopter, InstanceIsTheLiveVehicle) {
  TempDataDir dir;
  GameWorld game(dir.path());
  // The stage's own vehicle is the instance at first; it goes, and with it the instance.
  ASSERT_NE(Helycopter::instance, nullptr);
  DestroyNow(&Helycopter::instance->sceneObject());
  EXPECT_EQ(Helycopter::instance, nullptr);
  Helycopter* h = Spawn("Transport/Helicopter");
  ASSERT_TRUE(h);
  EXPECT_EQ(Helycopter::instance, h);
  Destroy(&h->sceneObject());
  game.world.Frame();
  EXPECT_EQ(Helycopter::instance, nullptr);

  // A take-off under way dies with its vehicle: no win reported later.
  game.user().RunGame();
  Helycopter* next = Spawn("Transport/Helicopter");
  game.world.Frame();
  next->OnFly();
  DestroyNow(&next->sceneObject());
  game.world.Simulate(1.0f);
  EXPECT_TRUE(game.user().gameIsRunning);
  game.Quit();
}

}  // namespace
