// UISelectableItem: a tile that can be highlighted and selected (the shop's
// skins, the boosters screen's boosters).
//
// A highlight is a short flash of the `highlight` image (up over 0.1 s, down
// over 0.4 s, unscaled time) with the "UI_shop_select_slot" click; selecting
// shows `selectedBack` and holds the highlight fully lit. Subclasses decide
// what a press does (the base does nothing).
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_events.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class UISelectableItem : public platform::Component, public platform::IPointerDownHandler {
 public:
  bool selected = false;
  std::string clickSound = "UI_shop_select_slot";
  platform::Ref<platform::Image> icon;
  platform::Ref<platform::Image> background;
  platform::Ref<platform::Image> highlight;
  platform::Ref<platform::Image> selectedBack;
  platform::Ref<platform::Image> lockedImage;
  platform::Ref<platform::Text> itemNameText;

  std::string_view TypeName() const override { return "UISelectableItem"; }
  void Reflect(platform::FieldVisitor& v) override;

  virtual void HighlightSlot() { HighlightSlot(true); }
  virtual void HighlightSlot(bool sound);
  virtual void Select();
  virtual void Unselect();
  void OnPointerDown(platform::PointerEventData&) override {}
};
