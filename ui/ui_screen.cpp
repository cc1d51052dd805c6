/*
 * Fades a screen in and out, using the object's active flag as its shown state. Without a canvas
 * group, both changes happen at once.
 */
#include "ui/ui_screen.h"

#include "core/user.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tweens.h"
#include "ui/ui_manager.h"

using namespace platform;

void UIScreen::Reflect(FieldVisitor& v) { Field(v, "canvas", canvas); }

::UIManager* UIScreen::manager() const { return User::instance ? User::instance->UIManager.Get() : nullptr; }

void UIScreen::Show() {
  if (sceneObject().activeSelf()) return;
  sceneObject().SetActive(true);
  if (!canvas) return;
  canvas->SetInteractable(true);
  canvas->SetAlpha(0.0f);
  UiTweens::FadeTo(*canvas, 1.0f, 0.3f);
}

void UIScreen::Hide() {
  if (!sceneObject().activeSelf()) return;
  if (!canvas) {
    onScreenClose.Invoke();
    sceneObject().SetActive(false);
    return;
  }
  // Input stops now, but the object stays active until the 0.3 s fade ends; onScreenClose fires
  // then, just before the object is switched off.
  canvas->SetInteractable(false);
  canvas->SetAlpha(1.0f);
  UiTweens::FadeTo(*canvas, 0.0f, 0.3f).OnComplete([self = Ref<UIScreen>(this)] {
    if (!self) return;
    self->onScreenClose.Invoke();
    self->sceneObject().SetActive(false);
  });
}
