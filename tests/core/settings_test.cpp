// The tuning asset: its defaults, the shipped file, and a bad one as one
// clear error naming the file and the place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/game_components.h"
#include "core/settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "tests/support/world.h"
#include "knifeline_source_dir.h"

namespace {

using ::testing::HasSubstr;
using HyperCasual::Core::Settings;
using platform::LayerMask;
using platform::Vec3;

TEST(Settings, ShippedFileLoadsAndBadOnesAreOneClearError) {
  RegisterGameComponents();  // the presets name character templates
  auto text = platform::Resources::ReadFile(KNIFELINE_SOURCE_DIR "/assets/Resources/Settings/GameSettings.asset");
  ASSERT_TRUE(text.ok());
  auto shipped = Settings::Parse(*text, "GameSettings.asset");
  ASSERT_TRUE(shipped.ok()) << shipped.error().Message();
  // The built-in default is 0, so a positive value shows that the number came from the file.
  EXPECT_GT((*shipped)->moveDuration, 0.0f);

  struct Bad {
    const char* text;
    const char* pointer;
    const char* reason;
  };
  // 1e400 is too large even for a double and fails while the JSON is read. -1e39 fits a double but
  // not a float, whose limit is about 3.4e38, so it is caught by a separate range check. In the
  // curve, /0/1 is the second number of the first key. Text that breaks off has no place to name,
  // so its pointer is empty.
  const Bad cases[] = {
      {R"({"moveDuration": 1e400})", "/moveDuration", "number overflow"},
      {R"({"enemyForce": {"bodyForce": -1e39}})", "/enemyForce/bodyForce", "out of range for a float"},
      {R"({"SlowMotionCurve": [[0, 1e999]]})", "/SlowMotionCurve/0/1", "number overflow"},
      {R"({"moveDuration": )", "", "bad JSON"},
  };
  for (const Bad& c : cases) {
    auto result = Settings::Parse(c.text, "Bad.asset");
    // Must hold before the error is read, as a successful result has none.
    ASSERT_FALSE(result.ok()) << c.text;
    EXPECT_EQ(result.error().file, "Bad.asset");
    EXPECT_EQ(result.error().pointer, c.pointer) << c.text;
    EXPECT_THAT(result.error().reason, HasSubstr(c.reason)) << c.text;
  }
}

// The hit effects are one-shot bursts that remove themselves, and a player
// landing ten knives a second for two seconds stays within the budget of 300
// live particles.
TEST(Settings, TheShippedHitEffectsAreThreeBurstsThatCleanUpWithinTheParticleBudget) {
  RegisterGameComponents();
  auto text = platform::Resources::ReadFile(KNIFELINE_SOURCE_DIR "/assets/Resources/Settings/GameSettings.asset");
  ASSERT_TRUE(text.ok());
  auto shipped = Settings::Parse(*text, "GameSettings.asset");
  ASSERT_TRUE(shipped.ok()) << shipped.error().Message();
  const auto& effects = (*shipped)->hitParticles;
  // The spawning loop below picks effects with a remainder of 3, so a shorter list has to stop the
  // test here.
  ASSERT_EQ(effects.size(), 3u);
  for (const auto& effect : effects) ASSERT_TRUE(effect);

  platform::testing::World world;
  // Counts the root objects of the active scene and the particles beneath them. Nothing but the
  // bursts is put into the scene, so a remaining root is a burst that did not remove itself.
  auto live = [] {
    int particles = 0, objects = 0;
    for (const auto& root : platform::SceneManager::ActiveScene().roots()) {
      ++objects;
      for (auto* ps : root->GetComponentsInChildren<platform::ParticleSystem>(true)) particles += ps->particleCount();
    }
    return std::pair{particles, objects};
  };
  int peak = 0;
  for (int frame = 0; frame < 120; ++frame) {
    // Every sixth of 120 frames spawns one burst, 20 in all, taking the effects in turn: frame 0
    // uses effect 0, frame 6 effect 1, frame 12 effect 2, frame 18 effect 0 again.
    if (frame % 6 == 0) platform::Instantiate(effects[(frame / 6) % 3], Vec3(0.0f, 1.2f, 8.0f), platform::QuatIdentity());
    world.Frame();
    peak = std::max(peak, live().first);
  }
  // Without this, effects that emit nothing would pass the budget check.
  EXPECT_GT(peak, 0);
  EXPECT_LE(peak, 300);
  world.Simulate(1.5f);
  EXPECT_EQ(live(), std::pair(0, 0)) << "every burst has removed itself";
}

// Builds the structs directly, without parsing, so the values are the member defaults that stay in
// force for a field nobody sets.
TEST(Settings, WithoutDesignerValuesEveryNumberIsZeroButTheWallMaskAndFogDensity) {
  const Settings settings;
  EXPECT_EQ(settings.wallMask, LayerMask::Of(10));
  EXPECT_EQ(settings.hitMask, LayerMask());
  EXPECT_EQ(settings.moveDuration, 0.0f);
  EXPECT_EQ(settings.enemyForce.headForce, 0.0f);
  const Settings::StageStyle style;
  EXPECT_EQ(style.fogDensity, 0.004f);
  // Alpha is zero as well, so the default is transparent black and not opaque black.
  EXPECT_EQ(style.fogColor, platform::Color(0.0f, 0.0f, 0.0f, 0.0f));
  const Settings::CameraPreset preset;
  EXPECT_EQ(preset.feverModeCamera, Vec3(0.0f));
}

}  // namespace
