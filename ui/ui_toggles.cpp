/*
 * Keeps paired selected and unselected looks in step with one index, starting at 0, and sets the
 * badges looping.
 */
#include "ui/ui_toggles.h"

#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

using namespace platform;

void UIToggles::Reflect(FieldVisitor& v) {
  Field(v, "activeToggle", activeToggle);
  Field(v, "notActiveToggle", notActiveToggle);
  Field(v, "togglesNotifications", togglesNotifications);
}

void UIToggles::OnStart() {
  // Also fires OnSwitch with 0, so listeners already attached hear the initial selection.
  SwitchToggle(0);
  for (const Ref<RectTransform>& badge : togglesNotifications) {
    if (!badge) continue;
    UiTweens::AnchorPosYTo(*badge, 5.0f, 0.3f).SetLoops(-1, LoopType::Yoyo);
    Tweens::Scale(badge->transform(), 1.1f, 0.3f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
  }
}

void UIToggles::SwitchToggle(int index) {
  current = index;
  // Resets every complete pair first, so the previous choice needs no lookup.
  for (std::size_t i = 0; i < activeToggle.size() && i < notActiveToggle.size(); ++i) {
    if (activeToggle[i]) activeToggle[i]->SetActive(false);
    if (notActiveToggle[i]) notActiveToggle[i]->SetActive(true);
  }
  // A negative index wraps to a huge value and fails both bounds tests, leaving nothing selected.
  const auto at = static_cast<std::size_t>(index);
  if (at < activeToggle.size() && activeToggle[at]) activeToggle[at]->SetActive(true);
  if (at < notActiveToggle.size() && notActiveToggle[at]) notActiveToggle[at]->SetActive(false);
  // Comes last so listeners see the updated state; reselecting the current index fires it too.
  OnSwitch.Invoke(index);
}
