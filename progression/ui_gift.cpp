/*
 * Runs one showing of a reward screen from entrance to clean-up. EnableGift stores the skin's name
 * and hands over to InitializeGift, which resets the widgets, starts the entrance and lets
 * SetSkinSettings fill in the content. A successful video leads through OpenGift and Reveal to
 * GiveSkinLogic, and every showing that got on screen ends in Close. `closing_` tells late
 * callbacks that the showing is over. The delayed calls are tagged with the screen's own id, so
 * that the clean-up after the fade can cancel them together.
 */
#include "progression/ui_gift.h"

#include "core/audio_handler.h"
#include "core/user.h"
#include "platform/animation/animator.h"
#include "platform/haptics/haptics.h"
#include "platform/math/random.h"
#include "platform/physics/layers.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/preview_stage.h"
#include "progression/ui_shop.h"
#include "services/ad_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"

using namespace platform;

namespace {

void PlayClip(std::string_view key) {
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip(key);
}

void StopRapid() {
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->StopRapidPlay();
}

// Kills the group's earlier fade first, as two running fades would both write its alpha. A null
// group is accepted, which lets Close pass treasureCanvas unchecked.
void FadeGroup(CanvasGroup* group, float alpha, float seconds) {
  if (!group) return;
  Tweens::Kill(group->Id());
  UiTweens::FadeTo(*group, alpha, seconds).SetUpdate(true);
}

}  // namespace

void UIGift::Reflect(FieldVisitor& v) {
  Field(v, "group", group);
  Field(v, "header", header);
  Field(v, "buttonCanvas", buttonCanvas);
  Field(v, "adButton", adButton);
  Field(v, "noThanks", noThanks);
  Field(v, "gift", gift);
  Field(v, "giftAnimator", giftAnimator);
  Field(v, "openGiftFX", openGiftFX);
  Field(v, "itemFX", itemFX);
  Field(v, "treasureCanvas", treasureCanvas);
  Field(v, "treasureIcon", treasureIcon);
  Field(v, "RubiesIcon", RubiesIcon);
  Field(v, "rubiesCountGroup", rubiesCountGroup);
  Field(v, "rays", rays);
  Field(v, "rubiesText", rubiesText);
  Field(v, "treasureNameText", treasureNameText);
  Field(v, "treasureTextCanvas", treasureTextCanvas);
  Field(v, "treasurePreview", treasurePreview);
  Field(v, "treasurePreviewHolder", treasurePreviewHolder);
  Field(v, "showDelay", showDelay);
  Field(v, "giftCamera", giftCamera);
  Field(v, "giftWindow", giftWindow);
}

// Looked up by name on each call, so no skin pointer is held between frames. Null stands for a
// coin gift, and a name the shop does not find is treated the same way.
HC::Core::ISkin* UIGift::Treasure() const { return bestTreasure.empty() ? nullptr : UIShop::FindSkin(bestTreasure); }

// Turns false as soon as Close sets `closing_`, while the object itself stays active until the
// fade ends.
bool UIGift::IsOpen() const { return sceneObject().activeSelf() && !closing_; }

std::string UIGift::ShownName(const HC::Core::ISkin& skin) {
  const auto* item = dynamic_cast<const UIShopItem*>(&skin);
  return item && !item->title.empty() ? item->title : skin.GetName();
}

Transform* UIGift::BoxParts() const {
  if (!gift) return nullptr;
  Transform& box = gift->transform();
  if (box.childCount() == 0 || box.GetChild(0).childCount() == 0) return nullptr;
  return &box.GetChild(0).GetChild(0);
}

Button* UIGift::DeclineButton() const { return noThanks ? noThanks->GetComponent<Button>() : nullptr; }

void UIGift::EnableGift(HC::Core::ISkin* treasure) {
  if (!IsAvailable()) {
    // Raised here too, so that whoever waits for the gift to close can move on although nothing
    // was shown.
    onGiftClose.Invoke();
    sceneObject().SetActive(false);
    return;
  }
  sceneObject().SetActive(true);
  // Must be cleared before InitializeGift: the callbacks it schedules give up while `closing_` is
  // set.
  closing_ = false;
  bestTreasure = treasure ? treasure->GetName() : "";
  if (::UIManager* ui = ::UIManager::instance; ui && ui->moneyText) FadeGroup(ui->moneyText.Get(), 0.0f, 0.35f);
  if (giftCamera) giftCamera->sceneObject().SetActive(true);
  InitializeGift(GetScreenName());
}

