/*
 * Runs a visit to the chest room from entrance to close. Switching the object on leads through
 * OnEnable to Reset and OpenChestRoom; each opened chest then calls GiveTreasure, which picks the
 * prize and spends a key. When the keys run out, ShowOptions offers a video for a new set or
 * closes the room. The flags ready and closing_ guard presses and late callbacks, and
 * CloseChestRoom stores the remaining keys before the waiting caller is told.
 */
#include "progression/ui_chest_room.h"

#include <algorithm>

#include "core/user.h"
#include "platform/math/random.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/ui_chest.h"
#include "progression/ui_shop.h"
#include "progression/ui_shop_slot.h"
#include "services/ad_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"

using namespace platform;

namespace {

// A delayed step of the room, dropped when the room is gone.
void After(UIChestRoom& room, float seconds, std::function<void(UIChestRoom&)> fn) {
  // The step receives the room as its argument, so callers need not capture it. Filing the call
  // under the room's id lets it be killed together with the room's other delayed calls.
  Tweens::DelayedCall(seconds, [self = Ref<UIChestRoom>(&room), fn = std::move(fn)] {
    if (self) fn(*self);
  }).SetTarget(room.Id());
}

// Gives null when there is no user, UI manager or shop; callers then go on without a best
// treasure.
UIShop* Shop() {
  User* user = User::instance;
  return user && user->UIManager ? user->UIManager->shop.Get() : nullptr;
}

}  // namespace

// With rolls from 0 to 99 the chance is 11 in 100 on attempt 0, 51 in 100 on attempt 1, and
// certain on attempt 2. Below kGuaranteeStages the last key of a set also wins: attempt 0 with
// roll 60 fails at three or two keys left but succeeds at one. keysLeft counts the key being used.
bool UIChestRoom::FindsBest(int attempt, int roll, int keysLeft, int currentStage) {
  bool luck = false;
  if (attempt == 0) luck = roll < 11;
  if (attempt == 1) luck = roll < 51;
  if (attempt == 2) luck = true;
  return luck || (keysLeft == 1 && currentStage < kGuaranteeStages);
}

void UIChestRoom::OnCreate() { InitializeChestRoom(); }

void UIChestRoom::OnEnable() {
  // Reset has to run before the entrance, because ResetChest stops the models' tweens and would
  // cut off the spin that ShowChest starts.
  Reset();
  OpenChestRoom();
}

// Stays true through the closing fade, since the object is switched off only at its end.
bool UIChestRoom::IsOpen() const { return sceneObject().activeSelf(); }

// onDone is called either way: at once if the room does not open, otherwise after it has closed. A
// caller can therefore put its next step there without looking at the result.
bool UIChestRoom::OpenIfKeys(std::function<void()> onDone) {
  User* user = User::instance;
  if (!user || user->collectedKeys < kKeysPerVisit || IsOpen()) {
    if (onDone) onDone();
    return false;
  }
  onDone_ = std::move(onDone);
  // Noted before the object is switched on; CloseChestRoom works out the keys to keep from it.
  keysHeld_ = user->collectedKeys;
  sceneObject().SetActive(true);
  return true;
}

void UIChestRoom::InitializeChestRoom() {
  for (const Ref<UIChest>& chest : chests)
    if (chest) DestroyNow(&chest->sceneObject());
  chests.clear();
  if (!chestPrefab) return;
  // Nine chests match the three attempts FindsBest knows, at three keys each.
  for (int i = 0; i < 9; ++i) {
    UIChest* chest = chestPrefab(*this);
    if (!chest) continue;
    // Without this link OpenChest refuses every press.
    chest->chestRoom = *this;
    chests.emplace_back(chest);
  }
}

