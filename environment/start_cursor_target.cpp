/*
 * Starts endless tweens on the sign and publishes the component through a static instance. The
 * instance is set before the sign is looked up, so it is there even when targetToHead is empty.
 */
#include "environment/start_cursor_target.h"

#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

using namespace platform;

void StartCursorTarget::Reflect(FieldVisitor& v) {
  Field(v, "targetToHead", targetToHead);
  Field(v, "cursorGuide", cursorGuide);
  Field(v, "clickAnimationGroup", clickAnimationGroup);
  Field(v, "clickWaves", clickWaves);
}

void StartCursorTarget::OnCreate() {
  instance = this;
  SceneObject* sign = targetToHead.Get();
  if (!sign) return;
  Transform& t = sign->transform();
  // FastBeyond360 makes the full 360 degrees count as a turn; a shortest-path rotation by that
  // angle would not move.
  Tweens::Rotate(t, Vec3(0.0f, 0.0f, 360.0f), 2.0f, RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart);
  // Relative, so a sign at scale 1 grows to 1.5 in one second and shrinks back in the next.
  Tweens::Scale(t, Vec3(0.5f), 1.0f).SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  // On game time like the spin and the pulse, so the three keep in step.
  if (Image* image = sign->GetComponent<Image>())
    UiTweens::FadeTo(*image, 0.0f, 0.5f).SetUpdate(false).SetLoops(-1, LoopType::Yoyo);
}

void StartCursorTarget::OnDestroy() {
  // Another sign may have taken over the instance already, and clearing it then would lose that
  // one.
  if (instance == this) instance.Reset();
}