void UIGift::Reset() {
  if (buttonCanvas) {
    buttonCanvas->sceneObject().SetActive(true);
    buttonCanvas->SetInteractable(true);
    buttonCanvas->SetAlpha(1.0f);
  }
  if (rubiesCountGroup) rubiesCountGroup->SetAlpha(1.0f);
  if (treasureCanvas) {
    Tweens::Kill(treasureCanvas->Id());
    Tweens::Kill(treasureCanvas->transform().Id());
    treasureCanvas->SetAlpha(0.0f);
    // Hidden by scale as well as alpha, so that Reveal can pop it up from nothing to 1.4.
    treasureCanvas->transform().SetLocalScale(Vec3(0.0f));
  }
  if (Button* decline = DeclineButton()) decline->SetInteractable(false);
  if (noThanks) {
    Tweens::Kill(noThanks->Id());
    noThanks->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  }
  if (itemFX) itemFX->sceneObject().SetActive(true);
  if (gift) {
    // Reveal switches the box off once it has been opened.
    gift->SetActive(true);
    gift->transform().SetLocalScale(Vec3(1.0f));
    // The parts a previous opening shrank away come back as they were.
    if (Transform* parts = BoxParts()) {
      // Recorded only on the first Reset, before any opening has shrunk the parts. Recording again
      // later would store scales of 0 and the box would come back empty.
      if (partScales_.empty())
        for (int i = 0; i < parts->childCount(); ++i) partScales_.push_back(parts->GetChild(i).localScale());
      for (int i = 0; i < parts->childCount() && i < static_cast<int>(partScales_.size()); ++i) {
        // A shrink still running from the last opening would overwrite the restored scale.
        Tweens::Kill(parts->GetChild(i).Id());
        parts->GetChild(i).SetLocalScale(partScales_[static_cast<std::size_t>(i)]);
      }
    }
    if (giftAnimator) {
      // An "open" trigger that was set but not yet used would open the box at the start of this
      // showing.
      giftAnimator->ResetTrigger("open");
      giftAnimator->Play("Jump");
    }
  }
}

void UIGift::InitializeGift(const std::string& headerText) {
  // Comes first because it puts the box back to scale 1 and hides the treasure; the entrance below
  // and SetSkinSettings then build on that state.
  Reset();
  if (group) {
    Tweens::Kill(group->Id());
    group->SetAlpha(0.0f);
    UiTweens::FadeTo(*group, 1.0f, 0.35f).SetUpdate(true);
  }
  if (!headerText.empty() && header) header->SetText(headerText);
  if (gift) {
    Transform& box = gift->transform();
    // The spin loops without end, so an old one has to go before a new one is added to the same
    // transform.
    Tweens::Kill(box.Id());
    box.SetLocalScale(Vec3(0.0f));
    Tweens::Scale(box, 2.0f, 0.5f).SetEase(Ease::OutBack).SetUpdate(true);
    // A full turn every 3 s, each loop going on from where the last ended.
    Tweens::RotateLocal(box, Vec3(0.0f, 360.0f, 0.0f), 3.0f, RotateMode::LocalAxisAdd)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental)
        .SetUpdate(true);
    // Started only when there is a box, which is why OpenGift and Close stop it under the same
    // condition.
    if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayRapid("giftJump", 0.917f);
  }
  if (itemFX) itemFX->Play(true);
  if (adButton) adButton->PlayAnimation(true);
  if (treasureTextCanvas) treasureTextCanvas->SetAlpha(0.0f);
  Tweens::DelayedCall(kDeclineDelay, [self = Ref<UIGift>(this)] {
    // The showing may have ended within the 3 s, for example after a failed video; the link must
    // then stay dead.
    if (!self || self->closing_) return;
    if (Button* decline = self->DeclineButton()) decline->SetInteractable(true);
    if (self->noThanks) UiTweens::FadeTo(*self->noThanks, 0.5f, 1.0f).SetUpdate(true);
  }).SetTarget(Id());
  // Last, because it is virtual and an override may already show the treasure, which Reset would
  // hide again.
  SetSkinSettings();
}

void UIGift::SetSkinSettings() {
  if (HC::Core::ISkin* treasure = Treasure()) {
    if (treasureIcon) treasureIcon->SetSprite(treasure->GetIcon());
    if (RubiesIcon) RubiesIcon->sceneObject().SetActive(false);
    return;
  }
  if (treasureIcon) treasureIcon->sceneObject().SetActive(false);
  // Drawn once and kept, so the amount on the label is the amount GiveSkinLogic pays out.
  moneysCount = Random::Global().Range(kMinCoins, kMaxCoins);
  if (rubiesText) rubiesText->SetText("+" + std::to_string(moneysCount));
}

