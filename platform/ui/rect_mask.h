// RectMask: clips everything below it to its rectangle.
//
// Models: graphics below an enabled RectMask are drawn only inside the
// mask's rect (its screen bounding box: masks are meant to stay unrotated),
// and the pointer reaches them only there. Nested masks intersect. The scroll
// view's viewport uses one so the pages beside the current one stay hidden.
// Use: viewport.AddComponent<RectMask>();
// The frame reads the masks through RectMask::Cache, so it walks up the
// tree only after the hierarchy changed.
// Does not: mask by a sprite's shape, or soften the edges.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/registry.h"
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

  /// ClipOf() for one element, with the masks above it looked up once per
  /// hierarchy change (their rects are read at each call). Graphics keep one.
  class Cache {
   public:
    bool ClipOf(const SceneObject& object, const UiCamera* camera, UiRect& clip) const;

   private:
    struct Entry {
      Ref<RectMask> mask;
      Ref<RectTransform> rect;
    };
    TreeCache<std::vector<Entry>, TreeScope::Tree> masks_;
  };
};

}  // namespace platform
