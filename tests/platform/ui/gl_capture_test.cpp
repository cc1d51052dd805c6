// The sample screen drawn through the real GL path over the demo scene,
// written as a PNG and compared with the software painter's picture.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/ui/camera_ui_adapter.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform_utility.h"
#include "tests/platform/ui/gl_ui_fixture.h"
#include "tests/platform/ui/sample_screen.h"

namespace platform::testing {
namespace {

TEST_F(GlUiTest, TheSampleScreenOverTheDemoSceneMatchesTheSoftwarePainter) {
  SampleScreen screen(ui);
  // A clipped strip: a long bar inside a narrow mask shows only the mask's part.
  Image& window = screen.Sliced(*screen.root, "MaskWindow", 20, {300, 60}, {0.5f, 1}, {0, -560}, Hex(0x000000, 0.4f));
  window.sceneObject().AddComponent<RectMask>();
  Image& bar = screen.Sliced(window, "Bar", 20, {900, 40}, {0.5f, 0.5f}, {0, 0}, Hex(0xFF3B6B));
  const ImageData shot = Shoot("gl_ui_sample_540x960.png");
  ASSERT_EQ(shot.width, kScreen.x);
  ASSERT_EQ(shot.height, kScreen.y);
  EXPECT_GT(AgreementWithSoftwarePainter(shot), 0.99f);

  // The play button's green (rows the right way up: it sits low on screen).
  const float px = screen.play->canvas()->scaleFactor();
  const Vec2 play = ScreenCentre(screen.play->rectTransform()) + Vec2(-260, 60) * px;
  EXPECT_LT(play.y, kScreen.y / 2.0f);
  EXPECT_NEAR(shot.At(int(play.x), int(play.y))[1], 0xC5, 6);
  // The bar is cut at the mask's edge: pink inside, not beyond.
  const Vec2 strip = ScreenCentre(window.rectTransform());
  EXPECT_GT(shot.At(int(strip.x + 140 * px), int(strip.y))[0], 200);
  EXPECT_NE(shot.At(int(strip.x + 170 * px), int(strip.y)), shot.At(int(strip.x + 140 * px), int(strip.y)));
  (void)bar;
  EXPECT_GE(painter->cachedTextures(), 2u);  // sprites and the glyph atlas
}

TEST_F(GlUiTest, ACameraCanvasConvertsThroughTheRenderCamera) {
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  Canvas& canvas = ui.MakeCanvas("Hud");
  canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(CameraUiAdapter::For(*camera));
  canvas.SetPlaneDistance(2.0f);
  EXPECT_EQ(CameraUiAdapter::For(*camera), canvas.worldCamera());  // one adapter per camera
  Image& dot = ui.ImageElement(canvas, "Dot", {200, 200}, {200, -300});
  dot.SetColor(Hex(0xFFD400));
  const ImageData shot = Shoot("gl_ui_camera_canvas.png", 1);
  // The canvas fills the camera's view: the dot lands where an overlay canvas
  // would put it, and a screen point converts back to the dot's centre.
  const Vec2 at = RectTransformUtility::WorldToScreenPoint(canvas.eventCamera(), dot.transform().position());
  EXPECT_NEAR(at.x, 270 + 100, 0.5f);
  EXPECT_NEAR(at.y, 480 - 150, 0.5f);
  const auto p = shot.At(int(at.x), int(at.y));
  EXPECT_GT(p[0], 240);
  EXPECT_LT(p[2], 20);
  Vec2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(dot.rectTransform(), at, canvas.eventCamera(), local));
  EXPECT_NEAR(local.x, 0.0f, 0.5f);
  EXPECT_NEAR(local.y, 0.0f, 0.5f);
}

}  // namespace
}  // namespace platform::testing
