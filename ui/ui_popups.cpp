/*
 * Plays the short notices of a run as tweens on a few shared labels and groups. Several methods
 * ask whether an earlier tween is still running to decide if a new event joins the last one, so
 * that test has to come before the tween is killed or restarted. Fever is not announced by a call:
 * OnUpdate watches the player's remaining time and opens, refreshes and closes the bar itself. The
 * \"+N\" labels come from RisingLabel, which reuses finished clones.
 */
#include "ui/ui_popups.h"

#include <string>

#include "characters/player.h"
#include "core/user.h"
#include "core/utilities.h"
#include "platform/assets/template.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "ui/ui_manager.h"

using namespace platform;

namespace {

// Fade in, hold, fade out: the life of a notice that stays in place.
void FlashGroup(CanvasGroup& group, float hold) {
  UiTweens::FadeTo(group, 1.0f, 0.25f);
  // The delay counts from the call, not from the end of the fade in: with a hold of 1 the group is
  // fully visible from 0.25 to 1 s and gone at 1.25 s.
  UiTweens::FadeTo(group, 0.0f, 0.25f).SetDelay(hold);
}

void Punch(Transform& t, float amount) {
  // Back to rest first, so the punch does not take a half-finished scale as its base.
  t.SetLocalScale(Vec3(1.0f));
  Tweens::PunchScale(t, Vec3(amount), 0.7f, 3, 0.0f).SetUpdate(true);
}

}  // namespace

void UIPopups::Reflect(FieldVisitor& v) {
  Field(v, "ComboText", ComboText);
  Field(v, "pointsText", pointsText);
  Field(v, "addPointsText", addPointsText);
  Field(v, "sizeUpText", sizeUpText);
  Field(v, "coinsPickup", coinsPickup);
  Field(v, "feverModePopup", feverModePopup);
  Field(v, "feverModeGroup", feverModeGroup);
  Field(v, "feverModeSlider", feverModeSlider);
  Field(v, "pointsGroup", pointsGroup);
}

UIPopups* UIPopups::Get() {
  UIManager* manager = UIManager::instance;
  return manager ? manager->popupsModule.Get() : nullptr;
}

void UIPopups::OnStart() {
  if (!pointsGroup || !User::instance) return;
  pointsGroup->SetAlpha(0.0f);
  // The points stay invisible until the run begins.
  User::instance->onGameRunned.Add(*this, [self = Ref<UIPopups>(this)] {
    if (self && self->pointsGroup) UiTweens::FadeTo(*self->pointsGroup, 1.0f, 0.3f);
  });
}

void UIPopups::OnUpdate() {
  const Player* player = User::instance ? User::instance->player.Get() : nullptr;
  if (player) {
    const float left = player->feverMode ? player->feverModeTime : 0.0f;
    // The time left normally falls, so a rise means that fever has started or been refilled: 0 to
    // 5 and 2 to 5 both trigger, 4.98 to 4.96 does not. The small margin absorbs rounding noise.
    if (left > lastFeverTime_ + 1e-4f) FeverModePopup();
    lastFeverTime_ = left;
  }
  if (!feverModeON) return;
  const float left = player ? player->feverModeTime : 0.0f;
  if (Slider* slider = feverModeSlider.Get()) {
    // The range grows to fit the longest time seen and is not reduced here, so a shorter fever
    // later starts with the bar partly full.
    if (left > slider->maxValue()) slider->SetRange(slider->minValue(), left);
    slider->SetValue(left);
  }
  if (left <= 0.0f) {
    if (feverModeGroup) UiTweens::FadeTo(*feverModeGroup, 0.0f, 0.3f);
    // Turns off the check above, so the fade out is started once and not on each frame.
    feverModeON = false;
  }
}

void UIPopups::FeverModePopup() {
  CanvasGroup* group = feverModeGroup.Get();
  // Fades in only when the bar is not already on; a refill during fever just punches the badge,
  // without a blink to zero.
  if (!feverModeON && group) {
    group->sceneObject().SetActive(true);
    group->SetAlpha(0.0f);
    UiTweens::FadeTo(*group, 1.0f, 0.3f);
  }
  if (group) group->transform().SetLocalScale(Vec3(1.0f));
  if (Image* badge = feverModePopup.Get()) Punch(badge->transform(), 0.2f);
  feverModeON = true;
}

void UIPopups::CoinPickup(int coins) {
  CanvasGroup* group = coinsPickup.Get();
  if (!group) return;
  // Pickups that arrive while the notice is still on screen are added up: 5, then 3, then 2 show
  // +5, +8 and +10. This must be read before the Kill below, which would make each pickup look
  // like the first.
  const int n = Tweens::IsTweening(*group) ? coins + lastCoins : coins;
  if (Text* label = group->GetComponentInChildren<Text>(true)) label->SetText("+" + std::to_string(n));
  lastCoins = n;
  Tweens::Kill(*group);
  FlashGroup(*group, 1.0f);
  Punch(group->transform(), 0.2f);
}

