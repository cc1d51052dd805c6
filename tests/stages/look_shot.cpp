// look_shot: a picture of a league's location as the Fighter sees it at the
// start of a stage (eye height 1.6, looking along the route), without the
// interface, plus the frame's draw calls and triangles. For looking at the
// skies, fog, water and background sceneries; not run by the test suite.
//
// Use: look_shot --league 3 --out /tmp/moon.png [--x 0] [--y 1.6] [--z 0] [--pitch 4] [--yaw 0] [--stage N]
// (LIBGL_ALWAYS_SOFTWARE=1 where there is no GPU).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/components/engine_components.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/image_data.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "tests/core/game_world.h"

namespace {

using namespace platform;

// The first stage counter of each league (the league bar's lengths: 10, then 15 each).
int FirstStageOf(int league) { return league <= 0 ? 0 : 10 + 15 * (league - 1); }

long Triangles(const FrameData& frame) {
  long n = 0;
  for (const ViewPass& view : frame.views)
    for (const DrawItem& item : view.items) {
      if (item.source == DrawItem::Source::Mesh && item.mesh)
        n += static_cast<long>(item.mesh->GetSubMesh(item.subMesh).indexCount / 3) * item.count;
      else if (item.source == DrawItem::Source::SkinnedMesh && item.mesh)
        n += item.mesh->GetSubMesh(item.subMesh).indexCount / 3;
      else if (item.source == DrawItem::Source::Dynamic)
        n += item.count / 3;
    }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  int league = 0, stage = -1;
  float x = 0.0f, y = 1.6f, z = 0.0f, pitch = 4.0f, yaw = 0.0f;
  std::string out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--league") league = std::atoi(v.c_str());
    else if (a == "--stage") stage = std::atoi(v.c_str());
    else if (a == "--x") x = std::strtof(v.c_str(), nullptr);
    else if (a == "--y") y = std::strtof(v.c_str(), nullptr);
    else if (a == "--z") z = std::strtof(v.c_str(), nullptr);
    else if (a == "--pitch") pitch = std::strtof(v.c_str(), nullptr);
    else if (a == "--yaw") yaw = std::strtof(v.c_str(), nullptr);
    else if (a == "--out") out = v;
  }
  if (out.empty()) {
    std::fprintf(stderr, "look_shot --league L --out FILE [--stage N] [--x X] [--y Y] [--z Z] [--pitch P] [--yaw Y]\n");
    return 2;
  }

  game_testing::TempDataDir dir;
  game_testing::StoreInts(dir.path(), {{"Stage", stage >= 0 ? stage : FirstStageOf(league)}});
  RegisterEngineComponents();
  game_testing::GameWorld game(dir.path());
  std::string error;
  if (!Renderer::UseOffscreenGL({540, 960}, &error)) {
    std::fprintf(stderr, "cannot draw off-screen: %s\n", error.c_str());
    return 1;
  }
  Renderer::SetEnabled(false);
  game.world.Simulate(0.5f);

  for (Canvas* canvas : SceneManager::FindAll<Canvas>()) canvas->sceneObject().SetActive(false);
  if (SceneObject* rig = SceneManager::ActiveScene().Find("UserCamera")) {
    rig->transform().SetPosition({x, y, z});
    rig->transform().SetEulerAngles({pitch, yaw, 0.0f});
  }
  for (Camera* camera : SceneManager::FindAll<Camera>()) {
    if (camera->sceneObject().tag() != "MainCamera") continue;
    camera->transform().SetLocalPosition(kVec3Zero);
    camera->transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    camera->fieldOfView = 60.0f;
  }
  Renderer::SetEnabled(true);
  game.world.Frame();
  const RenderStats& stats = Renderer::stats();
  std::printf("draw calls %d (shadow %d), visible renderers %d, triangles %ld\n", stats.drawCalls,
              stats.shadowDrawCalls, stats.visibleRenderers, Triangles(Renderer::lastFrame()));
  if (!WritePng(Renderer::CaptureFrame(), out)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  game.Quit();
  return 0;
}
