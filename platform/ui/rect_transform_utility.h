// RectTransformUtility: conversions between screen pixels and rects.
//
// Models: a screen point (pixels, origin bottom left) becomes a ray — through
// the camera, or straight into the screen for overlay canvases (no camera:
// world units are screen pixels there) — that meets the rect's plane; the
// meeting point in the rect's local coordinates (pivot-relative, reference
// pixels) is the answer.
// Use: Vec2 local;
//      if (RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, Input::pointerPosition(),
//                                                                     canvas.eventCamera(), local)) ...
// Does not: look through masks or canvas groups (the event system does).
#pragma once

#include "platform/math/types.h"
#include "platform/ui/ui_camera.h"

namespace platform {

class RectTransform;

class RectTransformUtility {
 public:
  /// False when the ray runs parallel to the rect's plane.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screenPoint,
                                                 const UiCamera* camera, Vec2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vec2& screenPoint,
                                                 const UiCamera* camera, Vec3& worldPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint,
                                           const UiCamera* camera);
  /// Screen pixels of a world point (overlay canvases: x and y as they are).
  static Vec2 WorldToScreenPoint(const UiCamera* camera, const Vec3& world);
};

}  // namespace platform
