/*
 * Links stage objects to the pixels where they show: an object is looked up by name, its drawn
 * middle is found in world space, and that point is projected through the camera. No state is kept
 * between calls.
 */
#include "app/on_screen.h"

#include <vector>

#include "platform/render/camera.h"
#include "platform/render/render_component.h"
#include "platform/scene/scene.h"

namespace knifeline {

platform::SceneObject* FindActiveByName(const std::string& name) {
  std::vector<platform::SceneObject*> stack;
  for (platform::Scene* scene : {&platform::SceneManager::PersistentScene(), &platform::SceneManager::ActiveScene()})
    for (auto it = scene->roots().rbegin(); it != scene->roots().rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    platform::SceneObject* o = stack.back();
    stack.pop_back();
    // An inactive object is dropped together with everything below it.
    if (!o->activeInHierarchy()) continue;
    if (o->name() == name) return o;
    // Pushed in reverse so that the first child is popped, and searched, first.
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

platform::Vec3 VisibleCentre(const platform::SceneObject& object) {
  bool any = false;
  platform::Bounds all;
  for (const platform::RenderComponent* r : object.GetComponentsInChildren<platform::RenderComponent>()) {
    if (!r->enabled()) continue;
    const platform::Bounds b = r->worldBounds();
    // The first box replaces the default one, which would otherwise shift the middle.
    if (any) all.Encapsulate(b);
    else all = b;
    any = true;
  }
  return any ? all.center : object.transform().position();
}

std::optional<platform::Vec3> ScreenPointOf(const platform::Camera& camera, const platform::Vec3& world) {
  const platform::Vec3 screen = camera.WorldToScreenPoint(world);
  if (screen.z <= 0.0f) return std::nullopt;
  return screen;
}

}  // namespace knifeline