void UIChestRoom::Reset() {
  bestRewardDone = false;
  bestTreasure = nullptr;
  ready = false;
  closing_ = false;
  if (noThanksText) noThanksText->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  if (noThanksButton) noThanksButton->SetInteractable(false);
  if (choseChestGroup) choseChestGroup->SetAlpha(1.0f);
  if (GetKeyAD) GetKeyAD->transform().SetLocalScale(Vec3(0.0f));
  for (const Ref<UIChest>& chest : chests)
    if (chest) chest->ResetChest();
  // The first child of a key icon is the part GiveTreasure shrinks when that key is spent, so it
  // is brought back to full size here.
  for (const Ref<RectTransform>& key : keysIcons)
    if (key && key->transform().childCount() > 0) key->transform().GetChild(0).SetLocalScale(Vec3(1.0f));
  if (treasurePopupGroup) treasurePopupGroup->sceneObject().SetActive(false);
}

void UIChestRoom::OpenChestRoom() {
  if (chestRoomGroup) {
    chestRoomGroup->sceneObject().SetActive(true);
    chestRoomGroup->SetAlpha(0.0f);
    UiTweens::FadeTo(*chestRoomGroup, 1.0f, 0.8f);
  }
  collectedKeys = kKeysPerVisit;
  for (std::size_t i = 0; i < chests.size(); ++i)
    if (chests[i]) chests[i]->ShowChest(0.1f * static_cast<float>(i));
  for (std::size_t i = 0; i < keysIcons.size(); ++i) {
    if (!keysIcons[i]) continue;
    keysIcons[i]->transform().SetLocalScale(Vec3(0.0f));
    Tweens::Scale(keysIcons[i]->transform(), 1.0f, 0.45f)
        .SetEase(Ease::OutBack)
        .SetDelay(1.5f + 0.15f * static_cast<float>(i))
        .SetUpdate(true);
  }
  // Presses do nothing until the entrance is nearly over: the ninth chest starts at 0.8 s and is
  // full size at 1.55 s.
  After(*this, 1.5f, [](UIChestRoom& room) { room.ready = true; });

  UIShop* shop = Shop();
  // No slot, whether for want of a shop or of a fitting item, means the visit has no best
  // treasure, and rubies are shown in its place.
  UIShopSlot* slot = shop ? shop->GetRandomSlot(0, kPrizeBans) : nullptr;
  bestTreasure = slot;
  const bool hasBest = slot != nullptr;
  if (hasBest) {
    if (bestTreasureIcon) bestTreasureIcon->SetSprite(slot->item.unlockedIcon);
    if (treasurePopupIcon) treasurePopupIcon->SetSprite(slot->item.unlockedIcon);
  }
  if (bestTreasureIcon) bestTreasureIcon->sceneObject().SetActive(hasBest);
  if (bestRubies) bestRubies->sceneObject().SetActive(!hasBest);
}

