/*
 * Draws a shop tile from its own copy of a skin and passes presses on to the shop; also pops a
 * page's tiles in and switches tabs between open and closed. InitalizeSlot must run first: it
 * stores the copy, links it back to the tile and sets the locked look. A later unlock on that copy
 * reaches the tile through RefreshLook, which plays VizualizeUnlock. Picture, glyph, title and
 * background are all decided in ShowPicture, so that these parts agree with each other.
 */
#include "progression/ui_shop_slot.h"

#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/ui_shop.h"
#include "progression/ui_shop_page.h"
#include "progression/ui_shop_tab.h"

using namespace platform;

namespace {

/// A locked skin without a silhouette picture: its own picture, darkened.
const Color kSilhouette{0.1f, 0.11f, 0.16f, 0.85f};
const Color kGlyphOwned{1.0f, 1.0f, 1.0f, 1.0f};
const Color kGlyphLocked{0.45f, 0.48f, 0.56f, 1.0f};

// Sets the active state and the alpha together, since a badge that is active at alpha 0 would
// still not be seen.
void ShowGroup(CanvasGroup* group, bool show) {
  if (!group) return;
  group->sceneObject().SetActive(show);
  group->SetAlpha(show ? 1.0f : 0.0f);
}

}  // namespace

// --- UIShopSlot --------------------------------------------------------------------

void UIShopSlot::InitalizeSlot(const UIShopItem& copy) {
  sceneObject().SetActive(true);
  item = copy;
  // Must follow the assignment above, which overwrites the whole item, link included. UnlockSkin
  // uses this link to refresh the tile.
  item.usedSlot = Ref<UIShopSlot>(this);
  sceneObject().SetName("Slot_" + item.name);
  if (icon) {
    icon->transform().SetLocalScale(Vec3(item.iconScale));
    icon->transform().SetLocalEulerAngles(item.iconRotation);
  }
  if (itemNameText) itemNameText->SetText(item.title);
  ShowGroup(videoFlagGroup.Get(), false);
  ShowGroup(levelRequiredGroup.Get(), false);
  // Starts from the locked look; RefreshLook brings the full owned look.
  ShowPicture(false);
  if (lockedImage) lockedImage->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  if (item.onlyForVideo) EnableVideoFlag();
  if (item.onlyForPassedLevel) EnableLevelFlag(true);
}

void UIShopSlot::ShowPicture(bool owned) {
  // Video skins show their look while still locked.
  const bool showOwnLook = owned || item.onlyForVideo;
  std::shared_ptr<const Sprite> picture = showOwnLook ? item.unlockedIcon : item.lockedIcon;
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};
  // With only the skin's own picture on file, a locked tile shows it darkened. With neither
  // picture, the icon goes off and the glyph and title take over.
  if (!picture && !showOwnLook && item.unlockedIcon) {
    picture = item.unlockedIcon;
    tint = kSilhouette;
  }
  if (icon) {
    icon->SetSprite(picture);
    icon->SetColor(tint);
    icon->sceneObject().SetActive(picture != nullptr);
  }
  // Without a picture the tile says which knife it is.
  if (fallbackIcon) {
    fallbackIcon->sceneObject().SetActive(picture == nullptr);
    fallbackIcon->SetColor(showOwnLook ? kGlyphOwned : kGlyphLocked);
  }
  if (itemNameText) itemNameText->sceneObject().SetActive(picture == nullptr);
  if (background) background->SetColor(owned ? Color(1.0f, 1.0f, 1.0f, 0.22f) : Color(0.04f, 0.05f, 0.1f, 0.55f));
}

void UIShopSlot::EnableVideoFlag() {
  // Repeated with the real ownership, because InitalizeSlot has just drawn the tile as locked.
  ShowPicture(item.unlocked);
  if (lockedImage) lockedImage->sceneObject().SetActive(true);
  ShowGroup(videoFlagGroup.Get(), true);
  if (videosText) videosText->SetText(std::to_string(item.videosWatched) + "/" + std::to_string(item.requiredWatchedVideos));
}

