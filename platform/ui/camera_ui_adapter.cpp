/*
 * Forwards screen and world conversions to the Camera on the same object, looked up on each call
 * rather than cached.
 */
#include "platform/ui/camera_ui_adapter.h"

#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"

namespace platform {

Ref<UiCamera> CameraUiAdapter::For(Camera& camera) {
  SceneObject& object = camera.sceneObject();
  // Reusing an adapter already there keeps repeated calls from stacking components.
  CameraUiAdapter* adapter = object.GetComponent<CameraUiAdapter>();
  if (!adapter) adapter = &object.AddComponent<CameraUiAdapter>();
  return Ref<UiCamera>(adapter);
}

const Camera* CameraUiAdapter::camera() const { return sceneObject().GetComponent<Camera>(); }

UiRay CameraUiAdapter::ScreenPointToRay(const Vec2& screen) const {
  const Camera* c = camera();
  // Without a Camera, pixel (300, 200) gives a ray from (300, 200, 0) along +z.
  if (!c) return UiRay{Vec3(screen, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
  const Ray ray = c->ScreenPointToRay(Vec3(screen, 0.0f));
  return UiRay{ray.origin, ray.direction};
}

Vec3 CameraUiAdapter::WorldToScreenPoint(const Vec3& world) const {
  const Camera* c = camera();
  return c ? c->WorldToScreenPoint(world) : world;
}

Vec3 CameraUiAdapter::ScreenToWorldPoint(const Vec3& screenAndDepth) const {
  const Camera* c = camera();
  // Without a Camera, depth passes through as world z.
  return c ? c->ScreenToWorldPoint(screenAndDepth) : screenAndDepth;
}

}  // namespace platform
