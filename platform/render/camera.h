// Camera: renders the scene from its object's position, looking along the
// object's forward (+Z), with +Y up.
//
// Screen coordinates are pixels with the origin at the bottom-left of the
// screen (x right, y up), in the units of the window's events (the same as
// the input layer's pointer). A camera covers `rect` of the screen (0..1
// fractions). Cameras draw in order of `depth` (lower first; ties in creation
// order); each clears per clearFlags, then draws the renderers whose layer is
// in cullingMask and whose bounds touch its view (frustum culling).
// Depth values: WorldToScreenPoint(p).z is the distance of p in front of the
// camera along its forward (metres), and ScreenToWorldPoint takes the same.
// ScreenPointToRay starts on the near plane and points away from the camera.
// Use: Ray r = Camera::main()->ScreenPointToRay(Vec3(Input::pointerPosition(), 0));
// Does not: render to textures, or use oblique or physical-camera projections.
#pragma once

#include "platform/math/types.h"
#include "platform/render/ray.h"
#include "platform/scene/component.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/reflect.h"
#include "platform/scene/registry.h"

namespace platform {

class Camera final : public Component {
 public:
  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

  float fieldOfView = 60.0f;      ///< vertical, degrees
  float nearClipPlane = 0.3f;     ///< metres
  float farClipPlane = 1000.0f;   ///< metres
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half the view height, metres
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  LayerMask cullingMask = LayerMask::Everything();
  float depth = 0.0f;
  Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  ///< x, y, width, height as screen fractions

  ~Camera() override;
  std::string_view TypeName() const override { return "Camera"; }
  void Reflect(FieldVisitor& v) override;

  /// The camera tagged "MainCamera" (else the first active camera), or nullptr.
  static Camera* main();
  /// Active, enabled cameras in drawing order.
  static std::vector<Camera*> allCameras();
  /// allCameras() into `out`, reusing its memory (the renderer, every frame).
  static void AllCameras(std::vector<Camera*>& out);
  /// Active, enabled cameras in creation order (kept on enable and disable).
  static const std::vector<Camera*>& Enabled();

  /// Pixel rectangle on the screen: x, y, width, height.
  Vec4 pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  /// World to view (GL clip conventions: the renderer feeds these to shaders).
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  /// Viewport points run 0..1 over the camera's rect.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Ray ScreenPointToRay(const Vec3& screen) const;
  Ray ViewportPointToRay(const Vec3& viewport) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 ViewportToNdc(const Vec3& viewport) const;
};

KNIFELINE_ENUM_NAMES(Camera::ClearFlags, "Skybox", "SolidColor", "Depth", "Nothing")

}  // namespace platform
