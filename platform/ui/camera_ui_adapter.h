// CameraUiAdapter: lets a render Camera serve the interface as a UiCamera.
//
// Models: a component next to a Camera that answers the interface's three
// camera conversions (screen point to ray, world to screen, screen to world)
// with that camera's, so a ScreenSpaceCamera canvas can be placed in front of
// it and screen-to-rect conversions go through it. Screen pixels are the
// same on both sides (origin bottom left, window units).
// Use: canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
//      canvas.SetWorldCamera(CameraUiAdapter::For(*Camera::main()));
// Without a Camera on its object the conversions fall back to an identity
// mapping (screen pixels are world units), as an overlay canvas has it.
// Does not: draw the canvas into the camera's picture in depth (interfaces
// are always drawn over the 3D scene), or follow another object's camera.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui_camera.h"

namespace platform {

class Camera;

class CameraUiAdapter final : public Component, public UiCamera {
 public:
  /// The adapter on `camera`'s object, added when there is none yet.
  static Ref<UiCamera> For(Camera& camera);

  UiRay ScreenPointToRay(const Vec2& screen) const override;
  Vec3 WorldToScreenPoint(const Vec3& world) const override;
  Vec3 ScreenToWorldPoint(const Vec3& screenAndDepth) const override;

 private:
  const Camera* camera() const;
};

}  // namespace platform
