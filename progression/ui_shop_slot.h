// UIShopSlot: one tile of a shop page, showing the run-time copy of a skin.
//
// Owned skins show their picture; locked ones their dimmed silhouette under
// a lock, video skins their picture with a "watched/needed" film badge, level
// skins an "LVL n" badge. A skin without a picture file shows a knife glyph
// and its title. A press selects an owned skin, inspects a video skin and
// does nothing on other locked skins (or while the shop is picking).
#pragma once

#include "platform/scene/ref.h"
#include "progression/ui_shop_item.h"
#include "ui/ui_selectable_item.h"

namespace platform {
class CanvasGroup;
}
class UIShop;
class UIShopPage;

class UIShopSlot : public UISelectableItem {
 public:
  UIShopItem item;
  platform::Ref<UIShopPage> page;
  platform::Ref<UIShop> shop;
  platform::Ref<platform::CanvasGroup> videoFlagGroup;
  platform::Ref<platform::Text> videosText;
  platform::Ref<platform::CanvasGroup> levelRequiredGroup;
  platform::Ref<platform::Text> levelRequiredText;
  /// The knife glyph shown while the skin has no picture.
  platform::Ref<platform::Image> fallbackIcon;

  std::string_view TypeName() const override { return "UIShopSlot"; }

  void InitalizeSlot(const UIShopItem& copy);
  void EnableVideoFlag();
  void EnableLevelFlag(bool show);
  /// Shows the skin as owned (picture, no lock, badges gone) over 0.25 s.
  void VizualizeUnlock();
  void SetWatchedVideosCount(int count);
  /// Brings the look in line with `item` (after an unlock from outside).
  void RefreshLook();
  /// Selects; a second select of the selected slot with `exitOnDoubleSelect` closes the shop.
  void Select(bool exitOnDoubleSelect);
  void Select() override { Select(false); }
  void OnPointerDown(platform::PointerEventData& data) override;

 private:
  /// Picture or, without one, the glyph and the title.
  void ShowPicture(bool owned);
};