void UIShopSlot::EnableLevelFlag(bool show) {
  // Showing is ignored for a skin that needs no level, while hiding works for any skin.
  if (show && item.onlyForPassedLevel) {
    ShowGroup(levelRequiredGroup.Get(), true);
    if (levelRequiredText) levelRequiredText->SetText("LVL " + std::to_string(item.requiredLevelToPass));
  } else if (!show) {
    ShowGroup(levelRequiredGroup.Get(), false);
  }
}

void UIShopSlot::VizualizeUnlock() {
  ShowPicture(true);
  if (icon) {
    Tweens::Kill(icon->Id());
    UiTweens::FadeTo(*icon, 1.0f, 0.25f);
  }
  if (lockedImage) {
    // Stops an earlier fade before the lock fades out. The lock stays active at alpha 0, which is
    // why RefreshLook restores its colour for a locked skin.
    Tweens::Kill(lockedImage->Id());
    UiTweens::FadeTo(*lockedImage, 0.0f, 0.25f);
  }
  if (item.onlyForPassedLevel) ShowGroup(levelRequiredGroup.Get(), false);
  if (item.onlyForVideo) ShowGroup(videoFlagGroup.Get(), false);
}

// Updates the copy and the badge, for example "1/3"; reaching the required number unlocks nothing
// here.
void UIShopSlot::SetWatchedVideosCount(int count) {
  item.videosWatched = count;
  if (videosText) videosText->SetText(std::to_string(count) + "/" + std::to_string(item.requiredWatchedVideos));
}

void UIShopSlot::RefreshLook() {
  if (item.unlocked) {
    VizualizeUnlock();
    return;
  }
  ShowPicture(false);
  if (lockedImage) lockedImage->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}

void UIShopSlot::Select(bool exitOnDoubleSelect) {
  if (selected && exitOnDoubleSelect) {
    if (UIShop* owner = shop.Get()) owner->ExitShop();
  }
  // The qualified call is required: a plain Select() would land in this class's override, which
  // calls back here without end.
  UISelectableItem::Select();
}

void UIShopSlot::OnPointerDown(PointerEventData&) {
  UIShop* owner = shop.Get();
  if (!owner || owner->isRunning) return;
  // Ownership is tested first, so a video skin that has been earned is selected like any other
  // instead of being inspected.
  if (item.unlocked) {
    owner->SelectItem(item.name);
  } else if (item.onlyForVideo) {
    owner->VideoPreviewSelect(*this);
  }
}

// --- UIShopPage --------------------------------------------------------------------

void UIShopPage::OnEnable() {
  // Counts only the visible tiles, so hidden ones leave no pause. The third visible tile starts
  // after 0.1 s and is full size at 0.55 s.
  int k = 0;
  for (const Ref<UIShopSlot>& slot : slots) {
    if (!slot || !slot->sceneObject().activeSelf()) continue;
    Transform& t = slot->transform();
    Tweens::Kill(t.Id());
    t.SetLocalScale(Vec3(0.0f));
    Tweens::Scale(t, 1.0f, 0.45f).SetEase(Ease::OutBack).SetDelay(0.05f * static_cast<float>(k++)).SetUpdate(true);
  }
}

// --- UIShopTab ---------------------------------------------------------------------

void UIShopTab::LoadTab(const std::string& title, std::function<void()> onClick) {
  // Writes the title to at most the first two texts, however many are assigned.
  for (std::size_t i = 0; i < tabTitles.size() && i < 2; ++i)
    if (tabTitles[i]) tabTitles[i]->SetText(title);
  if (!button) return;
  // Drops the former handler, so loading a tab again does not make one press act twice.
  button->onClick.Clear();
  button->onClick.Add(*this, [click = std::move(onClick)] {
    if (click) click();
  });
}

void UIShopTab::SetTab(bool active) {
  if (activeTab) activeTab->SetActive(active);
  // The open tab's button object is switched off, so only the other tabs can be pressed.
  if (button) button->sceneObject().SetActive(!active);
}
