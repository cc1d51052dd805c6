/*
 * Runs coin flights, label counts and tile highlights as tweens and routines that go on after the
 * call returns. FlyCoins and FlyObject place the target with PositionOf, take icons from TakeCoin
 * and hand each one to LaunchCoin, which resets and animates it. A landed icon is switched off,
 * and that inactive state lets TakeCoin pick it again, so both kinds of flight share one pool. The
 * two static animations need no instance and run on the routines of the component they are given.
 */
#include "ui/ui_effects.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/math/random.h"
#include "platform/assets/template.h"
#include "platform/routine/routine.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "platform/time/time.h"
#include "platform/haptics/haptics.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"
#include "ui/ui_selectable_item.h"

using namespace platform;

namespace {

// Time is added before the first text is set, so the count starts one frame in; a `time` of 0 or
// less jumps straight to `to`. From 1 to 25 over 0.5 s, a first frame of 0.1 s gives t = 0.2 and 1
// + 24 × 0.2 = 5.8, shown as 6.
Routine CountRoutine(Ref<Text> text, int from, int to, float time, std::string endText, std::string startText) {
  float t = 0.0f;
  for (;;) {
    t += time > 0.0f ? Time::deltaTime() / time : 1.0f;
    const float shown = std::lerp(static_cast<float>(from), static_cast<float>(to), std::clamp(t, 0.0f, 1.0f));
    if (Text* label = text.Get()) label->SetText(fmt::format("{}{:.0f}{}", startText, shown, endText));
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

Routine PickRoutine(std::vector<Ref<UISelectableItem>> items, std::function<void()> onComplete, float maxDelay,
                    float perItem, float maxDuration, Ease curve) {
  // The growing wait between two highlights, driven by a tween of its own.
  struct Run {
    float delay = 0.1f;
    bool grown = false;
  };
  // Shared between this routine and the tween's callbacks, so the values stay alive for whichever
  // of them ends last.
  auto run = std::make_shared<Run>();
  const float duration = items.size() == 1 ? 0.1f : std::clamp(perItem * static_cast<float>(items.size()), 0.0f,
                                                                maxDuration);
  TweenHandle grow = Tweens::To([run] { return run->delay; }, [run](float v) { run->delay = v; }, maxDelay, duration)
                         .SetEase(curve)
                         .SetUpdate(true)
                         .OnComplete([run] { run->grown = true; });
  for (;;) {
    bool anyAlive = false;
    for (const Ref<UISelectableItem>& item : items) {
      UISelectableItem* tile = item.Get();
      if (!tile) continue;
      anyAlive = true;
      tile->HighlightSlot();
      Haptics::Light();
      // The 0.01 s floor keeps a real pause between two tiles even when `maxDelay` is 0.
      co_await WaitRealtime(std::max(run->delay, 0.01f));
    }
    // Nothing left to light: no pass could ever end, so the run ends here.
    if (!anyAlive || run->grown) break;
  }
  // Stops the tween when the tiles vanished before the wait had fully grown.
  grow.Kill();
  if (onComplete) onComplete();
}

Vec2 RectCentre(const RectTransform& rect) {
  const UiRect r = rect.rect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace

void UIEffects::Reflect(FieldVisitor& v) { Field(v, "UICoin", UICoin); }

void UIEffects::OnCreate() { instance = this; }

void UIEffects::OnDestroy() {
  // A newer instance may have taken the slot already; the older one must not clear it on leaving.
  if (instance == this) instance.Reset();
}

int UIEffects::ShownCoins(int coinsCount) {
  if (coinsCount < 10) return coinsCount;
  if (coinsCount < 40) return 10;
  if (coinsCount < 500) return 15;
  return 25;
}

// Goes through world space, then subtracts the centre of this object's own rectangle, because
// LaunchCoin anchors coins at the middle of their parent. A local x of 130 with the own centre at
// x = 30 gives an anchored x of 100.
Vec2 UIEffects::PositionOf(const RectTransform& rect) const {
  const Vec2 c = RectCentre(rect);
  const Vec3 world = rect.transform().TransformPoint(Vec3(c, 0.0f));
  const Vec3 local = transform().InverseTransformPoint(world);
  const RectTransform* own = GetComponent<RectTransform>();
  return Vec2(local) - (own ? RectCentre(*own) : Vec2(0.0f));
}

// The name and the inactive state mark a coin as free. It stays inactive until LaunchCoin switches
// it on, so a taken coin has to be launched before the next call, or that call may return the same
// one. The result is null when there is no template or the coin lacks a RectTransform.
RectTransform* UIEffects::TakeCoin() {
  SceneObject* original = UICoin.Get();
  if (!original) return nullptr;
  // A coin that has landed is inactive again: fly it once more.
  for (const auto& child : sceneObject().children())
    if (child.get() != original && !child->activeSelf() && child->name() == "FlyingCoin")
      return child->GetComponent<RectTransform>();
  SceneObject* copy = Instantiate(*original, &transform());
  if (!copy) return nullptr;
  copy->SetName("FlyingCoin");
  return copy->GetComponent<RectTransform>();
}

void UIEffects::LaunchCoin(RectTransform& coin, Vec2 start, Vec2 middle, Vec2 end, float duration,
                           float manualRotation, float delay) {
  Random& rng = Random::Global();
  // The punch can outlast the path: with a duration of 0.5 s the path ends after 0.55 s while the
  // punch takes 1 s. Left running, it would disturb the reused coin.
  Tweens::Kill(coin);
  Tweens::Kill(coin.transform());
  coin.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  coin.SetAnchoredPosition(start);
  coin.transform().SetLocalScale(Vec3(1.0f));
  coin.transform().SetLocalEulerAngles(Vec3(0.0f));
  Image* image = coin.GetComponent<Image>();
  if (image) {
    Tweens::Kill(*image);
    // The coin is active during its delay, so zero alpha hides it until the fade starts.
    image->SetAlpha(0.0f);
  }
  coin.sceneObject().SetActive(true);

  Sequence path = Tweens::NewSequence();
  // The two legs take 0.33 and 0.77 of `duration`, 1.1 times in all: a 1 s flight lands after 1.1
  // s plus its delay.
  path.Append(UiTweens::AnchorPosTo(coin, middle, duration * 0.33f).SetEase(Ease::OutQuint));
  path.Append(UiTweens::AnchorPosTo(coin, end, duration * 0.77f).SetEase(Ease::InQuint));
  path.SetDelay(delay).SetUpdate(true).SetTarget(coin.Id()).OnComplete([landed = Ref<RectTransform>(&coin)] {
    if (!landed) return;
    landed->sceneObject().SetActive(false);
    Haptics::Light();
  });
  if (image) UiTweens::FadeTo(*image, 1.0f, 0.15f).SetDelay(delay);
  const float turn = manualRotation != 0.0f ? manualRotation : rng.Range(-720.0f, 720.0f);
  Tweens::RotateLocal(coin.transform(), Vec3(0.0f, 0.0f, turn), duration, RotateMode::FastBeyond360)
      .SetDelay(delay)
      .SetUpdate(true);
  Tweens::PunchScale(coin.transform(), Vec3(1.2f), 1.0f, 1, 1.0f).SetDelay(delay).SetUpdate(true);
}

void UIEffects::FlyCoins(RectTransform& startRect, RectTransform& endRect, int coinsCount, float duration,
                         std::shared_ptr<const Sprite> customSprite, float midPoint, std::optional<Vec3> middleOffset,
                         float startOffset, float manualRotation) {
  if (coinsCount <= 0) return;
  const int shown = ShownCoins(coinsCount);
  // For a 1 s flight the punch starts at 0.975 s and lasts 1.5 s, spanning the landings from 1.1 s
  // to 1.34 s when 25 coins fly.
  Tweens::PunchScale(endRect.transform(), Vec3(0.2f), 1.5f, 10, 1.0f).SetDelay(duration * 0.975f).SetUpdate(true);
  Haptics::Light();
  Random& rng = Random::Global();
  const Vec2 from = PositionOf(startRect);
  const Vec2 end = PositionOf(endRect);
  const RectTransform* model = UICoin ? UICoin->GetComponent<RectTransform>() : nullptr;
  const Image* modelImage = UICoin ? UICoin->GetComponent<Image>() : nullptr;
  for (int i = 0; i < shown; ++i) {
    RectTransform* coin = TakeCoin();
    if (!coin) return;
    // Size and sprite are set anew on each coin, since FlyObject may have left its own on a reused
    // one.
    if (model) coin->SetSizeDelta(model->sizeDelta());
    if (Image* image = coin->GetComponent<Image>())
      image->SetSprite(customSprite ? customSprite : modelImage ? modelImage->sprite() : nullptr);
    const Vec2 start = from + rng.InsideUnitCircle() * startOffset;
    Vec2 middle = glm::mix(start, end, midPoint) + rng.InsideUnitCircle() * 65.0f;
    if (middleOffset) middle += Vec2(*middleOffset);
    LaunchCoin(*coin, start, middle, end, duration, manualRotation, 0.01f * static_cast<float>(i));
  }
}

void UIEffects::FlyObject(RectTransform& endRect, float duration, std::shared_ptr<const Sprite> sprite, Vec2 startPos,
                          float manualRotation) {
  Haptics::Light();
  RectTransform* icon = TakeCoin();
  if (!icon) return;
  if (Image* image = icon->GetComponent<Image>()) {
    if (sprite) image->SetSprite(std::move(sprite));
    image->SetPreserveAspect(true);
  }
  icon->SetSizeDelta({50.0f, 50.0f});
  const Vec2 end = PositionOf(endRect);
  const Vec2 middle = glm::mix(startPos, end, 0.1f) + Random::Global().InsideUnitCircle() * 65.0f;
  LaunchCoin(*icon, startPos, middle, end, duration, manualRotation, 0.0f);
}

RoutineHandle UIEffects::PlayRandomItemsPickAnimation(Component& owner, std::vector<Ref<UISelectableItem>> items,
                                                      std::function<void()> onComplete, float maxDelay,
                                                      float addDurationPerItem, float maxDuration, Ease curve) {
  const bool anyAlive = std::any_of(items.begin(), items.end(), [](const Ref<UISelectableItem>& i) { return bool(i); });
  // `onComplete` runs before this call returns, and the handle returned is empty.
  if (!anyAlive) {
    if (onComplete) onComplete();
    return {};
  }
  return StartRoutine(owner, PickRoutine(std::move(items), std::move(onComplete), maxDelay, addDurationPerItem,
                                         maxDuration, curve));
}

void UIEffects::TextCounter(Text& text, int from, int to, float time, const std::string& additionalEndText,
                            const std::string& additionalStartText) {
  if (!text.isActiveAndEnabled()) {
    text.SetText(additionalStartText + std::to_string(to) + additionalEndText);
    return;
  }
  StartRoutine(text, CountRoutine(Ref<Text>(&text), from, to, time, additionalEndText, additionalStartText));
}
