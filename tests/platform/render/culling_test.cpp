/*
 * Checks that the culling results and sorted draw lists the renderer carries over between frames
 * match what a fresh frame would give. The fixture fills a lit yard with 120 renderers on a null
 * backend and runs frames until they count as still. The tests then change the scene, render
 * through Take, and compare the outcome with a TakeAfresh shot, with counts known by hand, or with
 * the camera's own frustum. Changes reach the draw lists and visibility flags only when a frame
 * runs, so these are read after a Take.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "platform/math/functions.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "tests/support/world.h"

namespace platform {
namespace {

// What a frame hands the backend, in a form that compares: every item of
// every view and of the shadow pass with the matrices it draws.
using Item = std::tuple<int, const Mesh*, int, const Material*, std::uint32_t, std::uint32_t, bool>;
// The defaulted comparison is exact and ordered: two shots differ if the same items come in
// another order or a single matrix element is off. No tolerance is needed, because both shots are
// computed from the same scene state.
struct Shot {
  std::vector<std::vector<Item>> views;
  std::vector<Item> casters;
  std::vector<Mat4> instances;
  std::vector<bool> visible;
  int visibleCount, culledCount;
  bool operator==(const Shot&) const = default;
};

// Meshes and materials go in as pointers, so they compare by identity: two materials with equal
// settings still count as different.
Item Of(const DrawItem& d) {
  return {static_cast<int>(d.source), d.mesh, d.subMesh, d.material, d.first, d.count, d.receiveShadows};
}

// A yard of boxes and spheres in three materials (one blended) round a
// camera, lit by a sun: enough renderers that the still ones settle into
// clusters and the camera sees some of each.
class CullingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Renderer::UseNullBackend({100, 100});
    glass->SetRenderQueue(static_cast<int>(RenderQueue::Transparent));
    SceneObject& cam = world.Create("Camera");
    camera = &cam.AddComponent<Camera>();
    camera->clearFlags = Camera::ClearFlags::Skybox;
    camera->farClipPlane = 40.0f;
    SceneObject& sun = world.Create("Sun");
    sun.transform().SetEulerAngles({60, 20, 0});
    sun.AddComponent<Light>();
    const std::shared_ptr<const Material> looks[] = {red, blue, glass};
    for (int i = 0; i < 120; ++i) {
      // Twelve columns by ten rows: x runs from -24 to 20 in steps of 4, z from -15 to 30 in steps
      // of 5. Renderer 0 lands at (-24, 0, -15), behind the camera, and renderer 65 at (-4, 0,
      // 10), ahead of it.
      const Vec3 at((i % 12 - 6) * 4.0f, 0.0f, (i / 12 - 3) * 5.0f);
      // The mesh choice repeats every 5 and the material every 3, so all six pairings occur within
      // each run of 15.
      renderers.push_back(&Add(at, i % 5 == 0 ? sphere : box, looks[i % 3]));
    }
    // Long enough to stand still: the yard is grouped for culling.
    for (int i = 0; i < 70; ++i) Renderer::RenderFrame();
  }

  // Does not add the result to renderers. A caller that wants its visibility recorded by Take must
  // push it there itself.
  MeshRenderer& Add(const Vec3& at, std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> m,
                    Transform* parent = nullptr) {
    SceneObject& o = world.Create("Prop", parent);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(std::move(mesh));
    r.SetSharedMaterial(std::move(m));
    return r;
  }

  // Renders exactly one frame and copies out what the tests compare, so a shot stays valid when
  // the next frame replaces lastFrame(). The visible flags follow the order of renderers, so two
  // shots compare only while that list is unchanged between them.
  Shot Take() {
    Renderer::RenderFrame();
    const FrameData& f = Renderer::lastFrame();
    Shot shot;
    for (const ViewPass& v : f.views) {
      auto& items = shot.views.emplace_back();
      for (const DrawItem& d : v.items) items.push_back(Of(d));
    }
    for (const DrawItem& d : f.shadow.casters) shot.casters.push_back(Of(d));
    shot.instances = f.instances;
    for (const MeshRenderer* r : renderers) shot.visible.push_back(r->isVisible());
    shot.visibleCount = Renderer::stats().visibleRenderers;
    shot.culledCount = Renderer::stats().culledRenderers;
    return shot;
  }
  // The same frame worked out from nothing: a queue change on a material in
  // no list still sorts every kept list afresh.
  Shot TakeAfresh() {
    Material().SetRenderQueue(1234);
    return Take();
  }

  testing::World world;
  Camera* camera = nullptr;
  // Raw pointers to components that live in the world. Whoever destroys one of these objects must
  // also erase its entry, or the next Take reads a dead renderer.
  std::vector<MeshRenderer*> renderers;
  std::shared_ptr<Mesh> box = Primitives::Box();
  std::shared_ptr<Mesh> sphere = Primitives::Sphere(0.5f, 8, 6);
  std::shared_ptr<Material> red = std::make_shared<Material>("Standard");
  std::shared_ptr<Material> blue = std::make_shared<Material>("Unlit");
  std::shared_ptr<Material> glass = std::make_shared<Material>("Standard");
};

// Each change, taken in on top of what was kept, must give the frame a
// fresh cull and sort would.
TEST_F(CullingTest, KeptFrameMatchesOneWorkedOutAfresh) {
  Transform& cam = camera->transform();
  SceneObject& carrier = world.Create("Carrier");
  // These two stay out of renderers, so only the items, matrices and counts in a shot cover them,
  // not the visible flags.
  Add({0, 1, 2}, box, red, &carrier.transform());
  Add({0.5f, 1, 2}, sphere, glass, &carrier.transform());
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps run in order and pile up, each starting from the scene the last one left. Indices
  // are looked up when a step runs: erasing entry 59 shifts the later ones down by one, but the
  // step after it that enables entry 57 again still finds the renderer disabled earlier.
  const Step steps[] = {
      {"nothing", [] {}},
      {"a box moves into view", [&] { renderers[3]->transform().SetPosition({0, 0, 6}); }},
      {"a box moves out of view", [&] { renderers[40]->transform().SetPosition({0, 0, -60}); }},
      {"a blended box comes into view far off", [&] { renderers[2]->transform().SetPosition({0, 0, 30}); }},
      {"a blended box in view goes behind the others", [&] { renderers[65]->transform().SetPosition({-4, 0, 33}); }},
      {"the camera turns", [&] { cam.SetEulerAngles({0, 40, 0}); }},
      {"the camera steps forward", [&] { cam.SetPosition({1, 2, 4}); }},
      {"the camera turns back", [&] { cam.SetEulerAngles({10, -5, 0}); }},
      {"a parent carries its children", [&] { carrier.transform().SetPosition({3, 0, 8}); }},
      {"a material swapped", [&] { renderers[51]->SetSharedMaterial(blue); }},
      {"a material of its own", [&] { renderers[52]->material().SetColor(Color(0, 1, 0, 1)); }},
      {"a mesh swapped", [&] { renderers[53]->SetMesh(sphere); }},
      {"a shadow switched off", [&] { renderers[54]->castShadows = false; }},
      {"shadows received no more", [&] { renderers[55]->receiveShadows = false; }},
      {"a layer the camera skips", [&] {
         camera->cullingMask = ~LayerMask::Of(7);
         renderers[56]->sceneObject().SetLayer(7);
       }},
      {"a renderer disabled", [&] { renderers[57]->SetEnabled(false); }},
      {"an object deactivated", [&] { renderers[58]->sceneObject().SetActive(false); }},
      {"a renderer destroyed", [&] { DestroyNow(&renderers[59]->sceneObject()); renderers.erase(renderers.begin() + 59); }},
      {"a renderer joins", [&] { renderers.push_back(&Add({1, 1, 3}, box, red)); }},
      {"a renderer enabled again", [&] { renderers[57]->SetEnabled(true); }},
      {"a second camera", [&] { world.Create("Second").AddComponent<Camera>().depth = 1.0f; }},
  };
  for (const Step& step : steps) {
    step.change();
    // The kept shot has to come first, since TakeAfresh makes the renderer sort everything again
    // and would hide a stale list. Nothing in the scene changes between the two, so a difference
    // points at what was kept.
    const Shot kept = Take();
    EXPECT_TRUE(kept == TakeAfresh()) << step.what;
  }
  // Movers that stop go back into the still groups; the camera then sweeps.
  for (int i = 0; i < 70; ++i) Renderer::RenderFrame();
  // Twelve headings, 0 to 330 degrees. The second camera from the last step is still there, so its
  // view is compared as well.
  for (int yaw = 0; yaw < 360; yaw += 30) {
    cam.SetEulerAngles({5, static_cast<float>(yaw), 0});
    const Shot kept = Take();
    EXPECT_TRUE(kept == TakeAfresh()) << "yaw " << yaw;
  }
}

// The same renderer goes from ahead of the camera to behind it and back, first as a recent mover
// and then after 70 quiet frames, so both ways of tracking it must notice the move.
TEST_F(CullingTest, MovedRenderersEnterAndLeaveTheView) {
  MeshRenderer& r = *renderers[0];
  r.transform().SetPosition({0, 0, 8});
  Take();
  EXPECT_TRUE(r.isVisible());
  r.transform().SetPosition({0, 0, -8});
  Take();
  EXPECT_FALSE(r.isVisible());
  // Still again long enough to join the groups, then back into view.
  for (int i = 0; i < 70; ++i) Renderer::RenderFrame();
  r.transform().SetPosition({0, 0, 8});
  Take();
  EXPECT_TRUE(r.isVisible());
}

TEST_F(CullingTest, DisabledAndDestroyedRenderersLeaveTheDrawList) {
  for (MeshRenderer* r : renderers) r->sceneObject().SetActive(false);
  MeshRenderer& a = Add({0, 0, 8}, box, red);
  MeshRenderer& b = Add({1, 0, 8}, box, red);
  // Sums the instance counts of the first view's mesh items. Two boxes sharing mesh and material
  // may come as one item of count 2, so counting items would not do, and the source test leaves
  // out the sky.
  auto drawn = [&] {
    const Shot s = Take();
    std::uint32_t n = 0;
    for (const Item& item : s.views[0])
      if (std::get<0>(item) == static_cast<int>(DrawItem::Source::Mesh)) n += std::get<5>(item);
    return n;
  };
  EXPECT_EQ(drawn(), 2u);
  a.SetEnabled(false);
  EXPECT_EQ(drawn(), 1u);
  EXPECT_FALSE(a.isVisible());
  // The reference b dangles from here on. With a disabled as well, neither the view nor the shadow
  // pass has a mesh left to draw.
  DestroyNow(&b.sceneObject());
  EXPECT_EQ(drawn(), 0u);
  EXPECT_TRUE(Renderer::lastFrame().shadow.casters.empty());
}

// With nothing moving but the camera, each renderer is seen exactly when its
// own bounds meet the view.
TEST_F(CullingTest, StillSceneCullsRightAsTheCameraMoves) {
  Transform& cam = camera->transform();
  for (int step = 0; step < 24; ++step) {
    // Step 5, for example, puts the camera at (-4.5, 3, 0), pitched 5 and turned 115 degrees. Yaw
    // runs on past 360 in the later steps, up to 529.
    cam.SetPosition({step * 0.7f - 8.0f, 1.0f + step % 3, -5.0f + step});
    cam.SetEulerAngles({step % 4 * 5.0f, step * 23.0f, 0});
    Take();
    // Projection times world-to-camera takes world space to clip space, so the frustum can be
    // tested directly against world bounds. This gives an answer for each renderer that does not
    // depend on any grouping.
    const Frustum frustum = Frustum::FromMatrix(camera->projectionMatrix() * camera->worldToCameraMatrix());
    int seen = 0;
    for (const MeshRenderer* r : renderers) {
      const bool expected = frustum.Intersects(r->worldBounds());
      seen += expected;
      EXPECT_EQ(r->isVisible(), expected) << "step " << step << " " << r->transform().position().x << ","
                                          << r->transform().position().z;
    }
    EXPECT_EQ(Renderer::stats().visibleRenderers, seen);
  }
}

TEST_F(CullingTest, MaterialChangesSortTheDrawListAgain) {
  for (MeshRenderer* r : renderers) r->sceneObject().SetActive(false);
  MeshRenderer& a = Add({0, 0, 8}, box, red);
  MeshRenderer& b = Add({1, 0, 8}, box, blue);
  auto materials = [&] {
    Take();
    std::vector<const Material*> out;
    for (const DrawItem& d : Renderer::lastFrame().views[0].items)
      if (d.source == DrawItem::Source::Mesh) out.push_back(d.material);
    return out;
  };
  const auto first = materials();
  // Only the number is checked here, as red and blue share a queue and the test does not rely on
  // which of them comes first.
  ASSERT_EQ(first.size(), 2u);
  b.SetSharedMaterial(red);
  EXPECT_EQ(materials(), (std::vector<const Material*>{red.get()})) << "one material: one instanced draw";
  b.SetSharedMaterial(glass);
  EXPECT_EQ(materials(), (std::vector<const Material*>{red.get(), glass.get()})) << "blended after opaque";
  // Glass sits at Transparent and red now at Transparent + 10, so the order of the previous check
  // flips although neither renderer was touched.
  red->SetRenderQueue(static_cast<int>(RenderQueue::Transparent) + 10);
  EXPECT_EQ(materials(), (std::vector<const Material*>{glass.get(), red.get()})) << "a later queue draws later";
  static_cast<void>(a);
}

}  // namespace
}  // namespace platform
