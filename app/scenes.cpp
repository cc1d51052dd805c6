/*
 * Registers the three scenes with their builders, turns a scene's name into its build index, and
 * tells whether the opening screen is in view. RegisterScenes passes its own literal indices and
 * names while SceneIndex searches kScenes, so a change to one list has to be made in the other
 * too. StartScreenShown first looks at which scene is active.
 */
#include "app/scenes.h"

#include "core/game_components.h"
#include "core/game_scene.h"
#include "core/loading.h"
#include "core/loading_scene.h"
#include "platform/render/demo_scene.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas_group.h"
#include "ui/ui_manager.h"

namespace knifeline {

namespace {
struct SceneEntry {
  int index;
  const char* name;
};
constexpr SceneEntry kScenes[] = {{0, "Loading"}, {1, "Game"}, {2, "RenderDemo"}};
}  // namespace

void RegisterScenes() {
  RegisterGameComponents();
  platform::SceneManager::RegisterScene(0, "Loading", [](platform::Scene& scene) { BuildLoadingScene(scene); });
  platform::SceneManager::RegisterScene(1, "Game", [](platform::Scene& scene) { BuildGameScene(scene); });
  platform::SceneManager::RegisterScene(2, "RenderDemo", [](platform::Scene& scene) { platform::BuildRenderDemo(scene); });
}

int SceneIndex(const std::string& name) {
  for (const auto& entry : kScenes)
    if (name == entry.name) return entry.index;
  return -1;
}

bool StartScreenShown() {
  // On the loading screen only a consent panel that waits for the player counts.
  if (platform::SceneManager::ActiveScene().name() == "Loading") {
    const Loading* loading = platform::SceneManager::ActiveScene().FindFirst<Loading>();
    // Each pointer is tested before use, so a missing Loading or panel gives false, as does a
    // panel still fading in at alpha 0.99.
    return loading && loading->waitForGdpr && loading->gdpr && loading->gdpr->alpha() >= 1.0f;
  }
  return !UIManager::instance || UIManager::instance->StartScreenShown();
}

}  // namespace knifeline
