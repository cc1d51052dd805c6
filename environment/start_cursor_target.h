// StartCursorTarget: the pulsing target sign a stage shows before the first
// throw, where the camera first looks and the tutorial points.
//
// When created it becomes StartCursorTarget::instance and sets the sign
// spinning (a turn every 2 s), pulsing in scale and blinking, all endlessly,
// on game time. The instance is cleared when its object is destroyed, so a
// stage without a sign, or a scene load that removed the last one, leaves it
// empty: callers check it.
// Does not: hide itself (the tutorial does), or read taps.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class CanvasGroup;
class RectTransform;
class SceneObject;
}  // namespace platform

class StartCursorTarget : public platform::Component {
 public:
  /// The stage's sign; empty when the stage has none.
  static inline platform::Ref<StartCursorTarget> instance;

  // Tuning values (the stage template's).
  /// The sign (with an image); its parent marks the point the camera first looks at.
  platform::Ref<platform::SceneObject> targetToHead;
  /// The tapping-hand guide of the tutorial.
  platform::Ref<platform::RectTransform> cursorGuide;
  /// The click animation's canvas groups.
  platform::Ref<platform::CanvasGroup> clickAnimationGroup;
  platform::Ref<platform::CanvasGroup> clickWaves;

  std::string_view TypeName() const override { return "StartCursorTarget"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};
