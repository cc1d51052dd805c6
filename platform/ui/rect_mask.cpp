#include "platform/ui/rect_mask.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform_utility.h"

namespace platform {

UiRect RectMask::ScreenBounds(const RectTransform& rect, const UiCamera* camera) {
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec3& corner : rect.GetWorldCorners()) {
    const Vec2 s = RectTransformUtility::WorldToScreenPoint(camera, corner);
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectMask::ClipOf(const SceneObject& object, const UiCamera* camera, UiRect& clip) {
  bool any = false;
  Vec2 lo(-1e30f), hi(1e30f);
  for (const SceneObject* o = &object; o; o = o->parentObject()) {
    const RectMask* mask = o->GetComponent<RectMask>();
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!mask || !mask->enabled() || !rt) continue;
    const UiRect r = ScreenBounds(*rt, camera);
    lo = glm::max(lo, r.min());
    hi = glm::min(hi, r.max());
    any = true;
  }
  if (any) clip = {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
  return any;
}

}  // namespace platform
