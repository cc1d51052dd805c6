/*
 * Gives a tile its flash and its selected look. Both work through the alpha of the highlight
 * image, so each method stops the image's running tweens before it sets a new course.
 */
#include "ui/ui_selectable_item.h"

#include "core/audio_handler.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

using namespace platform;

void UISelectableItem::Reflect(FieldVisitor& v) {
  Field(v, "selected", selected);
  Field(v, "clickSound", clickSound);
  Field(v, "icon", icon);
  Field(v, "background", background);
  Field(v, "highlight", highlight);
  Field(v, "selectedBack", selectedBack);
  Field(v, "lockedImage", lockedImage);
  Field(v, "itemNameText", itemNameText);
}

void UISelectableItem::HighlightSlot(bool sound) {
  // The click comes before the image test, so a tile without a highlight still sounds.
  if (sound && !clickSound.empty())
    if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip(clickSound);
  Image* light = highlight.Get();
  if (!light) return;
  Tweens::Kill(light->Id());
  // The reference is tested again because the image may be gone when the first fade ends.
  UiTweens::FadeTo(*light, 1.0f, 0.1f).OnComplete([light = highlight] {
    if (light) UiTweens::FadeTo(*light, 0.0f, 0.4f);
  });
}

void UISelectableItem::Select() {
  if (selectedBack) selectedBack->sceneObject().SetActive(true);
  selected = true;
  if (highlight) {
    // A flash still running would fade the light back to 0 after the selection.
    Tweens::Kill(highlight->Id());
    highlight->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  }
}

void UISelectableItem::Unselect() {
  if (highlight) {
    Tweens::Kill(highlight->Id());
    highlight->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  }
  if (selectedBack) selectedBack->sceneObject().SetActive(false);
  selected = false;
}
