/*
 * Counts what a frame would draw, using a null backend and small scenes whose results can be
 * worked out by hand. Each test places boxes, cameras, lights or interface triangles, runs
 * world.Frame(), and then reads the renderer's last frame, its statistics and the visibility
 * flags. Together they cover culling, instancing, camera order, the shadow pass, interface
 * batching and the reuse of results between frames. The renderer is reached through static calls,
 * so SetUp selects the backend before the scene is built.
 */
#include <gtest/gtest.h>

#include "platform/math/functions.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "tests/support/world.h"

namespace platform {
namespace {

// A camera at the origin looking along +Z, clearing to a solid colour (no
// sky item) and no light (no shadow pass): what it draws is easy to count.
class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Renderer::UseNullBackend({100, 100});
    camera = &world.Create("Camera").AddComponent<Camera>();
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->farClipPlane = 100.0f;
  }
  // Every box shares the fixture's one mesh, so the material alone decides whether two of them can
  // join in one instanced draw.
  MeshRenderer& Box(const Vec3& at, std::shared_ptr<const Material> m, int layer = 0) {
    SceneObject& o = world.Create("Box");
    o.transform().SetPosition(at);
    o.SetLayer(layer);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(box);
    r.SetSharedMaterial(std::move(m));
    return r;
  }
  testing::World world;
  Camera* camera = nullptr;
  std::shared_ptr<Mesh> box = Primitives::Box();
  std::shared_ptr<Material> red = std::make_shared<Material>("Standard");
};

TEST_F(DrawTest, CullsWhatTheCameraCannotSee) {
  struct Case {
    const char* where;
    Vec3 at;
    bool visible;
  };
  // The far plane is at 100, so the box at 150 is out although it lies straight ahead. A box only
  // partly inside the view still counts as visible, which gives two seen and three culled.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, true},          {"behind", {0, 0, -10}, false},
      {"past the far plane", {0, 0, 150}, false}, {"far to the side", {40, 0, 10}, false},
      {"straddling the left edge", {-6.0f, 0, 10}, true},
  };
  std::vector<MeshRenderer*> renderers;
  for (const Case& c : cases) renderers.push_back(&Box(c.at, red));
  world.Frame();
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(renderers[i]->isVisible(), cases[i].visible) << cases[i].where;
  EXPECT_EQ(Renderer::stats().visibleRenderers, 2);
  EXPECT_EQ(Renderer::stats().culledRenderers, 3);
}

TEST_F(DrawTest, SameMeshAndMaterialIsOneInstancedDraw) {
  auto blue = std::make_shared<Material>("Standard");
  // All sixteen boxes must be in view for the counts to hold: ten red from x = -5 to 4, five blue
  // from -2 to 2, and one more below them.
  for (int i = 0; i < 10; ++i) Box({i - 5.0f, 0, 10}, red);
  for (int i = 0; i < 5; ++i) Box({i - 2.0f, 2, 10}, blue);
  MeshRenderer& own = Box({0, -2, 10}, red);
  own.material().SetColor(Color(0, 1, 0, 1));  // its own copy: a batch of its own
  world.Frame();
  const FrameData& f = Renderer::lastFrame();
  ASSERT_EQ(f.views.size(), 1u);
  std::vector<std::uint32_t> counts;
  for (const DrawItem& item : f.views[0].items) counts.push_back(item.count);
  // Sorted because the order of the three batches is not what this test is about.
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<std::uint32_t>{1, 5, 10}));
  EXPECT_EQ(Renderer::stats().drawCalls, 3);
}

// Three boxes are hidden in three different ways: by the camera's layer mask, by an inactive
// object and by a disabled component. All of them lie in front of the camera near the one that is
// shown, and the single item with count 1 proves that none slipped into its batch.
TEST_F(DrawTest, CullingMaskAndInactiveObjectsHideRenderers) {
  MeshRenderer& shown = Box({0, 0, 10}, red, 0);
  MeshRenderer& otherLayer = Box({1, 0, 10}, red, 9);
  MeshRenderer& inactive = Box({2, 0, 10}, red, 0);
  MeshRenderer& disabled = Box({3, 0, 10}, red, 0);
  camera->cullingMask = LayerMask::Of(0);
  inactive.sceneObject().SetActive(false);
  disabled.SetEnabled(false);
  world.Frame();
  EXPECT_TRUE(shown.isVisible());
  EXPECT_FALSE(otherLayer.isVisible());
  EXPECT_FALSE(inactive.isVisible());
  EXPECT_FALSE(disabled.isVisible());
  ASSERT_EQ(Renderer::lastFrame().views[0].items.size(), 1u);
  EXPECT_EQ(Renderer::lastFrame().views[0].items[0].count, 1u);
}

