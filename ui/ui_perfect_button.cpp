/*
 * Builds one endless tween sequence for a button and takes it down again. isPlaying keeps a second
 * sequence from being stacked on the first, and lastScale carries the resting scale from
 * PlayAnimation to StopAnimation.
 */
#include "ui/ui_perfect_button.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

using namespace platform;

void UIPerfectButton::OnCreate() {
  if (!button) button = GetComponentInChildren<Button>(true);
  if (playOnAwake) PlayAnimation(true);
}

void UIPerfectButton::OnDestroy() { sequence.Kill(); }

void UIPerfectButton::PlayAnimation(bool changeInteractable) {
  // Comes before the guard, so a repeated call can still enable the button while the animation
  // runs on.
  if (changeInteractable && button) button->SetInteractable(true);
  if (isPlaying) return;
  if (normalButton)
    if (Image* face = GetComponent<Image>()) face->SetSprite(normalButton);
  isPlaying = true;
  if (flare) flare->sceneObject().SetActive(true);
  lastScale = transform().localScale();

  const auto* rect = GetComponent<RectTransform>();
  const float width = rect ? rect->rect().width : 0.0f;
  Sequence s = Tweens::NewSequence();
  if (flare) s.Insert(0.0f, UiTweens::AnchorPosXTo(flare->rectTransform(), width + 50.0f, blinkDuration));
  // Two yoyo loops are one rise and one fall: by default from 0.2 to 0.6 s.
  if (flash)
    s.Insert(flashStartTime, UiTweens::FadeTo(*flash, flashFade, flashDuration).SetLoops(2, LoopType::Yoyo));
  s.Insert(scaleStartTime, Tweens::PunchScale(transform(), lastScale * scale, scaleDuration, 3, 1.0f));
  // The rest follows the longest part. By default the pulse ends at 1.25 s, so a round lasts 2.25
  // s.
  s.AppendInterval(delay);
  s.SetLoops(-1, LoopType::Restart).SetUpdate(true).SetTarget(Id());
  sequence = s;
}

void UIPerfectButton::StopAnimation(bool changeInteractable) {
  if (changeInteractable && button) button->SetInteractable(false);
  if (!isPlaying) return;
  if (disabledButton)
    if (Image* face = GetComponent<Image>()) face->SetSprite(disabledButton);
  isPlaying = false;
  sequence.Kill();
  // Killing the sequence leaves the parts wherever they were, so flash, shine and scale are put
  // back by hand.
  if (flash) flash->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  if (flare) {
    RectTransform& r = flare->rectTransform();
    r.SetAnchoredPosition({-50.0f, r.anchoredPosition().y});
  }
  transform().SetLocalScale(lastScale);
}

void UIPerfectButton::Restart() {
  StopAnimation(true);
  PlayAnimation(true);
}
