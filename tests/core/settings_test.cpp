#include <gtest/gtest.h>

#include "core/settings.h"

namespace {

using HyperCasual::Core::Settings;
using platform::LayerMask;
using platform::Vec3;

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
