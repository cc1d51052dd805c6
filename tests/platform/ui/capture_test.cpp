// Draws a sample screen with the software painter and writes it as a PNG
// (into KNIFELINE_UI_CAPTURE_DIR when set, else the test temp folder), then
// checks a few pixels of it.
#include <gtest/gtest.h>

#include "platform/ui/software_ui_painter.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/vector_canvas.h"
#include "tests/platform/ui/sample_screen.h"

namespace platform::testing {
namespace {

class Capture : public ::testing::TestWithParam<IVec2> {};

TEST_P(Capture, SampleScreenPaintsCleanly) {
  const IVec2 size = GetParam();
  UiWorld ui(size);
  SampleScreen screen(ui);
  ui.world.Frame();
  SoftwareUiPainter painter;
  painter.SetBackground(Hex(0x0B1226), Hex(0x3B5BA9));
  UiRenderer::Render(painter);
  EXPECT_EQ(painter.size(), size);

  const std::string path = CapturePath("ui_sample_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
  ASSERT_TRUE(painter.SavePng(path));
  std::printf("interface capture: %s\n", path.c_str());
  const float px = screen.play->canvas()->scaleFactor();

  // The play button's green shows beside its label, the radial fill's green
  // on its filled side (top right) but not on the empty side (top left).
  const Vec2 playLeft = ScreenCentre(screen.play->rectTransform()) + Vec2(-260, 60) * px;
  EXPECT_NEAR(painter.PixelAt(int(playLeft.x), int(playLeft.y)).g, 0xC5 / 255.0f, 0.02f);
  const Vec2 ring = ScreenCentre(screen.radial->rectTransform());
  EXPECT_GT(painter.PixelAt(int(ring.x + 60 * px), int(ring.y + 80 * px)).g, 0.75f);
  EXPECT_LT(painter.PixelAt(int(ring.x - 80 * px), int(ring.y + 60 * px)).g, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Windows, Capture, ::testing::Values(IVec2(540, 960), IVec2(1080, 2340)));

TEST(VectorCanvas, CoverageIsTheAreaInsideTheShape) {
  VectorCanvas canvas(8, 8);
  VectorPath square;
  square.AddContour({{1.5f, 2.0f}, {5.25f, 2.0f}, {5.25f, 6.0f}, {1.5f, 6.0f}});
  square.AddContour({{3.0f, 3.0f}, {4.0f, 3.0f}, {4.0f, 4.0f}, {3.0f, 4.0f}}, /*hole*/ true);
  canvas.Fill(square, Color(1.0f));
  EXPECT_NEAR(canvas.AlphaAt(1, 3), 0.5f, 1e-4f);   // half covered on the left edge
  EXPECT_NEAR(canvas.AlphaAt(5, 3), 0.25f, 1e-4f);  // a quarter on the right
  EXPECT_NEAR(canvas.AlphaAt(2, 5), 1.0f, 1e-4f);
  EXPECT_NEAR(canvas.AlphaAt(3, 3), 0.0f, 1e-4f);   // the hole
  EXPECT_NEAR(canvas.AlphaAt(0, 0), 0.0f, 1e-4f);
  VectorCanvas disc(64, 64);
  VectorPath circle;
  circle.AddCircle({32, 32}, 20);
  disc.Fill(circle, Color(1.0f));
  float area = 0.0f;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) area += disc.AlphaAt(x, y);
  EXPECT_NEAR(area, 3.14159265f * 400.0f, 4.0f);  // flattening loses a little
}

}  // namespace
}  // namespace platform::testing
