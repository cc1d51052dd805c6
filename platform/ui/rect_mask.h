// RectMask: clips everything below it to its rectangle.
//
// Models: graphics below an enabled RectMask are drawn only inside the
// mask's rect (its screen bounding box: masks are meant to stay unrotated),
// and the pointer reaches them only there. Nested masks intersect. The scroll
// view's viewport uses one so the pages beside the current one stay hidden.
// Use: viewport.AddComponent<RectMask>();
// Does not: mask by a sprite's shape, or soften the edges.
#pragma once

#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class UiCamera;

class RectMask final : public Component {
 public:
  /// The screen-pixel clip of `object` from the masks above it (itself
  /// included); false when no mask applies.
  static bool ClipOf(const SceneObject& object, const UiCamera* camera, UiRect& clip);
  /// Screen-pixel bounding box of a rect.
  static UiRect ScreenBounds(const RectTransform& rect, const UiCamera* camera);
};

}  // namespace platform