bool UIGift::InstantiatePreview() {
  HC::Core::ISkin* treasure = Treasure();
  Transform* holder = treasurePreviewHolder.Get();
  // A copy that already exists also gives false. Reveal then takes its picture branch, which is
  // how a copy placed earlier in the showing avoids being made twice.
  if (!treasurePreview || !treasure || temporalTreasurePreview || !treasure->GetPreview() || !holder) return false;
  SceneObject* copy = treasure->InstantiatePreview();
  if (!copy) return false;
  copy->transform().SetParent(holder, false);
  // giftCamera draws only this layer, so a copy left on its own layer would not appear.
  SetLayerRecursively(*copy, layers::kUI);
  temporalTreasurePreview = Ref<SceneObject>(copy);
  Transform& model = copy->transform();
  model.SetLocalPosition(Vec3(0.0f));
  model.SetLocalEulerAngles({-90.0f, 0.0f, 180.0f});
  model.SetLocalScale(Vec3(0.0f));
  Tweens::Scale(model, 200.0f, 0.5f).SetUpdate(true);

  // The holder rocks and bobs from its resting place.
  if (!holderPlaced_) {
    holderRest_ = holder->localPosition();
    holderPlaced_ = true;
  }
  Tweens::Kill(holder->Id());
  holder->SetLocalPosition(holderRest_);
  holder->SetLocalScale(Vec3(1.0f));
  holder->SetLocalEulerAngles({-20.0f, 0.0f, -20.0f});
  Tweens::RotateLocal(*holder, Vec3(0.0f, 0.0f, -10.0f), 2.0f, RotateMode::LocalAxisAdd)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo)
      .SetUpdate(true);
  Tweens::MoveLocalY(*holder, 0.15f, 1.0f).SetRelative().SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
  return true;
}

void UIGift::WatchAD() {
  ADManager::ShowRewardedAd(
      [self = Ref<UIGift>(this)](bool success) {
        if (self) self->OpenGift(success);
      },
      "gift");
}

// The pop-in, the spin and the closing shrink all run on the box's transform, so one kill ends
// them; the box keeps the scale it has reached.
void UIGift::StopBox() {
  if (gift) Tweens::Kill(gift->transform().Id());
}

void UIGift::OpenGift(bool success) {
  // A result that comes in after the screen began to close is dropped.
  if (closing_ || !sceneObject().activeSelf()) return;
  if (!success) {
    Close();
    return;
  }
  if (gift) {
    StopBox();
    if (giftAnimator) giftAnimator->SetTrigger("open");
    PlayClip("giftOpen");
    StopRapid();
  }
  if (buttonCanvas) {
    // Stops the decline link and the video button from being used while the opening plays.
    buttonCanvas->SetInteractable(false);
    FadeGroup(buttonCanvas.Get(), 0.0f, 0.35f);
  }
  Tweens::DelayedCall(showDelay, [self = Ref<UIGift>(this)] {
    if (self && !self->closing_) self->Reveal();
  }).SetTarget(Id());
}

void UIGift::Reveal() {
  if (gift) {
    if (Transform* parts = BoxParts())
      for (int i = 0; i < parts->childCount(); ++i)
        Tweens::Scale(parts->GetChild(i), 0.0f, 1.0f).SetDelay(0.75f).SetUpdate(UpdateKind::Late, true);
    // Measured from the reveal, this falls just before the parts finish shrinking at 0.75 + 1.0 =
    // 1.75 s. It does not test `closing_`; the clean-up in Close cancels it through the target id.
    Tweens::DelayedCall(1.65f, [box = gift] {
      if (box) box->SetActive(false);
    }).SetTarget(Id());
  }
  // Without a 3D copy, for a coin gift or a skin that has none, the flat treasure picture grows in
  // instead.
  if (!InstantiatePreview() && treasureCanvas) {
    Tweens::Scale(treasureCanvas->transform(), 1.4f, 0.5f).SetEase(Ease::OutBack).SetUpdate(true);
    FadeGroup(treasureCanvas.Get(), 1.0f, 0.5f);
  }
  if (treasureTextCanvas) {
    if (treasureNameText)
      if (HC::Core::ISkin* treasure = Treasure()) treasureNameText->SetText(ShownName(*treasure));
    FadeGroup(treasureTextCanvas.Get(), 1.0f, 0.3f);
  }
  if (openGiftFX) openGiftFX->Play(true);
  Haptics::Light();
  GiveSkinLogic();
  Tweens::DelayedCall(2.5f, [self = Ref<UIGift>(this)] {
    if (self) self->Close();
  }).SetTarget(Id());
}

