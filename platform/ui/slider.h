// Slider: a value between minValue and maxValue shown by a fill and a handle.
//
// Models: the value (clamped to the range, rounded when wholeNumbers) drives
// the fill rect's anchors (it covers the normalised value of its parent, the
// fill area) and the handle's anchors (it sits at that point). Pressing or
// dragging over the slider while interactable sets the value from the
// pointer, along the direction. onValueChanged runs when the value changes
// (SetValueWithoutNotify changes it silently).
// Use: slider.SetFillRect(&fill); slider.SetValue(0.25f);
//      slider.onValueChanged.Add([](float v) { ... });
// Does not: step with keys, or show tick marks.
#pragma once

#include "platform/scene/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/events/event.h"

namespace platform {

class Slider final : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetRange(float min, float max);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  /// 0..1 position of the value in the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d);

  RectTransform* fillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

  /// Stored fields: Selectable's, "minValue", "maxValue", "wholeNumbers",
  /// "value", "direction", "fillRect", "handleRect" (rects of the template).
  void Reflect(FieldVisitor& v) override;

 protected:
  /// Constrains the stored value and places the fill and handle.
  void OnCreate() override;

 private:
  float Constrain(float v) const;
  void Set(float v, bool notify);
  void UpdateRects();
  void SetFromPointer(const PointerEventData& data);

  float value_ = 0.0f;
  float min_ = 0.0f;
  float max_ = 1.0f;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
};

KNIFELINE_ENUM_NAMES(Slider::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")

}  // namespace platform
