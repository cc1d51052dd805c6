// The tuning asset: its defaults, the shipped file, and a bad one as one
// clear error naming the file and the place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/game_components.h"
#include "core/settings.h"
#include "platform/assets/resources.h"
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
  EXPECT_GT((*shipped)->moveDuration, 0.0f);

  struct Bad {
    const char* text;
    const char* pointer;
    const char* reason;
  };
  const Bad cases[] = {
      {R"({"moveDuration": 1e400})", "/moveDuration", "number overflow"},
      {R"({"enemyForce": {"bodyForce": -1e39}})", "/enemyForce/bodyForce", "out of range for a float"},
      {R"({"SlowMotionCurve": [[0, 1e999]]})", "/SlowMotionCurve/0/1", "number overflow"},
      {R"({"moveDuration": )", "", "bad JSON"},
  };
  for (const Bad& c : cases) {
    auto result = Settings::Parse(c.text, "Bad.asset");
    ASSERT_FALSE(result.ok()) << c.text;
    EXPECT_EQ(result.error().file, "Bad.asset");
    EXPECT_EQ(result.error().pointer, c.pointer) << c.text;
    EXPECT_THAT(result.error().reason, HasSubstr(c.reason)) << c.text;
  }
}

TEST(Settings, WithoutDesignerValuesEveryNumberIsZeroButTheWallMaskAndFogDensity) {
  const Settings settings;
  EXPECT_EQ(settings.wallMask, LayerMask::Of(10));
  EXPECT_EQ(settings.hitMask, LayerMask());
  EXPECT_EQ(settings.moveDuration, 0.0f);
  EXPECT_EQ(settings.enemyForce.headForce, 0.0f);
  const Settings::StageStyle style;
  EXPECT_EQ(style.fogDensity, 0.004f);
  EXPECT_EQ(style.fogColor, platform::Color(0.0f, 0.0f, 0.0f, 0.0f));
  const Settings::CameraPreset preset;
  EXPECT_EQ(preset.feverModeCamera, Vec3(0.0f));
}

}  // namespace
