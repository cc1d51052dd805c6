/*
 * Shows a gift's skin before the video is watched, by overriding steps of the UIGift flow. Reset
 * brings back what the base has just hidden, SetSkinSettings then puts up the 3D copy or the
 * picture, and GiveSkinLogic grants the skin when Reveal calls it. Close clears `opened` for the
 * next showing.
 */
#include "progression/ui_exposed_gift.h"

#include "core/audio_handler.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/ui_shop.h"

using namespace platform;

void UIExposedGift::Reset() {
  UIGift::Reset();
  if (treasureIcon) treasureIcon->sceneObject().SetActive(true);
  if (RubiesIcon) RubiesIcon->sceneObject().SetActive(false);
  if (rays) rays->sceneObject().SetActive(false);
  if (treasureCanvas) {
    treasureCanvas->SetAlpha(1.0f);
    treasureCanvas->transform().SetLocalScale(Vec3(1.0f));
  }
  if (rubiesCountGroup) rubiesCountGroup->SetAlpha(0.0f);
}

void UIExposedGift::SetSkinSettings() {
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("UI_Exposed_gift_open");
  HC::Core::ISkin* treasure = Treasure();
  if (treasureNameText) treasureNameText->SetText(treasure ? ShownName(*treasure) : "");
  if (InstantiatePreview()) {
    if (treasureIcon) treasureIcon->sceneObject().SetActive(false);
  } else if (treasureIcon) {
    treasureIcon->sceneObject().SetActive(true);
    if (treasure) treasureIcon->SetSprite(treasure->GetIcon());
  }
}

void UIExposedGift::GiveSkinLogic() {
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("UI_exposed_gift_get");
  // The base version is not called, so a showing without a skin pays no coins here.
  if (HC::Core::ISkin* treasure = Treasure())
    if (UIShop* shop = UIShop::Running()) shop->BuyInstant(treasure->GetName(), true, "levelPassed_ads");
  opened = true;
  if (!temporalTreasurePreview) return;
  Transform* holder = treasurePreviewHolder.Get();
  if (!holder) return;
  // A happy pulse, then the knife shrinks away before the screen closes.
  Sequence pulse = Tweens::NewSequence();
  // Both steps are relative: a holder at rest goes from 1 to 1.5 and back to 1.
  pulse.Append(Tweens::Scale(*holder, Vec3(0.5f), 0.3f).SetRelative().SetEase(Ease::OutSine));
  pulse.Append(Tweens::Scale(*holder, Vec3(-0.5f), 0.5f).SetRelative().SetEase(Ease::InOutSine));
  pulse.SetUpdate(true).SetTarget(holder->Id());
  // The delay equals Reveal's wait before Close, so the 0.3 s shrink fits inside the 0.35 s fade
  // of the screen.
  Tweens::Scale(*holder, 0.0f, 0.3f).SetDelay(2.5f).SetUpdate(true);
}

void UIExposedGift::Close() {
  // The base raises onGiftClose, so `opened` must be cleared after it for listeners to still read
  // whether the skin was granted.
  UIGift::Close();
  if (opened) {
    if (itemFX) itemFX->sceneObject().SetActive(false);
    opened = false;
  }
}
