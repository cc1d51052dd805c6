// Selectable: the shared behaviour of buttons, sliders and input fields.
//
// Models: interactable (and every CanvasGroup above interactable), a pressed
// state while the pointer that went down on it is held, and the feedback
// shown on the target graphic:
//   ColorTint  the target graphic's state tint: normal, pressed or disabled
//              colour (multiplied with the graphic's own colour)
//   Scale      the target (the graphic's object, or this one) shrinks to
//              pressedScale while pressed and returns on release
// Feedback is brought up to date when the state changes and in every frame's
// interface pass (so a CanvasGroup turning non-interactable greys it out).
// Use: derive; call Selectable's OnPointerDown/OnPointerUp from overrides.
// Does not: navigate between selectables with keys, or animate the tint.
#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace platform {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None, ColorTint, Scale };
  struct Colors {
    Color normal{1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.6f, 0.6f, 0.6f, 0.6f};
    void Reflect(FieldVisitor& v) {
      ColorField(v, "normal", normal);
      ColorField(v, "pressed", pressed);
      ColorField(v, "disabled", disabled);
    }
  };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  /// interactable here and in every CanvasGroup above.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  Transition transition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; }
  const Colors& colors() const { return colors_; }
  void SetColors(const Colors& c) { colors_ = c; }
  /// Scale while pressed (Scale transition).
  float pressedScale() const { return pressedScale_; }
  void SetPressedScale(float s) { pressedScale_ = s; }
  Graphic* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = Ref<Graphic>(g); }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  /// Applies the feedback for the current state.
  void UpdateVisuals();

  /// Stored fields: "interactable", "transition" ("None", "ColorTint",
  /// "Scale"), "colors" {"normal", "pressed", "disabled"}, "pressedScale",
  /// "targetGraphic" (a Graphic of the template; default: the object's own).
  void Reflect(FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  void SetPressed(bool pressed);

  bool interactable_ = true;
  bool pressed_ = false;
  Transition transition_ = Transition::ColorTint;
  Colors colors_;
  float pressedScale_ = 0.92f;
  Ref<Graphic> targetGraphic_;
  bool scaled_ = false;  // the target is shrunk now
  CanvasGroup::Cache groups_;
};

KNIFELINE_ENUM_NAMES(Selectable::Transition, "None", "ColorTint", "Scale")

}  // namespace platform
