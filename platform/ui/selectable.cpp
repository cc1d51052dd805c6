/*
 * Tracks whether an element is pressed and shows that, together with its usability, on a target
 * graphic. Pointer events, SetInteractable and disabling change the state and then run
 * UpdateVisuals, which works out usability afresh before it tints or scales.
 */
#include "platform/ui/selectable.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Selectable::Reflect(FieldVisitor& v) {
  Field(v, "interactable", interactable_);
  Field(v, "transition", transition_);
  Field(v, "colors", colors_);
  Field(v, "pressedScale", pressedScale_);
  Field(v, "targetGraphic", targetGraphic_);
}

void Selectable::OnCreate() {
  EnsureRectTransform(sceneObject());
  if (!targetGraphic_) targetGraphic_ = Ref<Graphic>(GetComponent<Graphic>());
  UpdateVisuals();
}

void Selectable::OnDisable() { SetPressed(false); }

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  UpdateVisuals();
}

bool Selectable::IsInteractable() const {
  return interactable_ && groups_.Of(sceneObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) SetPressed(true);
}

void Selectable::OnPointerUp(PointerEventData&) { SetPressed(false); }

void Selectable::SetPressed(bool pressed) {
  pressed_ = pressed;
  UpdateVisuals();
}

void Selectable::UpdateVisuals() {
  const bool usable = IsInteractable();
  // Drops the press for good, so the element does not look pressed when it becomes usable again.
  if (!usable) pressed_ = false;
  Graphic* graphic = targetGraphic_.Get();
  if (transition_ == Transition::ColorTint && graphic)
    graphic->SetStateTint(!usable ? colors_.disabled : pressed_ ? colors_.pressed : colors_.normal);
  // scaled_ records that the shrink is applied, so repeated calls in one state do not multiply it
  // again.
  if (transition_ == Transition::Scale && scaled_ != pressed_) {
    Transform& t = graphic ? graphic->transform() : transform();
    // Release multiplies by the inverse: at 0.92, a scale of 2 goes to 1.84 and back to 2.
    const float f = pressed_ ? pressedScale_ : 1.0f / pressedScale_;
    t.SetLocalScale(t.localScale() * Vec3(f, f, 1.0f));
    scaled_ = pressed_;
  }
}

}  // namespace platform
