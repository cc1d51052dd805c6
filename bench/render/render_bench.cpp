// Cost of building one frame: 2000 mesh renderers over 50 materials, 200
// particles, a sun with shadows and one camera. The Null backend isolates the
// CPU work of culling, grouping and submitting; the GL run adds the driver
// (Mesa's software GL here, so its time says little about a phone's GPU).
// The stage runs are a level's worth: 500 props standing still and 20 that
// move every frame (rotors, flying knives), with the camera held still or
// swaying as a player looks round.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/math/functions.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

void BuildScene(testing::World& world) {
  const std::shared_ptr<Mesh> meshes[] = {
      Primitives::Box(), Primitives::Sphere(0.5f, 12, 8), Primitives::Cylinder(0.4f, 1.0f, 12),
      Primitives::Cone(0.5f, 1.0f, 12), Primitives::Capsule(0.3f, 1.2f, 12, 4), Primitives::Torus(0.4f, 0.12f, 16, 8),
      Primitives::RoundedBox(Vec3(1.0f), 0.1f, 2), Primitives::FlatShaded(*Primitives::Sphere(0.5f, 7, 5))};
  std::vector<std::shared_ptr<Material>> materials;
  for (int i = 0; i < 50; ++i) {
    auto m = std::make_shared<Material>("Standard");
    m->SetColor("_Color", Color(0.3f + 0.01f * i, 0.5f, 0.8f - 0.01f * i, 1.0f));
    materials.push_back(m);
  }
  // A 40 x 50 field of props, about two thirds of it inside the view.
  for (int i = 0; i < 2000; ++i) {
    SceneObject& o = world.Create("Prop");
    o.transform().SetPosition(Vec3((i % 40 - 20) * 2.0f, 0.0f, (i / 40) * 2.0f - 10.0f));
    o.transform().SetEulerAngles(Vec3(0.0f, static_cast<float>(i * 37 % 360), 0.0f));
    auto& r = o.AddComponent<MeshRenderer>();
    const int material = i % 50;
    r.SetMesh(meshes[material % 8]);  // a kind of prop keeps its material
    r.SetSharedMaterial(materials[static_cast<std::size_t>(material)]);
  }
  auto& ground = world.Create("Ground").AddComponent<MeshRenderer>();
  ground.SetMesh(Primitives::Plane(Vec2(200.0f)));
  ground.SetSharedMaterial(materials[0]);

  SceneObject& fx = world.Create("Sparks");
  fx.transform().SetPosition(Vec3(0.0f, 1.0f, 10.0f));
  auto& ps = fx.AddComponent<ParticleSystem>();
  ps.useAutoRandomSeed = false;
  ps.main.maxParticles = 200;
  ps.main.startLifetime = 5.0f;
  ps.emission.rateOverTime = 0.0f;
  ps.emission.bursts = {{0.0f, 200, 1, 0.0f}};
  ps.main.startSpeed = 0.5f;

  SceneObject& cam = world.Create("Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition(Vec3(0.0f, 12.0f, -20.0f));
  cam.transform().SetRotation(LookRotation(Vec3(0.0f, -0.5f, 1.0f)));
  cam.AddComponent<Camera>().farClipPlane = 150.0f;
  SceneObject& sun = world.Create("Sun");
  sun.transform().SetEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
  sun.AddComponent<Light>();
  world.Frame();  // starts the particles
  world.Frame();
}

void Report(benchmark::State& state) {
  const RenderStats& s = Renderer::stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["shadowDraws"] = s.shadowDrawCalls;
  state.counters["visible"] = s.visibleRenderers;
  state.counters["culled"] = s.culledRenderers;
  state.counters["particles"] = s.particles;
  state.counters["cullSubmitMs"] = s.cullAndSubmitMilliseconds;
}

void BM_CullAndSubmitNull(benchmark::State& state) {
  testing::World world;
  Renderer::UseNullBackend({540, 960});
  BuildScene(world);
  for (auto _ : state) Renderer::RenderFrame();
  Report(state);
}
BENCHMARK(BM_CullAndSubmitNull)->Unit(benchmark::kMillisecond);

void BM_FrameSoftwareGL(benchmark::State& state) {
  testing::World world;
  std::string error;
  if (!Renderer::UseOffscreenGL({540, 960}, &error)) {
    state.SkipWithError(("no GL: " + error).c_str());
    return;
  }
  BuildScene(world);
  for (auto _ : state) {
    Renderer::RenderFrame();
    Renderer::CaptureFrame();  // waits for the GPU so the time is the whole frame
  }
  Report(state);
  state.counters["backendMs"] = Renderer::stats().backendMilliseconds;
  Renderer::UseNullBackend();
}
BENCHMARK(BM_FrameSoftwareGL)->Unit(benchmark::kMillisecond)->Iterations(20);

// 500 still props in a 25 x 20 yard around the thrower, 20 spinning and
// flying ones among them, a sun with shadows and the player's camera.
struct Stage {
  std::vector<Transform*> movers;
  Transform* camera = nullptr;
};

Stage BuildStage(testing::World& world) {
  Stage stage;
  const std::shared_ptr<Mesh> meshes[] = {Primitives::Box(), Primitives::Cylinder(0.4f, 1.0f, 12),
                                          Primitives::Sphere(0.5f, 12, 8), Primitives::RoundedBox(Vec3(1.0f), 0.1f, 2)};
  std::vector<std::shared_ptr<Material>> materials;
  for (int i = 0; i < 12; ++i) {
    auto m = std::make_shared<Material>("Standard");
    m->SetColor("_Color", Color(0.2f + 0.05f * i, 0.5f, 0.7f - 0.04f * i, 1.0f));
    materials.push_back(m);
  }
  auto glass = std::make_shared<Material>("Water");
  for (int i = 0; i < 520; ++i) {
    SceneObject& o = world.Create(i < 500 ? "Prop" : "Mover");
    o.transform().SetPosition(Vec3((i % 25 - 12) * 3.0f, 0.5f * (i % 3), (i / 25) * 3.0f - 8.0f));
    o.transform().SetEulerAngles(Vec3(0.0f, static_cast<float>(i * 37 % 360), 0.0f));
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(meshes[i % 4]);
    r.SetSharedMaterial(i % 50 == 7 ? glass : materials[static_cast<std::size_t>(i % 12)]);
    if (i >= 500) stage.movers.push_back(&o.transform());
  }
  auto& ground = world.Create("Ground").AddComponent<MeshRenderer>();
  ground.SetMesh(Primitives::Plane(Vec2(120.0f)));
  ground.SetSharedMaterial(materials[0]);

  SceneObject& cam = world.Create("Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition(Vec3(0.0f, 1.7f, -12.0f));
  cam.AddComponent<Camera>().farClipPlane = 80.0f;
  stage.camera = &cam.transform();
  SceneObject& sun = world.Create("Sun");
  sun.transform().SetEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
  sun.AddComponent<Light>();
  world.Frame();
  world.Frame();
  return stage;
}

// Spins and carries the movers one frame on; knives cross the view and wrap.
void MoveStage(const Stage& stage, int frame) {
  for (std::size_t i = 0; i < stage.movers.size(); ++i) {
    Transform& t = *stage.movers[i];
    t.SetEulerAngles(Vec3(0.0f, static_cast<float>(frame * 7 + i * 11), 0.0f));
    const float x = static_cast<float>((frame + i * 13) % 120) * 0.5f - 30.0f;
    t.SetPosition(Vec3(x, 1.0f + 0.1f * static_cast<float>(i % 5), static_cast<float>(i) * 2.5f - 5.0f));
  }
}

// moving: 0 all still, 1 the movers move, 2 the camera sways as well.
void BM_Stage(benchmark::State& state) {
  testing::World world;
  Renderer::UseNullBackend({540, 960});
  const Stage stage = BuildStage(world);
  const auto moving = state.range(0);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    if (moving >= 1) MoveStage(stage, frame);
    // A slow look from side to side, as when aiming.
    if (moving >= 2) stage.camera->SetEulerAngles(Vec3(8.0f, 25.0f * std::sin(static_cast<float>(frame) * 0.02f), 0.0f));
    Renderer::RenderFrame();
  }
  Report(state);
}
BENCHMARK(BM_Stage)->ArgName("moving")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