void UIChestRoom::GiveTreasure(UIChest& chest) {
  User* user = User::instance;
  const int stage = user ? user->currentStage : 0;
  // The upper bound is exclusive, as the index pick further down also relies on.
  const int roll = Random::Global().Range(0, 100);
  const bool best = FindsBest(attempt, roll, collectedKeys, stage);
  UIShop* shop = Shop();
  if (best && bestTreasure && !bestRewardDone && shop) {
    chest.FillTreasure(bestTreasure->item.unlockedIcon, 0);
    // The skin is handed over now; the popup only shows it later, so leaving early does not lose
    // it.
    shop->BuyInstant(*bestTreasure, true, "random_ads");
    bestRewardDone = true;
    After(*this, 1.35f, [](UIChestRoom& room) {
      if (room.treasurePopupGroup) {
        room.treasurePopupGroup->sceneObject().SetActive(true);
        room.treasurePopupGroup->SetAlpha(0.0f);
        UiTweens::FadeTo(*room.treasurePopupGroup, 1.0f, 0.35f);
      }
      if (room.treasurePopup) {
        room.treasurePopup->transform().SetLocalScale(Vec3(0.0f));
        Tweens::Scale(room.treasurePopup->transform(), 1.4f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).SetUpdate(true);
      }
      if (room.popupRays)
        Tweens::Rotate(room.popupRays->transform(), Vec3(0, 0, -360), 6.0f, RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1)
            .SetUpdate(true);
      // Counted from the popup's start, so the popup begins to close 1.35 + 2.5 = 3.85 s after the
      // press.
      After(room, 2.5f, [](UIChestRoom& r) { r.ClosePopup(); });
    });
  } else if (!chestTreasures.empty()) {
    // Also reached by a lucky roll once the best treasure is gone. On attempt 2 every roll is
    // lucky, so the first chest may give the skin and the next ones land here.
    const ChestTreasure treasure =
        chestTreasures[static_cast<std::size_t>(Random::Global().Range(0, static_cast<int>(chestTreasures.size())))];
    chest.FillTreasure(treasure.icon, treasure.count);
    chest.chestTreasure = treasure;
    // The rubies are added 2 s after the press, when the prize is in view, and the balance text
    // follows 1 s later. The user is looked up again, as it may be gone by then.
    Tweens::DelayedCall(2.0f, [count = treasure.count] {
      User* u = User::instance;
      if (!u) return;
      u->AddRuby(count, false);
      if (u->UIManager) {
        const Ref<::UIManager> ui = u->UIManager;
        Tweens::DelayedCall(1.0f, [ui] {
          if (ui) ui->UpdateMoneyText(true, true, -1, 1.0f);
        });
      }
    }).SetTarget(Id());
  }

  // Spent only after FindsBest has seen the old count. Going from 3 to 2 shrinks icon 2, so the
  // icons empty from the last to the first.
  collectedKeys -= 1;
  const auto spent = static_cast<std::size_t>(std::max(0, collectedKeys));
  if (spent < keysIcons.size() && keysIcons[spent] && keysIcons[spent]->transform().childCount() > 0)
    Tweens::Scale(keysIcons[spent]->transform().GetChild(0), 0.0f, 0.25f).SetDelay(0.3f).SetUpdate(true);
  if (collectedKeys <= 0) After(*this, 2.5f, [](UIChestRoom& room) { room.ShowOptions(); });
}

void UIChestRoom::ShowOptions() {
  // With no video sets left the room closes by itself, 2.5 + 1.7 = 4.2 s after the last chest,
  // when the popup has already begun to close.
  if (attempt >= kMaxVideoSets) {
    After(*this, 1.7f, [](UIChestRoom& room) { room.CloseChestRoom(); });
    return;
  }
  if (GetKeyAD) {
    Tweens::Scale(GetKeyAD->transform(), 1.0f, 0.5f).SetEase(Ease::OutBack).SetUpdate(true).OnComplete(
        [b = GetKeyAD] {
          // The pulse starts only after the button has popped in, so that two motions do not work
          // on its scale at once.
          if (b) b->PlayAnimation(true);
        });
  }
  if (choseChestGroup) UiTweens::FadeTo(*choseChestGroup, 0.0f, 0.35f);
  if (noThanksButton) noThanksButton->SetInteractable(false);
  After(*this, 3.0f, [](UIChestRoom& room) {
    if (room.noThanksButton) room.noThanksButton->SetInteractable(true);
    if (room.noThanksText) UiTweens::FadeTo(*room.noThanksText, 0.5f, 1.0f);
  });
}

void UIChestRoom::AddKeys_Watch() {
  // Keys still in hand block the video, because the callback sets the key count and does not add
  // to it.
  if (attempt >= kMaxVideoSets || collectedKeys > 0) return;
  ADManager::ShowRewardedAd(
      [self = Ref<UIChestRoom>(this)](bool success) {
        if (self) self->AddKeys_Callback(success);
      },
      "chest_room");
}

