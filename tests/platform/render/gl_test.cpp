#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/math/functions.h"
#include "platform/render/camera.h"
#include "platform/render/demo_scene.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "tests/support/world.h"

namespace platform {
namespace {

// Off-screen GL frames of known scenes, read back pixel by pixel.
class GLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!Renderer::UseOffscreenGL({120, 160}, &error)) GTEST_SKIP() << "no GL context here: " << error;
    RenderSettings::fog = false;
    SceneObject& cam = world.Create("Camera");
    camera = &cam.AddComponent<Camera>();
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0, 1, 1);
    cam.transform().SetPosition({0, 0, -5});
  }
  void TearDown() override { Renderer::UseNullBackend(); }
  static bool Near(std::array<std::uint8_t, 4> p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
  }
  testing::World world;
  Camera* camera = nullptr;
};

TEST_F(GLTest, AnUnlitBoxCoversTheCentreOverTheClearColour) {
  auto red = std::make_shared<Material>("Unlit");
  red->SetColor("_Color", Color(1, 0, 0, 1));
  auto& box = world.Create("Box").AddComponent<MeshRenderer>();
  box.SetMesh(Primitives::Box());
  box.SetSharedMaterial(red);
  box.transform().SetEulerAngles({0, 30, 0});  // some back faces, which culling must drop
  world.Frame();
  const ImageData shot = Renderer::CaptureFrame();
  ASSERT_EQ(shot.width, 120);
  ASSERT_EQ(shot.height, 160);
  EXPECT_TRUE(Near(shot.At(60, 80), 255, 0, 0)) << "centre";
  EXPECT_TRUE(Near(shot.At(2, 2), 0, 0, 255)) << "bottom-left corner";
  // The box sits in the middle, so a pixel a little above centre is red and
  // one near the top is the background: rows are not upside down.
  const Vec3 top = camera->WorldToScreenPoint({0, 0.45f, -0.5f});
  EXPECT_TRUE(Near(shot.At(60, static_cast<int>(top.y) - 2), 255, 0, 0));
  EXPECT_TRUE(Near(shot.At(60, 155), 0, 0, 255));
}

TEST_F(GLTest, AStraightCaptureCutsTheDrawingOutOfATransparentClear) {
  camera->backgroundColor = Color(0, 0, 0, 0);
  auto red = std::make_shared<Material>("Unlit");
  red->SetColor("_Color", Color(1, 0, 0, 1));
  auto& disc = world.Create("Disc").AddComponent<MeshRenderer>();
  disc.SetMesh(Primitives::Sphere(0.5f, 24, 12));  // round: edge pixels partly covered
  disc.SetSharedMaterial(red);
  world.Frame();
  const ImageData cut = Renderer::CaptureFrame(CaptureAlpha::Straight);
  EXPECT_EQ(cut.At(60, 80), (std::array<std::uint8_t, 4>{255, 0, 0, 255})) << "covered";
  EXPECT_EQ(cut.At(2, 2)[3], 0) << "nothing drawn: transparent";
  // Edge pixels keep their partial coverage as alpha but the full colour,
  // not red darkened by the black they were blended over.
  for (std::size_t i = 0; i < cut.pixels.size(); i += 4) {
    const std::uint8_t a = cut.pixels[i + 3];
    if (a == 0 || a == 255) continue;
    EXPECT_GE(cut.pixels[i], 240) << "alpha " << int(a);
  }
  // The screen's own capture stays opaque over the same frame.
  EXPECT_EQ(Renderer::CaptureFrame().At(2, 2)[3], 255);
}

TEST_F(GLTest, TheSunLightsFacesAndCastsShadows) {
  camera->transform().SetPosition({0, 6, -0.01f});
  camera->transform().SetRotation(LookRotation({0, -1, 0.001f}));
  SceneObject& sun = world.Create("Sun");
  sun.transform().SetRotation(LookRotation({0, -1, 0.001f}));
  auto& light = sun.AddComponent<Light>();
  light.color = Color(1.0f);
  light.shadowStrength = 1.0f;
  auto white = std::make_shared<Material>("Standard");
  white->SetFloat("_Glossiness", 0.0f);
  auto& ground = world.Create("Ground").AddComponent<MeshRenderer>();
  ground.SetMesh(Primitives::Plane({20, 20}));
  ground.SetSharedMaterial(white);
  auto& blocker = world.Create("Blocker").AddComponent<MeshRenderer>();
  blocker.SetMesh(Primitives::Box({1, 0.2f, 1}));
  blocker.SetSharedMaterial(white);
  blocker.transform().SetPosition({1.5f, 2.0f, 0});
  world.Frame();
  const ImageData shot = Renderer::CaptureFrame();
  // Straight down the light: the shadow lies right under the blocker.
  const Vec3 shadowed = camera->WorldToScreenPoint({1.5f, 0, 0});
  const Vec3 lit = camera->WorldToScreenPoint({-1.5f, 0, 0});
  const auto s = shot.At(static_cast<int>(shadowed.x), static_cast<int>(shadowed.y));
  const auto l = shot.At(static_cast<int>(lit.x), static_cast<int>(lit.y));
  EXPECT_GT(l[0], 200) << "the lit ground is bright";
  EXPECT_LT(s[0] + 60, l[0]) << "the shadow is clearly darker";
}

TEST_F(GLTest, TheDemoSceneRendersWithSkyAndGround) {
  Renderer::UseOffscreenGL({540, 960});
  DestroyNow(&camera->sceneObject());
  RenderSettings::Reset();
  BuildRenderDemo(world.scene());
  world.Simulate(1.0f);
  const ImageData shot = Renderer::CaptureFrame();
  const char* out = std::getenv("KNIFELINE_RENDER_SHOT");
  WritePng(shot, out ? out : "render_demo.png");
  const auto sky = shot.At(270, 930);
  EXPECT_GT(sky[2], sky[0]) << "blue sky at the top";
  const auto ground = shot.At(270, 60);
  EXPECT_GT(ground[1], ground[2]) << "green ground at the bottom";
  EXPECT_LE(Renderer::stats().drawCalls, 60);
}

}  // namespace
}  // namespace platform