TEST_F(DrawTest, CamerasDrawInDepthOrderAndTheSunAddsAShadowPass) {
  auto& second = world.Create("Second").AddComponent<Camera>();
  // Made after the fixture's camera but given a lower depth, so creation order and drawing order
  // disagree.
  second.depth = -1.0f;
  second.backgroundColor = Color(1, 0, 0, 1);
  // A solid clear keeps a sky item out of this view, which the draw call total below relies on.
  second.clearFlags = Camera::ClearFlags::SolidColor;
  camera->clearFlags = Camera::ClearFlags::Depth;
  Box({0, 0, 10}, red);
  SceneObject& sun = world.Create("Sun");
  sun.transform().SetEulerAngles({60, 0, 0});
  sun.AddComponent<Light>();
  world.Frame();
  const FrameData& f = Renderer::lastFrame();
  ASSERT_EQ(f.views.size(), 2u);
  EXPECT_EQ(f.views[0].backgroundColor, Color(1, 0, 0, 1)) << "the lower depth draws first";
  EXPECT_FALSE(f.views[1].clearColor);
  EXPECT_TRUE(f.shadow.enabled);
  EXPECT_EQ(f.shadow.casters.size(), 1u);
  // The box is drawn once in each of the two views and once as a shadow caster.
  EXPECT_EQ(Renderer::stats().drawCalls, 3);
}

// Cameras and lights the frame uses are the enabled ones of active objects,
// kept as they are enabled, disabled and destroyed.
TEST_F(DrawTest, OnlyEnabledCamerasAndLightsOfActiveObjectsTakePart) {
  auto& second = world.Create("Second").AddComponent<Camera>();
  auto& third = world.Create("Third").AddComponent<Camera>();
  SceneObject& sun = world.Create("Sun");
  auto& light = sun.AddComponent<Light>();
  Box({0, 0, 10}, red);
  // Runs a frame on each call, so every expectation sees the changes made just before it.
  auto views = [&] {
    world.Frame();
    return Renderer::lastFrame().views.size();
  };
  EXPECT_EQ(views(), 3u);
  EXPECT_EQ(Camera::main(), camera) << "no MainCamera tag: the first made";

  second.SetEnabled(false);
  third.sceneObject().SetActive(false);
  EXPECT_EQ(views(), 1u) << "a disabled camera and one on an inactive object draw nothing";

  third.sceneObject().SetActive(true);
  // The tag takes precedence over creation order: the third camera becomes the main one although
  // the fixture's camera was made first and is still enabled.
  third.sceneObject().SetTag("MainCamera");
  EXPECT_EQ(views(), 2u);
  EXPECT_EQ(Camera::main(), &third);
  // The reference third is dead after this. The second camera is still disabled, so one view
  // remains and the main camera falls back to the fixture's.
  DestroyNow(&third.sceneObject());
  EXPECT_EQ(views(), 1u);
  EXPECT_EQ(Camera::main(), camera);

  EXPECT_EQ(Light::Active(), &light);
  EXPECT_TRUE(Renderer::lastFrame().shadow.enabled);
  light.SetEnabled(false);
  // Light::Active() reflects the change at once, whereas the shadow flag belongs to the last frame
  // and needs another one to run.
  EXPECT_EQ(Light::Active(), nullptr);
  world.Frame();
  EXPECT_FALSE(Renderer::lastFrame().shadow.enabled);
}

