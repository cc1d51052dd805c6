/*
 * Plays the motion of one chest and passes a valid press on to its room. ResetChest puts the parts
 * at rest, ShowChest brings the chest in, OpenChest runs the opening and HideChest takes it away.
 * OpenChest asks the room for keys and readiness, then calls GiveTreasure, which answers through
 * FillTreasure before the prize fades in. Reset has to come before Show, because it stops tweens.
 */
#include "progression/ui_chest.h"

#include "platform/haptics/haptics.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

using namespace platform;

namespace {
// Two full turns about the upright axis. It needs RotateMode::FastBeyond360, since 720 degrees is
// the same pose as 0 and a shortest-way rotation would not move.
const Vec3 kSpin{0.0f, 720.0f, 0.0f};
}

// Tweens are killed by the id they are filed under. The component's own id covers the delayed
// burst of OpenChest, so a reset within the first 0.55 s also drops that.
void UIChest::StopTweens() {
  if (chest) Tweens::Kill(chest->Id());
  if (chestLid) Tweens::Kill(chestLid->Id());
  if (chestLock) Tweens::Kill(chestLock->Id());
  Tweens::Kill(Id());
}

void UIChest::ShowChest(float delay) {
  // Set at once, so the chest is not seen at full size while its delay runs.
  transform().SetLocalScale(Vec3(0.0f));
  Tweens::Scale(transform(), 1.0f, 0.75f).SetEase(Ease::OutBack).SetDelay(delay).SetUpdate(true);
  if (!chest) return;
  Ref<Transform> model = chest;
  Tweens::Rotate(*chest, kSpin, 1.2f, RotateMode::FastBeyond360)
      .SetEase(Ease::OutCubic)
      .SetDelay(delay * 0.5f)
      .SetUpdate(true)
      .OnComplete([model] {
        // The idle wobble loops without end until StopTweens kills it. The model is tested because
        // it may be gone when the spin ends.
        if (model)
          Tweens::ShakeScale(*model, 1.5f, Vec3(0.05f), 3, 90.0f, false).SetLoops(-1).SetUpdate(true);
      });
}

void UIChest::ResetChest() {
  // Must come first, or a running tween would write over the rest values set below.
  StopTweens();
  if (itemUI) itemUI->SetAlpha(0.0f);
  if (chest) {
    chest->SetLocalScale(Vec3(1.0f));
    chest->SetLocalEulerAngles(Vec3(0.0f));
    chest->SetLocalPosition(Vec3(0.0f));
  }
  if (chestLid) chestLid->SetLocalEulerAngles(Vec3(0.0f));
  if (chestLock) {
    chestLock->SetLocalEulerAngles(Vec3(0.0f));
    chestLock->SetLocalScale(Vec3(1.0f));
  }
  if (openEffect) {
    openEffect->sceneObject().SetActive(false);
  }
  isDone = false;
  // This and the icon's place and size undo the layout FillTreasure uses for a prize without an
  // amount.
  if (goldText) goldText->sceneObject().SetActive(true);
  if (goldIcon) {
    goldIcon->rectTransform().SetAnchoredPosition({0, 20});
    goldIcon->rectTransform().SetSizeDelta({110, 110});
  }
}

// Moves the root, not the model, so chests already opened leave too. The shrink ends at 0.55 +
// 0.25 = 0.8 s, before the spin does.
void UIChest::HideChest() {
  Tweens::Scale(transform(), 0.0f, 0.25f).SetEase(Ease::OutSine).SetDelay(0.55f).SetUpdate(true);
  Tweens::Rotate(transform(), kSpin, 1.2f, RotateMode::FastBeyond360).SetEase(Ease::OutCubic).SetUpdate(true);
}

bool UIChest::OpenChest() {
  if (isDone || !chestRoom || chestRoom->collectedKeys <= 0 || !chestRoom->ready) return false;
  Haptics::Medium();
  // Set before anything else starts, so a second press on this chest is refused.
  isDone = true;
  StopTweens();
  if (chest) {
    // The wobble may have been stopped halfway, so the squash has to start from a known scale.
    chest->SetLocalScale(Vec3(1.0f));
    Tweens::ShakePosition(*chest, 1.4f, Vec3(7.0f), 13, 90.0f, false, true).SetEase(Ease::InOutSine).SetUpdate(true);
    Tweens::PunchScale(*chest, Vec3(0.0f, -0.65f, 0.0f), 0.45f, 2, 1.0f).SetDelay(0.5f).SetUpdate(true);
  }
  if (RectTransform* burst = openEffect.Get()) {
    Ref<RectTransform> ref(burst);
    Tweens::DelayedCall(0.55f, [ref] {
      if (!ref) return;
      ref->sceneObject().SetActive(true);
      ref->transform().SetLocalScale(Vec3(0.2f));
      Tweens::Scale(ref->transform(), 1.6f, 0.6f).SetEase(Ease::OutCubic).SetUpdate(true);
      Tweens::Rotate(ref->transform(), Vec3(0, 0, 90), 1.6f, RotateMode::FastBeyond360).SetUpdate(true);
      if (auto* group = ref->GetComponent<CanvasGroup>()) {
        // The burst appears at 0.55 s, begins to fade at 0.55 + 0.9 = 1.45 s and is clear at 1.95
        // s.
        group->SetAlpha(1.0f);
        UiTweens::FadeTo(*group, 0.0f, 0.5f).SetDelay(0.9f);
      }
    }).SetTarget(Id());
  }
  if (chestLid)
    Tweens::Rotate(*chestLid, Vec3(0, 0, 38), 0.35f).SetEase(Ease::OutBack).SetDelay(0.6f).SetUpdate(true);
  if (chestLock) {
    Tweens::Rotate(*chestLock, Vec3(-25, 0, 0), 0.35f).SetEase(Ease::OutBack).SetDelay(0.65f).SetUpdate(true);
    Tweens::Scale(*chestLock, 0.0f, 0.3f).SetDelay(0.75f).SetUpdate(true);
  }
  if (chest) {
    Tweens::Scale(*chest, 0.0f, 1.0f).SetDelay(1.1f).SetUpdate(true);
    Tweens::Rotate(*chest, kSpin, 1.6f, RotateMode::FastBeyond360).SetEase(Ease::OutCubic).SetDelay(1.1f).SetUpdate(true);
  }
  if (itemUI) UiTweens::FadeTo(*itemUI, 1.0f, 0.35f).SetDelay(1.4f);
  // Runs at once, not after the motion: the prize is filled in before its fade at 1.4 s, and the
  // key is spent before another chest can be pressed.
  chestRoom->GiveTreasure(*this);
  return true;
}

// A count of 0 stands for a prize without an amount: the text is hidden and the icon is centred
// and enlarged. A count of 25 shows "+25".
void UIChest::FillTreasure(std::shared_ptr<const Sprite> icon, int count) {
  if (goldIcon) goldIcon->SetSprite(std::move(icon));
  if (goldText) goldText->SetText("+" + std::to_string(count));
  if (count == 0) {
    if (goldText) goldText->sceneObject().SetActive(false);
    if (goldIcon) {
      goldIcon->rectTransform().SetAnchoredPosition({0, -8});
      goldIcon->rectTransform().SetSizeDelta({150, 150});
    }
  }
}

void UIChest::OnPointerDown(PointerEventData&) { OpenChest(); }