void UIGift::GiveSkinLogic() {
  if (itemFX) {
    itemFX->Stop(true);
    itemFX->sceneObject().SetActive(false);
  }
  // The choice hangs on the skin alone: with a skin but no running shop, no coins are paid in its
  // place.
  if (HC::Core::ISkin* treasure = Treasure()) {
    if (UIShop* shop = UIShop::Running()) shop->BuyInstant(treasure->GetName(), true, "level passed");
  } else if (User* user = User::instance) {
    user->AddCoins(moneysCount);
  }
}

void UIGift::Close() {
  // Once a showing: the decline link, a failed video and the end of the
  // reveal all come here.
  if (closing_ || !sceneObject().activeSelf()) return;
  // Set before the event is raised, so a listener that calls Close again returns at once and the
  // event stays single.
  closing_ = true;
  onGiftClose.Invoke();
  if (gift) {
    StopRapid();
    // A box still at scale 0 has nothing to shrink; its tweens are stopped in `hidden`.
    if (gift->transform().localScale() != Vec3(0.0f)) {
      StopBox();
      Tweens::Scale(gift->transform(), 0.0f, 0.2f).SetUpdate(true);
    }
  }
  if (itemFX && itemFX->sceneObject().activeSelf()) {
    itemFX->sceneObject().SetActive(false);
    itemFX->Stop(true);
  }
  if (temporalTreasurePreview && temporalTreasurePreview->transform().localScale() != Vec3(0.0f)) {
    Tweens::Kill(temporalTreasurePreview->transform().Id());
    Tweens::Scale(temporalTreasurePreview->transform(), 0.0f, 0.2f).SetUpdate(true);
  }
  if (buttonCanvas) buttonCanvas->SetInteractable(false);
  FadeGroup(treasureCanvas.Get(), 0.0f, 0.55f);
  // Runs after the fade, since switching the object off straight away would cut the fade short.
  auto hidden = [self = Ref<UIGift>(this)] {
    if (!self) return;
    self->StopBox();
    if (SceneObject* preview = self->temporalTreasurePreview.Get()) {
      Tweens::Kill(preview->transform().Id());
      Destroy(preview);
    }
    self->temporalTreasurePreview = {};
    if (Transform* holder = self->treasurePreviewHolder.Get()) Tweens::Kill(holder->Id());
    // Cancels the pending decline, box and closing calls. One left over could fire in the next
    // showing, when `closing_` is false again, and for instance enable the decline link too early.
    Tweens::Kill(self->Id());
    self->sceneObject().SetActive(false);
    // SetSkinSettings switches one of the two icons off; both are on again for the next showing.
    if (self->treasureIcon) self->treasureIcon->sceneObject().SetActive(true);
    if (self->RubiesIcon) self->RubiesIcon->sceneObject().SetActive(true);
    if (self->rays) Tweens::Kill(self->rays->transform().Id());
    if (self->adButton) self->adButton->StopAnimation(true);
  };
  if (group) {
    Tweens::Kill(group->Id());
    UiTweens::FadeTo(*group, 0.0f, 0.35f).SetUpdate(true).OnComplete(hidden);
  } else {
    // With no group there is no fade to wait for, so the clean-up happens at once.
    hidden();
  }
}

void UIGift::OnLateUpdate() {
  // Repeated each frame so that the camera's picture follows the window when the layout or the
  // screen size changes.
  if (giftCamera && giftWindow) FitCameraToRect(*giftCamera, *giftWindow);
}

void UIGift::OnDisable() {
  if (giftCamera) giftCamera->sceneObject().SetActive(false);
}

void UIGift::OnDestroy() {
  // The sound is played by AudioHandler, not by this object, so it would go on after it. Once
  // closing, Close has already stopped it.
  if (gift && IsOpen()) StopRapid();
  // The copy hangs under the holder, which need not be a child of this screen, so it is destroyed
  // explicitly.
  if (temporalTreasurePreview) Destroy(temporalTreasurePreview.Get());
}