TEST_F(DrawTest, InterfaceRunsJoinOnlyWithTheSameClipAndLastOneFrame) {
  // The three corners coincide, as only the grouping and the vertex counts matter here.
  const InterfaceVertex v{{0, 0}, {0, 0}, Color(1.0f)};
  const InterfaceVertex tri[] = {v, v, v};
  const Vec4 clip{10, 20, 30, 40};
  auto submit = [&] {
    Renderer::SubmitInterface(nullptr, tri);
    Renderer::SubmitInterface(nullptr, tri, nullptr, clip);
    Renderer::SubmitInterface(nullptr, tri, nullptr, clip);
    Renderer::SubmitInterface(nullptr, tri);
  };
  submit();
  world.Frame();
  const auto& items = Renderer::lastFrame().interfaceItems;
  // Four submissions become three items of 3, 6 and 3 vertices. The last run has no clip, like the
  // first, but does not join it across the clipped run between them, so submission order is kept.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_FALSE(items[0].clipped);
  EXPECT_TRUE(items[1].clipped);
  EXPECT_EQ(items[1].clip, clip);
  EXPECT_EQ(items[1].count, 6u);
  EXPECT_FALSE(items[2].clipped);

  // A frame the renderer skips drops what was submitted for it.
  submit();
  // The switch is static, so it has to be turned on again. The enabled frame that follows would
  // show the three items if the skipped one had kept them.
  Renderer::SetEnabled(false);
  world.Frame();
  Renderer::SetEnabled(true);
  world.Frame();
  EXPECT_TRUE(Renderer::lastFrame().interfaceItems.empty());
  EXPECT_TRUE(Renderer::lastFrame().interfaceVertices.empty());
}

// Culling and sorting are kept between frames; each change they depend on
// must show in the next frame.
TEST_F(DrawTest, KeptCullingFollowsWhatChanged) {
  // This local hides the fixture's mesh of the same name. Box() still uses the member, so both
  // renderers share one mesh and start as a single batch of two.
  MeshRenderer& box = Box({0, 0, 10}, red);
  MeshRenderer& other = Box({1, 0, 10}, red);
  SceneObject& sun = world.Create("Sun");
  sun.transform().SetEulerAngles({60, 0, 0});
  sun.AddComponent<Light>();
  // Returns a copy of the frame data, so f stays as it was until it is assigned again, whatever
  // frames run in between.
  auto frame = [&] {
    world.Frame();
    world.Frame();  // the second frame is the one that reuses what was kept
    return Renderer::lastFrame();
  };
  FrameData f = frame();
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(f.views[0].items.size(), 1u);
  EXPECT_EQ(f.views[0].items[0].count, 2u);
  EXPECT_EQ(f.shadow.casters.size(), 1u);
  EXPECT_EQ(f.shadow.casters[0].count, 2u);

  box.transform().SetPosition({0, 0, -10});
  f = frame();
  EXPECT_FALSE(box.isVisible()) << "culled by its new bounds";
  EXPECT_EQ(Renderer::stats().culledRenderers, 1);
  EXPECT_EQ(f.views[0].items[0].count, 1u);

  box.transform().SetPosition({0, 0, 10});
  other.SetEnabled(false);
  f = frame();
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(f.shadow.casters[0].count, 1u);
  other.SetEnabled(true);
  f = frame();
  EXPECT_EQ(f.shadow.casters[0].count, 2u) << "an enabled renderer casts again";

  // Assigned directly rather than through a setter, so the renderer has to pick up the new value
  // by itself.
  other.castShadows = false;
  f = frame();
  EXPECT_EQ(f.shadow.casters[0].count, 1u);

  // A queue change on the same material moves its renderer behind the opaque ones.
  auto glass = std::make_shared<Material>("Standard");
  // Despite its name this material is left in its default queue, the same one as red, so the pair
  // splits into two items with nothing blended yet.
  other.SetSharedMaterial(glass);
  f = frame();
  ASSERT_EQ(f.views[0].items.size(), 2u);
  EXPECT_EQ(f.views[0].items[0].material, red.get());
  red->SetRenderQueue(static_cast<int>(RenderQueue::Transparent));
  f = frame();
  ASSERT_EQ(f.views[0].items.size(), 2u);
  EXPECT_EQ(f.views[0].items[1].material, red.get()) << "blended items draw last";

  // Both boxes are at z = 10 and the camera now looks along -Z. With a solid clear there is no sky
  // item either, so the list is empty.
  camera->transform().SetEulerAngles({0, 180, 0});
  f = frame();
  EXPECT_FALSE(box.isVisible()) << "a turned camera culls afresh";
  EXPECT_TRUE(f.views[0].items.empty());
}

}  // namespace
}  // namespace platform