Text* UIPopups::RisingLabel(const std::string& text) {
  Text* original = addPointsText.Get();
  if (!original) return nullptr;
  Transform* parent = original->transform().parent();
  // An inactive clone has finished its move: use it again.
  Text* label = nullptr;
  if (parent)
    for (const auto& child : parent->sceneObject().children())
      if (Text* t = child->GetComponent<Text>();
          t && t != original && !child->activeSelf() && child->name() == "RisingLabel") {
        label = t;
        break;
      }
  // A new clone is made only when no finished one is free, so the pool grows to the largest number
  // shown at once. The original stays untouched as the template.
  if (!label) {
    SceneObject* copy = Instantiate(original->sceneObject(), parent);
    if (!copy) return nullptr;
    copy->SetName("RisingLabel");
    label = copy->GetComponent<Text>();
    if (!label) return nullptr;
  }
  SceneObject& object = label->sceneObject();
  // Fades are attached to the text and the move to its rectangle, so each needs its own Kill.
  Tweens::Kill(*label);
  Tweens::Kill(label->rectTransform());
  object.SetActive(true);
  label->SetText(text);
  label->SetAlpha(0.0f);
  label->rectTransform().SetAnchoredPosition({0.0f, 0.0f});
  UiTweens::FadeTo(*label, 1.0f, 0.3f).SetEase(Ease::InOutSine);
  // Ends at 0.7 s, together with the move, so the label is already invisible when it is switched
  // off.
  UiTweens::FadeTo(*label, 0.0f, 0.35f).SetDelay(0.35f).SetEase(Ease::InOutSine);
  UiTweens::AnchorPosYTo(label->rectTransform(), 35.0f, 0.7f)
      .SetRelative()
      .SetEase(Ease::InOutSine)
      .OnComplete([done = Ref<SceneObject>(&object)] {
        // Switching it off is also what marks the clone as free for the search above.
        if (done) done->SetActive(false);
      });
  return label;
}

void UIPopups::CountRuby() { RisingLabel("+1"); }

void UIPopups::CountOneAtPoint(const Vec3& worldPos) {
  // Placed after the call because RisingLabel resets the position to zero.
  if (Text* label = RisingLabel("+1")) Utilities::AllignRectToWorldPoint(label->rectTransform(), worldPos);
}

void UIPopups::CountPoints() {
  Text* total = pointsText.Get();
  // The punch of the total doubles as the combo's clock: a call during its 0.7 s is worth one more
  // than the last. It is not restarted, so the window does not stretch. Calls at 0, 0.3, 0.6 and
  // 0.8 s give 1, 2, 3 and 1, a total of 7. Without a total label each call gives 1.
  const bool punching = total && Tweens::IsTweening(total->transform());
  const int c = punching ? pointsCombo + 1 : 1;
  points += c;
  pointsCombo = c;
  RisingLabel("+" + std::to_string(c));
  if (!total) return;
  total->SetText(std::to_string(points));
  if (!punching) Tweens::PunchScale(total->transform(), Vec3(1.1f), 0.7f, 3, 0.0f).SetUpdate(true);
}

void UIPopups::SizeUp() {
  Text* label = sizeUpText.Get();
  if (!label) return;
  // There is one label and no pool, so a new call cuts the running notice short and starts over.
  Tweens::Kill(*label);
  Tweens::Kill(label->rectTransform());
  label->sceneObject().SetActive(true);
  label->SetAlpha(0.0f);
  UiTweens::FadeTo(*label, 1.0f, 0.3f).SetEase(Ease::InOutSine);
  UiTweens::FadeTo(*label, 0.0f, 0.35f).SetDelay(0.5f).SetEase(Ease::InOutSine);
  label->rectTransform().SetAnchoredPosition({0.0f, 80.0f});
  // Relative, so it rises from 80 to 115. The text has faded by 0.85 s, just before the move ends
  // and hides the object.
  UiTweens::AnchorPosYTo(label->rectTransform(), 35.0f, 0.9f)
      .SetRelative()
      .SetEase(Ease::InOutSine)
      .OnComplete([done = Ref<SceneObject>(&label->sceneObject())] {
        if (done) done->SetActive(false);
      });
}

// The argument is ignored and the text is fixed. Text, rectangle and transform are separate tween
// targets, so all three are cleared before the notice starts again from zero alpha and normal
// scale.
void UIPopups::AddCombo(int) {
  Text* label = ComboText.Get();
  if (!label) return;
  Tweens::Kill(*label);
  Tweens::Kill(label->rectTransform());
  Tweens::Kill(label->transform());
  label->SetAlpha(0.0f);
  label->transform().SetLocalScale(Vec3(1.0f));
  label->SetText("NEAR\nMISS!");
  UiTweens::FadeTo(*label, 1.0f, 0.25f);
  UiTweens::FadeTo(*label, 0.0f, 0.25f).SetDelay(1.0f);
  Tweens::PunchScale(label->transform(), Vec3(0.2f), 0.7f, 3, 0.0f).SetUpdate(true);
}
