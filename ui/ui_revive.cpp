/*
 * Runs one revive offer from its opening to its end. ShowReviveScreen either fails the stage at
 * once or starts the animations and two timers, one for the decline link and one for the automatic
 * close. The result of the video arrives in Revive_Callback; that path and the close timer both
 * end in CloseReviveScreen, whose argument tells a game over from a revive. open_ marks a live
 * offer, and the decline timer and the closing fade test it before they act.
 */
#include "ui/ui_revive.h"

#include <string>

#include "core/user.h"
#include "platform/os/network.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "services/ad_manager.h"
#include "ui/ui_perfect_button.h"

using namespace platform;

void UIReviveScreen::OnDestroy() { closeTween.Kill(); }

bool UIReviveScreen::isReviveReady() const { return !reviveSucceed && Network::IsReachable(); }

Button* UIReviveScreen::declineButton() const { return noThanks ? noThanks->GetComponent<Button>() : nullptr; }

void UIReviveScreen::InvokeReviveFailed() {
  // A copy: the callback may start another offer that replaces the field.
  if (auto failed = onReviveFailed) failed();
}

void UIReviveScreen::ShowReviveScreen() {
  User* user = User::instance;
  if (!isReviveReady()) {
    // Whatever slowed the game down for the offer ends with it.
    if (user) {
      user->Slowmotion(1.0f, 0.0f, false, 0.0f);
      user->Fail(false);
    }
    InvokeReviveFailed();
    return;
  }
  // A close still pending from an earlier offer would end this one early.
  closeTween.Kill();
  open_ = true;
  // Must come before the scales are read below: an interrupted opening could have left 0 there,
  // and the animation would then grow from 0 to 0.
  Reset();
  sceneObject().SetActive(true);
  if (blackout) blackout->SetEnabled(true);
  if (group) {
    Tweens::Kill(group->Id());
    group->SetInteractable(true);
    group->SetAlpha(0.0f);
    UiTweens::FadeTo(*group, 1.0f, 0.35f);
  }
  // currentStage counts from 0, so a value of 4 reads LEVEL 5; without a User the header reads
  // LEVEL 1.
  if (header) header->SetText("LEVEL " + std::to_string((user ? user->currentStage : 0) + 1) + " FAILED");

  if (counterProgressCenter) {
    Transform& ring = counterProgressCenter->transform();
    const Vec3 full = ring.localScale();
    ring.SetLocalScale(Vec3(0.0f));
    Tweens::Scale(ring, full, 0.3f).SetEase(Ease::OutBack).SetDelay(0.4f).SetUpdate(true);
  }
  if (reviveButton) {
    if (reviveButton->button) reviveButton->button->SetInteractable(true);
    Transform& face = reviveButton->transform();
    const Vec3 full = face.localScale();
    face.SetLocalScale(Vec3(0.0f));
    Tweens::Scale(face, full, 0.3f)
        .SetEase(Ease::OutBack)
        .SetDelay(0.8f)
        .SetUpdate(true)
        .OnComplete([button = reviveButton] {
          if (button) button->PlayAnimation(true);
        });
  }
  for (Image* bar : {counterProgressLine.Get(), counterProgressCenter.Get()}) {
    if (!bar) continue;
    bar->SetFillAmount(1.0f);
    // The 1 s delay and the 6 s drain end together at 7 s, when closeTween fires, so the three
    // constants have to change together.
    UiTweens::FillTo(*bar, 0.0f, kCountdown).SetEase(Ease::Linear).SetDelay(kCountdownDelay);
  }
  if (noThanks) {
    if (Button* decline = declineButton()) decline->SetInteractable(false);
    noThanks->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    // Closing the offer stops closeTween but not this call, so it checks open_ before it brings
    // the link to life.
    Tweens::DelayedCall(kDeclineAfter, [self = Ref<UIReviveScreen>(this)] {
      if (!self || !self->open_ || !self->noThanks) return;
      if (Button* decline = self->declineButton()) decline->SetInteractable(true);
      UiTweens::FadeTo(*self->noThanks, 0.5f, 1.0f);
    }).SetTarget(Id());
  }
  closeTween = Tweens::DelayedCall(kCloseAfter, [self = Ref<UIReviveScreen>(this)] {
                 if (self) self->CloseReviveScreen(true);
               }).SetTarget(Id());
}

void UIReviveScreen::Revive_Watch() {
  // The automatic close must not fail the stage while the video plays; from here the video's
  // result ends the offer.
  closeTween.Kill();
  ADManager::ShowRewardedAd(
      [self = Ref<UIReviveScreen>(this)](bool success) {
        if (self) self->Revive_Callback(success);
      },
      "revive_screen");
}

void UIReviveScreen::Revive_Callback(bool success) {
  if (!success) {
    CloseReviveScreen(true);
    return;
  }
  // Set before User::Revive runs, so isReviveReady already refuses another offer on this stage.
  reviveSucceed = true;
  ++revivesCount;
  if (User::instance) User::instance->Revive();
  CloseReviveScreen(false);
}

void UIReviveScreen::CloseReviveScreen(bool gameOver) {
  open_ = false;
  // This block stands before the activeSelf test, so the stage fails even if the object is already
  // inactive. The speed is restored first and the callback runs last, after Fail.
  if (gameOver) {
    if (User* user = User::instance) user->Slowmotion(1.0f, 0.0f, false, 0.0f);
    if (blackout) blackout->SetEnabled(false);
    if (User* user = User::instance) user->Fail(true);
    InvokeReviveFailed();
  }
  if (!sceneObject().activeSelf()) return;
  closeTween.Kill();
  if (reviveButton) reviveButton->StopAnimation(true);
  if (Button* decline = declineButton()) decline->SetInteractable(false);
  if (!group) {
    sceneObject().SetActive(false);
    return;
  }
  group->SetInteractable(false);
  Tweens::Kill(group->Id());
  UiTweens::FadeTo(*group, 0.0f, 0.15f).OnComplete([self = Ref<UIReviveScreen>(this)] {
    // An offer opened during the 0.15 s fade has set open_ again, and its object must stay active.
    if (self && !self->open_) self->sceneObject().SetActive(false);
  });
}

void UIReviveScreen::Reset() {
  if (counterProgressCenter) counterProgressCenter->transform().SetLocalScale(Vec3(1.0f));
  if (reviveButton) reviveButton->transform().SetLocalScale(Vec3(1.0f));
}