void UIChestRoom::AddKeys_Callback(bool success) {
  // Tested again because the room may have begun to close while the video was up.
  if (!success || closing_ || attempt >= kMaxVideoSets) return;
  if (GetKeyAD) {
    // The old tweens on the button, text and group are killed before new ones start, or both would
    // write the same value.
    Tweens::Kill(GetKeyAD->transform().Id());
    GetKeyAD->StopAnimation(true);
    Tweens::Scale(GetKeyAD->transform(), 0.0f, 0.35f).SetUpdate(true);
  }
  if (noThanksText) {
    Tweens::Kill(noThanksText->Id());
    UiTweens::FadeTo(*noThanksText, 0.0f, 0.35f);
  }
  if (choseChestGroup) {
    Tweens::Kill(choseChestGroup->Id());
    UiTweens::FadeTo(*choseChestGroup, 1.0f, 0.35f);
  }
  if (noThanksButton) noThanksButton->SetInteractable(false);
  // A higher attempt also raises the odds in FindsBest. Chests opened before stay open, and ready
  // is still true, so the new keys can be used at once.
  attempt += 1;
  collectedKeys = kKeysPerVisit;
  for (std::size_t i = 0; i < keysIcons.size(); ++i) {
    if (!keysIcons[i]) continue;
    if (keysIcons[i]->transform().childCount() > 0) keysIcons[i]->transform().GetChild(0).SetLocalScale(Vec3(1.0f));
    keysIcons[i]->transform().SetLocalScale(Vec3(0.0f));
    Tweens::Scale(keysIcons[i]->transform(), 1.0f, 0.45f)
        .SetEase(Ease::OutBack)
        .SetDelay(0.15f * static_cast<float>(i))
        .SetUpdate(true);
  }
}

// The rays turn in an endless loop and have to be killed by hand. The popup shrinks until 0.1 +
// 0.35 = 0.45 s, which is when the shade is switched off.
void UIChestRoom::ClosePopup() {
  if (!treasurePopupGroup) return;
  UiTweens::FadeTo(*treasurePopupGroup, 0.0f, 0.35f);
  if (popupRays) Tweens::Kill(popupRays->transform().Id());
  if (treasurePopup) Tweens::Scale(treasurePopup->transform(), 0.0f, 0.35f).SetDelay(0.1f).SetUpdate(true);
  // The shade leaves with the fade whether or not a popup picture is set: an
  // invisible shade left up would take every tap meant for the room.
  Tweens::DelayedCall(0.45f, [group = treasurePopupGroup] {
    if (group) group->sceneObject().SetActive(false);
  }).SetUpdate(true).SetTarget(Id());
}

void UIChestRoom::CloseChestRoom() {
  // A second call during the fade is ignored, so keys are stored and listeners told once per
  // closing.
  if (closing_ || !IsOpen()) return;
  closing_ = true;
  ready = false;
  // With 5 keys held on entry and 1 unspent, 2 + 1 = 3 are kept. They are saved before the fade,
  // not after it.
  if (User* user = User::instance) {
    // The visit spent three of the keys held; any beyond them are kept.
    user->collectedKeys = std::max(0, keysHeld_ - kKeysPerVisit) + std::max(0, collectedKeys);
    user->SaveData();
  }
  onChestRoomClose.Invoke();
  if (GetKeyAD) GetKeyAD->StopAnimation(true);
  for (const Ref<UIChest>& chest : chests)
    if (chest) chest->HideChest();
  auto finish = [self = Ref<UIChestRoom>(this)] {
    if (!self) return;
    // The callback is moved out and the object switched off before it is called, so it may open
    // the room again and store a new callback without this one overwriting it.
    std::function<void()> done = std::move(self->onDone_);
    self->onDone_ = nullptr;
    self->sceneObject().SetActive(false);
    if (done) done();
  };
  if (chestRoomGroup) {
    // The fade ends at 0.35 + 0.8 = 1.15 s, after the chests have shrunk away. Without a group to
    // fade, finish runs within this call.
    UiTweens::FadeTo(*chestRoomGroup, 0.0f, 0.8f).SetDelay(0.35f).OnComplete(finish);
  } else {
    finish();
  }
}
