// Shared set-up for interface pictures through the real GL path: an
// off-screen 540 x 960 GL renderer, the render painter, and the renderer's
// small lit demo scene behind the interface. Skips where no GL context can be
// made (no EGL, no software GL).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/render/demo_scene.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/ui/render_ui_painter.h"
#include "platform/ui/software_ui_painter.h"
#include "platform/ui/ui_renderer.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {

class GlUiTest : public ::testing::Test {
 protected:
  static constexpr IVec2 kScreen{540, 960};

  void SetUp() override {
    std::string error;
    if (!Renderer::UseOffscreenGL(kScreen, &error)) GTEST_SKIP() << "no GL context here: " << error;
    ui.SetScreen(kScreen);
    painter = UseRenderUiPainter();
    BuildRenderDemo(ui.world.scene());
  }
  void TearDown() override {
    Renderer::SetEnabled(true);
    Renderer::UseNullBackend();
  }

  /// Lets `seconds` of frames pass without drawing them (software GL is slow).
  void Wait(float seconds) {
    Renderer::SetEnabled(false);
    ui.world.Simulate(seconds);
    Renderer::SetEnabled(true);
  }

  /// Runs frames (the demo settles, the interface lays out), writes the last
  /// one to the capture folder as `file` and returns it.
  ImageData Shoot(const std::string& file, int frames = 3) {
    for (int i = 0; i < frames; ++i) ui.world.Frame();
    ImageData shot = Renderer::CaptureFrame();
    const std::string path = CapturePath(file);
    EXPECT_TRUE(WritePng(shot, path));
    std::printf("GL capture: %s\n", path.c_str());
    return shot;
  }

  /// Share of the pixels the interface covers fully and flatly (as the
  /// software painter paints it over nothing: opaque, and the same colour in
  /// the 3 x 3 block around it, so edges — where GL's mipmaps and
  /// multisampling rightly differ — do not count) that `shot` shows in the
  /// same colour within `tolerance` of 255: GL draws what the reference draws,
  /// where it draws it.
  static float AgreementWithSoftwarePainter(const ImageData& shot, int tolerance = 8) {
    SoftwareUiPainter reference;
    reference.SetBackground(Color(0.0f));
    UiRenderer::Render(reference);
    auto flat = [&](int x, int y) {
      const Color c = reference.PixelAt(x, y);
      if (c.a < 0.999f) return false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const Color n = reference.PixelAt(x + dx, y + dy);
          if (n.a < 0.999f || glm::length(Vec3(n) - Vec3(c)) > 0.02f) return false;
        }
      return true;
    };
    int covered = 0, agreeing = 0;
    for (int y = 1; y + 1 < kScreen.y; ++y)
      for (int x = 1; x + 1 < kScreen.x; ++x) {
        if (!flat(x, y)) continue;
        ++covered;
        const Color want = reference.PixelAt(x, y);
        const auto got = shot.At(x, y);
        bool same = true;
        for (int k = 0; k < 3; ++k) same = same && std::abs(got[k] - want[k] * 255.0f) <= tolerance;
        agreeing += same;
      }
    return covered ? static_cast<float>(agreeing) / covered : 0.0f;
  }

  UiWorld ui{kScreen};
  std::shared_ptr<RenderUiPainter> painter;
};

}  // namespace platform::testing
