/*
 * Sets up the pieces that show a 3D model inside the interface: the model's layer, a camera that
 * sees only the UI layer, and the part of the screen it draws to. The camera renders nothing of a
 * model left on another layer, so the model has to be moved with SetLayerRecursively.
 */
#include "progression/preview_stage.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/physics/layers.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

using namespace platform;

void SetLayerRecursively(SceneObject& object, int layer) {
  object.SetLayer(layer);
  for (const auto& child : object.children()) SetLayerRecursively(*child, layer);
}

void FitCameraToRect(Camera& camera, const RectTransform& window) {
  const Vec2 screen = Vec2(Input::screenSize());
  // Keeps the previous rect when there is no screen size yet, and avoids dividing by zero below.
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  const auto corners = window.GetWorldCorners();
  // Camera rects are fractions of the screen: on a 1920-pixel-wide screen a window from x 480 to
  // 1440 gives low.x 0.25, high.x 0.75 and a width of 0.5. Clamping cuts off whatever hangs over
  // the edge.
  const Vec2 low = glm::clamp(RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]) / screen, 0.0f, 1.0f);
  const Vec2 high = glm::clamp(RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]) / screen, 0.0f, 1.0f);
  camera.rect = {low.x, low.y, high.x - low.x, high.y - low.y};
}

Camera& AddPreviewCamera(Scene& scene, Transform& stand, const std::string& name, Vec3 at, float fieldOfView,
                         float nearClip, Color background, float depth) {
  SceneObject& eye = scene.CreateObject(name, &stand);
  eye.transform().SetLocalPosition(at);
  auto& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = fieldOfView;
  camera.nearClipPlane = nearClip;
  // Anything further than 10 units from the camera is cut off.
  camera.farClipPlane = 10.0f;
  camera.clearFlags = Camera::ClearFlags::SolidColor;
  camera.backgroundColor = background;
  camera.cullingMask = LayerMask::Of(layers::kUI);
  camera.depth = depth;
  eye.SetActive(false);
  return camera;
}
