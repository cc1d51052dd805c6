/*
 * Builds tweens out of accessor pairs. Each public call passes a getter and a setter for one
 * element value to Animate, which makes both reach the element through a Ref, ties the tween to
 * the element's id and sets its update mode. No state is kept here; what a tween needs later is
 * captured in its closures.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/scene/ref.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace platform {
namespace {

// A tween of one value of `target`, reached through a Ref so a destroyed
// element is never touched. Interface tweens count unscaled time, so fades
// keep their real length under slow motion.
template <typename T, TweenValue V, typename Get, typename Set>
Tween Animate(T& target, const V& end, float seconds, Get get, Set set) {
  // The closures capture this Ref and not `target` itself, because they outlive the call.
  const Ref<T> ref(&target);
  return Tweens::To(
             [ref, get] {
               T* t = ref.Get();
               // V{} is only a placeholder result for a missing element; the setter below then
               // writes nothing.
               return t ? get(*t) : V{};
             },
             [ref, set](const V& v) {
               if (T* t = ref.Get()) set(*t, v);
             },
             end, seconds)
      .SetTarget(target.Id())
      .SetUpdate(true);
}

}  // namespace

Tween UiTweens::FadeTo(Graphic& graphic, float alpha, float seconds) {
  return Animate(graphic, alpha, seconds, [](Graphic& g) { return g.alpha(); },
                 [](Graphic& g, float a) { g.SetAlpha(a); });
}

Tween UiTweens::FadeTo(CanvasGroup& group, float alpha, float seconds) {
  return Animate(group, alpha, seconds, [](CanvasGroup& g) { return g.alpha(); },
                 [](CanvasGroup& g, float a) { g.SetAlpha(a); });
}

Tween UiTweens::ColorTo(Graphic& graphic, const Color& color, float seconds) {
  return Animate(graphic, color, seconds, [](Graphic& g) { return g.color(); },
                 [](Graphic& g, const Color& c) { g.SetColor(c); });
}

Tween UiTweens::FillTo(Image& image, float amount, float seconds) {
  return Animate(image, amount, seconds, [](Image& i) { return i.fillAmount(); },
                 [](Image& i, float f) { i.SetFillAmount(f); });
}

// Both axes are animated as one value, so each write also replaces what a single-axis tween on the
// same rect has set.
Tween UiTweens::AnchorPosTo(RectTransform& rect, const Vec2& position, float seconds) {
  return Animate(rect, position, seconds, [](RectTransform& r) { return r.anchoredPosition(); },
                 [](RectTransform& r, const Vec2& p) { r.SetAnchoredPosition(p); });
}

Tween UiTweens::AnchorPosXTo(RectTransform& rect, float x, float seconds) {
  // Only x is tweened; y is read again at every write, so a Y tween running on the same rect keeps
  // its progress. A y captured at the start would pull the rect back each time.
  return Animate(rect, x, seconds, [](RectTransform& r) { return r.anchoredPosition().x; },
                 [](RectTransform& r, float v) { r.SetAnchoredPosition({v, r.anchoredPosition().y}); });
}

Tween UiTweens::AnchorPosYTo(RectTransform& rect, float y, float seconds) {
  // The mirror case: x is read fresh on each write, so this can run beside AnchorPosXTo.
  return Animate(rect, y, seconds, [](RectTransform& r) { return r.anchoredPosition().y; },
                 [](RectTransform& r, float v) { r.SetAnchoredPosition({r.anchoredPosition().x, v}); });
}

Tween UiTweens::SizeTo(RectTransform& rect, const Vec2& size, float seconds) {
  return Animate(rect, size, seconds, [](RectTransform& r) { return r.sizeDelta(); },
                 [](RectTransform& r, const Vec2& s) { r.SetSizeDelta(s); });
}

Tween UiTweens::ValueTo(Slider& slider, float value, float seconds) {
  return Animate(slider, value, seconds, [](Slider& s) { return s.value(); },
                 [](Slider& s, float v) { s.SetValue(v); });
}

}  // namespace platform
