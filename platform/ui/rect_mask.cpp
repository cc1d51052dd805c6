/*
 * Works out the screen rectangle that masks leave visible for an object. Both ClipOf versions take
 * the masks from the object up to the root and feed them to a Clip, which narrows its bounds and
 * reports whether an enabled mask was met. The cached version keeps the list of masks but reads
 * their rects and enabled state at each call.
 */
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

namespace {

// Intersects the enabled masks' screen bounds, nearest first.
class Clip {
 public:
  void Add(const RectMask& mask, const RectTransform& rect, const UiCamera* camera) {
    if (!mask.enabled()) return;
    const UiRect r = RectMask::ScreenBounds(rect, camera);
    // The larger minimum and the smaller maximum give the overlap: x spans 0..100 and 60..200
    // leave 60..100.
    lo_ = glm::max(lo_, r.min());
    hi_ = glm::min(hi_, r.max());
    any_ = true;
  }
  bool Result(UiRect& clip) const {
    // Masks that do not overlap leave hi_ below lo_. The size is then held at zero and the result
    // is still true, which keeps an empty clip distinct from no clip.
    if (any_) clip = {lo_.x, lo_.y, std::max(0.0f, hi_.x - lo_.x), std::max(0.0f, hi_.y - lo_.y)};
    return any_;
  }

 private:
  bool any_ = false;
  Vec2 lo_{-1e30f}, hi_{1e30f};
};

template <typename Visit>
void ForEachMaskAbove(const SceneObject& object, Visit&& visit) {
  // Disabled masks are visited too; Clip::Add drops them, so a cached list can follow the enabled
  // flag.
  for (const SceneObject* o = &object; o; o = o->parentObject()) {
    RectMask* mask = o->GetComponent<RectMask>();
    RectTransform* rt = mask ? o->GetComponent<RectTransform>() : nullptr;
    if (mask && rt) visit(*mask, *rt);
  }
}

}  // namespace

bool RectMask::ClipOf(const SceneObject& object, const UiCamera* camera, UiRect& clip) {
  Clip result;
  ForEachMaskAbove(object, [&](const RectMask& mask, const RectTransform& rt) { result.Add(mask, rt, camera); });
  return result.Result(clip);
}

bool RectMask::Cache::ClipOf(const SceneObject& object, const UiCamera* camera, UiRect& clip) const {
  const auto& masks = masks_.Get(object, [&](std::vector<Entry>& out) {
    ForEachMaskAbove(object, [&](RectMask& mask, RectTransform& rt) { out.push_back({&mask, &rt}); });
  });
  Clip result;
  for (const Entry& e : masks) {
    const RectMask* mask = e.mask.Get();
    const RectTransform* rt = e.rect.Get();
    if (mask && rt) result.Add(*mask, *rt, camera);
  }
  return result.Result(clip);
}

}  // namespace platform
