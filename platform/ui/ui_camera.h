// UiCamera: what the interface needs to know of a camera.
//
// Models: the three conversions between screen pixels (origin bottom left)
// and the world that canvases drawn through a camera and the screen-to-rect
// conversions use. The renderer's cameras are reached through a component
// that implements this (CameraUiAdapter, camera_ui_adapter.h), so a Canvas
// can hold it as Ref<UiCamera>; tests implement it with a plain orthographic
// camera.
// Does not: render anything or own a projection of its own.
#pragma once

#include "platform/math/types.h"

namespace platform {

/// A ray in world space; `direction` need not be of unit length.
struct UiRay {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
};

class UiCamera {
 public:
  virtual ~UiCamera() = default;
  /// The ray from the camera through a screen pixel.
  virtual UiRay ScreenPointToRay(const Vec2& screen) const = 0;
  /// Screen pixels (x, y) and the distance in front of the camera (z).
  virtual Vec3 WorldToScreenPoint(const Vec3& world) const = 0;
  /// The world point at screen pixel (x, y), `z` world units in front.
  virtual Vec3 ScreenToWorldPoint(const Vec3& screenAndDepth) const = 0;
};

}  // namespace platform
