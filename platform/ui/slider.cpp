/*
 * Holds a value within a range and mirrors it in the anchors of a fill and a handle. The value
 * setters, range changes and pointer input end in Set, which constrains the value, places the
 * rects and then notifies. Pointer input first turns a screen point into a fraction of the
 * measured area, and that fraction into a value.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/math/functions.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace platform {
namespace {
bool Vertical(Slider::Direction d) {
  return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

void Slider::Reflect(FieldVisitor& v) {
  Selectable::Reflect(v);
  Field(v, "minValue", min_);
  Field(v, "maxValue", max_);
  Field(v, "wholeNumbers", wholeNumbers_);
  Field(v, "value", value_);
  Field(v, "direction", direction_);
  Field(v, "fillRect", fillRect_);
  Field(v, "handleRect", handleRect_);
}

void Slider::OnCreate() {
  Selectable::OnCreate();
  // The stored value may lie outside the stored range; it is corrected here without running
  // onValueChanged.
  value_ = Constrain(value_);
  UpdateRects();
}

float Slider::Constrain(float v) const {
  // Ordering the bounds lets a range run backwards, such as 10 to 0.
  v = Clamp(v, std::min(min_, max_), std::max(min_, max_));
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  const float next = Constrain(v);
  // Compared after constraining, so asking for 12 while already at a maximum of 10 notifies
  // nobody.
  const bool changed = next != value_;
  value_ = next;
  UpdateRects();
  // Runs last, so listeners find the value and the rects already up to date.
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  // Moves the value into the new range, notifying if it changed: 8 in a new range of 0 to 5
  // becomes 5. The rects are placed even if the value stays, since its fraction of the range may
  // differ.
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  return Approximately(min_, max_) ? 0.0f : InverseLerp(min_, max_, value_);
}
void Slider::SetNormalizedValue(float t) { SetValue(LerpUnclamped(min_, max_, Clamp01(t))); }

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateRects();
}
void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = Ref<RectTransform>(rect);
  UpdateRects();
}
void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = Ref<RectTransform>(rect);
  UpdateRects();
}

void Slider::UpdateRects() {
  const int axis = Vertical(direction_) ? 1 : 0;
  const bool reversed = Reversed(direction_);
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect_.Get()) {
    // Across the axis the fill spans its whole parent. Along it, a value of 0.25 covers 0 to 0.25,
    // or 0.75 to 1 when reversed.
    Vec2 lo(0.0f), hi(1.0f);
    if (reversed) lo[axis] = 1.0f - t;
    else hi[axis] = t;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vec2 lo(0.0f), hi(1.0f);
    lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(const PointerEventData& data) {
  if (!IsInteractable()) return;
  // Measure along the fill area (the fill's parent), else the slider itself.
  const RectTransform* area = nullptr;
  // The fill's own rect changes with the value, so it cannot serve as the measure.
  if (RectTransform* fill = fillRect_.Get()) area = fill->parentRect();
  if (!area) area = GetComponent<RectTransform>();
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, data.position,
                                                                data.pressEventCamera.Get(), local))
    return;
  const UiRect r = area->rect();
  const int axis = Vertical(direction_) ? 1 : 0;
  const float size = r.size()[axis];
  if (size <= 0.0f) return;
  // Local points are relative to the pivot, so the low edge is subtracted first. With a width of
  // 200 and a centred pivot, local 50 gives (50 + 100) / 200 = 0.75, or 0.25 once reversed.
  float t = Clamp01((local[axis] - r.min()[axis]) / size);
  if (Reversed(direction_)) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  SetFromPointer(data);
}

void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data); }

}  // namespace platform
