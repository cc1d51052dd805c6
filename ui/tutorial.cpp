/*
 * Shows animated glove hints over the game: a tapping hand, a swiping hand with a caption, and a
 * hand tracing a figure-eight. Build creates the objects hidden and stores references to them;
 * OnStart then arranges for the tap hint to start with the run. From there each hint is a looping
 * tween started by its own method, and HideAll ends the tap and swipe hints. The shared running
 * flag says that a hint may show: it gates HideAll, the start of the tap hint and its following of
 * the sign.
 */
#include "ui/tutorial.h"

#include <array>
#include <cmath>

#include "core/user.h"
#include "core/utilities.h"
#include "environment/start_cursor_target.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "platform/ui/vector_canvas.h"
#include "ui/ui_builder.h"

using namespace platform;

namespace {

constexpr int kGlovePixels = 256;
// The figure-eight's points are in units of this many reference pixels.
constexpr float kInfinityUnit = 220.0f;

Color Rgb(std::uint32_t rgb, float a = 1.0f) { return UiBuilder::Hex(rgb, a); }

// The glove's parts, grown by `inflate` pixels (the outline is the grown
// glove drawn dark under the white one).
void GloveParts(VectorPath& p, float g) {
  // Growing both corners and the radius by g keeps the outline equally wide all round. For g = 7
  // the finger widens from x 92..128 to 85..135, and its radius from 18 to 25.
  p.AddRoundedRect({92 - g, 128 - g}, {128 + g, 246 + g}, 18 + g);  // index finger
  p.AddRoundedRect({84 - g, 40 - g}, {198 + g, 150 + g}, 36 + g);   // palm
  p.AddRoundedRect({126 - g, 112 - g}, {156 + g, 172 + g}, 15 + g);  // folded fingers
  p.AddRoundedRect({154 - g, 106 - g}, {182 + g, 162 + g}, 14 + g);
  p.AddRoundedRect({178 - g, 98 - g}, {204 + g, 146 + g}, 12 + g);
  p.AddEllipse({78, 104}, {18 + g, 42 + g}, -38.0f);                 // thumb
  p.AddRoundedRect({98 - g, 6 - g}, {190 + g, 50 + g}, 12 + g);      // cuff
}

// Catmull-Rom through p0..p3 between p1 and p2.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  // At t = 0 the result is p1 and at t = 1 it is p2; p0 and p3 only bend the curve between them,
  // so neighbouring segments join smoothly.
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

std::shared_ptr<const Sprite> UITutorial::GloveSprite() {
  static const std::shared_ptr<const Sprite> glove = [] {
    VectorCanvas c(kGlovePixels, kGlovePixels);
    VectorPath shadow;
    // The dark glove is 7 pixels larger and painted first; what the white one leaves uncovered is
    // the outline.
    GloveParts(shadow, 7.0f);
    c.Fill(shadow, Rgb(0x1E293B, 0.9f));
    VectorPath body;
    GloveParts(body, 0.0f);
    c.Fill(body, Rgb(0xDCE3EE), Rgb(0xFFFFFF));
    // Seams: the folded fingers' tips and the cuff's band.
    for (const Vec4& seam : {Vec4(130, 150, 152, 150), Vec4(158, 144, 178, 144), Vec4(182, 130, 200, 130)}) {
      VectorPath line;
      line.AddStroke({{seam.x, seam.y}, {seam.z, seam.w}}, 4.0f);
      c.Fill(line, Rgb(0xAAB4C3));
    }
    VectorPath band;
    band.AddRoundedRect({98, 38}, {190, 50}, 4);
    c.Fill(band, Rgb(0xC5CEDB));
    VectorPath shine;
    shine.AddRoundedRect({100, 170}, {108, 236}, 4);
    c.Fill(shine, {1, 1, 1, 0.9f});
    return Sprite::Whole(c.ToTexture(), 1.0f);
  }();
  return glove;
}

std::shared_ptr<const Sprite> UITutorial::RingSprite() {
  static const std::shared_ptr<const Sprite> ring = [] {
    VectorCanvas c(kGlovePixels, kGlovePixels);
    VectorPath outer;
    outer.AddCircle({128, 128}, 124);
    // Cutting radius 100 out of 124 gives a ring 24 pixels wide. The faint disc below stops at 84,
    // which leaves a clear gap of 16 pixels.
    outer.AddCircle({128, 128}, 100, true);
    c.Fill(outer, {1, 1, 1, 1});
    VectorPath inner;
    inner.AddCircle({128, 128}, 84);
    c.Fill(inner, {1, 1, 1, 0.28f});
    return Sprite::Whole(c.ToTexture(), 1.0f);
  }();
  return ring;
}

void UITutorial::Reflect(FieldVisitor& v) {
  Field(v, "clickAnimationGroup", clickAnimationGroup);
  Field(v, "clickWaves", clickWaves);
  Field(v, "cursorSwipe", cursorSwipe);
  Field(v, "infinityCursor", infinityCursor);
  Field(v, "tutorText", tutorText);
  Field(v, "hints", hints);
}

void UITutorial::OnStart() {
  StartCursorTarget* sign = StartCursorTarget::instance.Get();
  // A hand supplied by the sign takes the place of the one Build made, and the tap animation then
  // moves that one.
  if (sign && sign->cursorGuide) cursorGuide = sign->cursorGuide;
  running = true;  // the target sign shows on every stage until the first tap
  if (clickAnimationGroup) {
    // Alpha must be exactly 0 here, because ClickAnimatation fades the group in only from that
    // value.
    clickAnimationGroup->SetAlpha(0.0f);
    clickAnimationGroup->sceneObject().SetActive(false);
  }
  // The start menu covers the stage: the glove comes in with the run.
  User* user = User::instance;
  // On stages without the hint nothing is subscribed, but running is already set, so HideAll can
  // still switch the sign off.
  if (!user || !ShowsOnStage(user->currentStage)) return;
  // The event can arrive after this component is gone or after HideAll, so both are checked before
  // the hint starts.
  user->onGameRunned.Add(*this, [self = Ref<UITutorial>(this)] {
    if (self && self->running) self->ClickAnimatation();
  });
}

void UITutorial::OnDestroy() {
  // Both sequences loop without end, so they have to be stopped here or they would go on after the
  // component.
  sequence.Kill();
  swipeSeque.Kill();
}

void UITutorial::OnLateUpdate() {
  // The glove stays on the sign while the camera moves.
  if (!running || !clickAnimationGroup || !clickAnimationGroup->sceneObject().activeSelf()) return;
  const StartCursorTarget* sign = StartCursorTarget::instance.Get();
  // Without a head to point at, the group stays where it was last placed.
  if (!sign || !sign->targetToHead) return;
  if (auto* rect = clickAnimationGroup->GetComponent<RectTransform>())
    Utilities::AllignRectToWorldPoint(*rect, sign->targetToHead->transform().position());
}

void UITutorial::ClickAnimatation() {
  if (CanvasGroup* group = clickAnimationGroup.Get()) {
    group->sceneObject().SetActive(true);
    // A repeated call while the group is visible leaves its alpha alone, so the hint doesn't
    // blink.
    if (group->alpha() == 0.0f) UiTweens::FadeTo(*group, 1.0f, 0.35f);
  }
  running = true;
  RectTransform* hand = cursorGuide.Get();
  if (!hand) return;
  // The old loop has to go first, or two sequences would scale the same hand.
  sequence.Kill();
  Sequence s = Tweens::NewSequence();
  // One cycle lasts 1.2 seconds: the hand shrinks from 1.3 to 1.0 in 0.6 seconds, then Press grows
  // it back to 1.3 during the 0.6-second interval. Both times have to match, or the hand would
  // jump when the loop restarts.
  s.Append(Tweens::Scale(hand->transform(), 1.0f, 0.6f)
               .From(Vec3(1.3f))
               .SetEase(Ease::InOutSine)
               .OnComplete([self = Ref<UITutorial>(this)] {
                 if (self) self->Press();
               }));
  s.AppendInterval(0.6f);
  s.SetLoops(-1, LoopType::Restart).SetUpdate(true).SetTarget(Id());
  sequence = s;
}

void UITutorial::Press() {
  if (CanvasGroup* waves = clickWaves.Get()) {
    waves->SetAlpha(0.0f);
    // Two yoyo loops of 0.3 seconds fade the ring in and out again within the 0.6 seconds it takes
    // to grow, so it is gone when it reaches its full size.
    UiTweens::FadeTo(*waves, 1.0f, 0.3f).SetEase(Ease::OutCubic).SetLoops(2, LoopType::Yoyo);
    // The previous press left the ring at 1.8, so it is set back before growing again.
    waves->transform().SetLocalScale(Vec3(1.0f));
    Tweens::Scale(waves->transform(), 1.8f, 0.6f).SetEase(Ease::OutCubic).SetUpdate(true);
  }
  if (RectTransform* hand = cursorGuide.Get())
    Tweens::Scale(hand->transform(), 1.3f, 0.6f).SetEase(Ease::InOutSine).SetUpdate(true);
}

void UITutorial::HideAll() {
  // Makes repeated calls harmless: only the first one after a hint was started does anything.
  if (!running) return;
  if (CanvasGroup* group = clickAnimationGroup.Get(); group && group->alpha() > 0.0f)
    UiTweens::FadeTo(*group, 0.0f, 0.35f);
  sequence.Kill();
  swipeSeque.Kill();
  if (CanvasGroup* swipe = SwipeGroup()) UiTweens::FadeTo(*swipe, 0.0f, 0.5f);
  if (RectTransform* swipeHand = cursorSwipe.Get()) {
    // SwipeAnimation doesn't store its sequence in swipeSeque but gives it the hand as its target,
    // so it has to be stopped through the hand. The transform and the image are separate targets
    // with tweens of their own, such as the fade started from a callback there.
    Tweens::Kill(*swipeHand);
    Tweens::Kill(swipeHand->transform());
    if (Image* image = swipeHand->GetComponent<Image>()) Tweens::Kill(*image);
  }
  if (RectTransform* hand = cursorGuide.Get()) hand->sceneObject().SetActive(false);
  if (StartCursorTarget* sign = StartCursorTarget::instance.Get(); sign && sign->targetToHead)
    sign->targetToHead->SetActive(false);
  for (const Ref<SceneObject>& hint : hints)
    if (hint) hint->SetActive(false);
  // From here on OnLateUpdate no longer moves the tap group, which fades out where it stands.
  running = false;
}

CanvasGroup* UITutorial::SwipeGroup() const {
  // The group isn't stored but found as the hand's parent, so the hand must stay a direct child of
  // the object with the CanvasGroup. The result is null when the hand, its parent or the group is
  // absent.
  const RectTransform* hand = cursorSwipe.Get();
  const Transform* parent = hand ? hand->transform().parent() : nullptr;
  return parent ? parent->sceneObject().GetComponent<CanvasGroup>() : nullptr;
}

void UITutorial::ShowSwipeGroup() {
  // Set again because an earlier HideAll may have cleared it; otherwise the next HideAll would
  // return at once and leave the swipe hint on screen.
  running = true;
  CanvasGroup* group = SwipeGroup();
  if (!group) return;
  group->sceneObject().SetActive(true);
  group->SetAlpha(0.0f);
  UiTweens::FadeTo(*group, 1.0f, 0.5f);
}

void UITutorial::SwipeOneDirection(bool right) {
  const User* user = User::instance;
  RectTransform* hand = cursorSwipe.Get();
  // Checked before anything is shown, so a stage without hints gets neither the group nor the
  // caption.
  if (!user || !ShowsOnStage(user->currentStage) || !hand) return;
  ShowSwipeGroup();
  // Stopped before the hand is reset, since a live sequence would overwrite the values set below.
  // It may have left the hand off centre, tilted or half faded.
  swipeSeque.Kill();
  Image* image = hand->GetComponent<Image>();
  hand->SetAnchoredPosition({0.0f, 18.0f});
  hand->transform().SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
  if (image) image->SetColor({1, 1, 1, 1});
  if (tutorText) tutorText->SetText(right ? "Swipe right to match" : "Swipe left to reject");

  // One sign mirrors the whole motion: right goes to x = 200 with a tilt of 55 degrees, left to
  // -200 and -55.
  const float side = right ? 1.0f : -1.0f;
  Sequence s = Tweens::NewSequence();
  s.Insert(0.0f, UiTweens::AnchorPosXTo(*hand, 200.0f * side, 1.0f).SetEase(Ease::OutSine));
  s.Insert(0.0f, Tweens::RotateLocal(hand->transform(), {0, 0, 55.0f * side}, 0.35f).SetEase(Ease::OutSine));
  s.Insert(1.0f, Tweens::RotateLocal(hand->transform(), {0, 0, 10.0f}, 0.3f).SetEase(Ease::OutBack));
  if (image) {
    // The hand returns to x = 0 only when fully faded, at 1.3 seconds, so the jump back is not
    // seen. It reappears from 1.7 seconds, or from 2.1 for a left swipe.
    s.Insert(1.0f, UiTweens::FadeTo(*image, 0.0f, 0.3f).OnComplete([h = Ref<RectTransform>(hand)] {
      if (h) h->SetAnchoredPosition({0.0f, h->anchoredPosition().y});
    }));
    s.Insert(1.7f, UiTweens::FadeTo(*image, 1.0f, 0.3f).SetDelay(right ? 0.0f : 0.4f));
  }
  s.SetLoops(-1, LoopType::Restart).SetUpdate(true).SetTarget(Id());
  swipeSeque = s;
}

void UITutorial::SwipeAnimation(bool transparent) {
  RectTransform* hand = cursorSwipe.Get();
  ShowSwipeGroup();
  if (!hand) return;
  if (!transparent) {
    // The simple form keeps the hand visible and slides it 280 units to the left of its present
    // place and back, one second each way.
    UiTweens::AnchorPosXTo(*hand, -280.0f, 1.0f)
        .SetRelative()
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    return;
  }
  Image* image = hand->GetComponent<Image>();
  const Ref<RectTransform> h(hand);
  auto home = [h] {
    if (h) h->SetAnchoredPosition({0.0f, h->anchoredPosition().y});
  };
  // One cycle shows both directions: left from 0 to 1 second, fade out and return to the centre,
  // then right from 2.2 to 3.2 seconds and the same again, ending with the fade-in at 4.2.
  Sequence s = Tweens::NewSequence();
  s.Insert(0.0f, UiTweens::AnchorPosXTo(*hand, -200.0f, 1.0f).SetEase(Ease::OutSine));
  s.Insert(0.0f, Tweens::RotateLocal(hand->transform(), {0, 0, -55.0f}, 0.35f).SetEase(Ease::OutSine));
  s.Insert(1.0f, Tweens::RotateLocal(hand->transform(), {0, 0, 10.0f}, 0.3f).SetEase(Ease::OutBack));
  s.Insert(2.2f, UiTweens::AnchorPosXTo(*hand, 200.0f, 1.0f).SetEase(Ease::OutSine));
  s.Insert(2.2f, Tweens::RotateLocal(hand->transform(), {0, 0, 55.0f}, 0.35f).SetEase(Ease::OutSine));
  s.Insert(3.2f, Tweens::RotateLocal(hand->transform(), {0, 0, 10.0f}, 0.3f).SetEase(Ease::OutBack));
  if (image) {
    const Ref<Image> img(image);
    s.Insert(1.0f, UiTweens::FadeTo(*image, 0.0f, 0.3f).OnComplete([home, img] {
      home();
      // This fade starts from a callback and is not part of the sequence, so killing the sequence
      // doesn't stop it. It runs from 1.7 to 2.0 seconds, just before the right swipe begins.
      if (img) UiTweens::FadeTo(*img, 1.0f, 0.3f).SetDelay(0.4f);
    }));
    s.Insert(3.2f, UiTweens::FadeTo(*image, 0.0f, 0.3f).OnComplete(home));
    s.Insert(3.9f, UiTweens::FadeTo(*image, 1.0f, 0.3f));
  }
  s.SetLoops(-1, LoopType::Restart).SetUpdate(true).SetTarget(hand->Id());
}

void UITutorial::InfinityCursor() {
  RectTransform* cursor = infinityCursor.Get();
  if (!cursor) return;
  cursor->sceneObject().SetActive(true);
  // The points below are offsets from this position, scaled by 220: (-1.25, 0.35) lies 275 to the
  // left and 77 up.
  const Vec2 origin = cursor->anchoredPosition();
  // The loop starts and ends where the cursor is.
  const std::array<Vec2, 7> points{Vec2(0, 0),     Vec2(0.35f, 0.35f), Vec2(0, 0.6f), Vec2(-0.9f, 0),
                                   Vec2(-1.25f, 0.35f), Vec2(-0.9f, 0.6f), Vec2(0, 0)};
  auto at = [points](float s) {
    const float segments = static_cast<float>(points.size() - 1);
    const float f = std::clamp(s, 0.0f, 1.0f) * segments;
    // The index is capped so that s = 1 stays in the last segment: f is 6, i becomes 5, and the
    // remainder of 1 gives the final point. For s = 0.5, f is 3 and the cursor is exactly at
    // points[3].
    const int i = std::min(static_cast<int>(f), static_cast<int>(points.size()) - 2);
    // Beyond the ends the first or last point is used again, since the curve needs a neighbour on
    // both sides.
    const auto p = [&](int k) { return points[static_cast<std::size_t>(std::clamp(k, 0, int(points.size()) - 1))]; };
    return CatmullRom(p(i - 1), p(i), p(i + 1), p(i + 2), f - static_cast<float>(i));
  };
  // Measured at 10 samples a segment; the cursor runs 2 units a second.
  float length = 0.0f;
  const int samples = 10 * static_cast<int>(points.size() - 1);
  for (int k = 0; k < samples; ++k)
    length += glm::distance(at(static_cast<float>(k) / samples), at(static_cast<float>(k + 1) / samples));
  // An earlier loop would write the same position on every step, so it is stopped first.
  Tweens::Kill(*cursor);
  const Ref<RectTransform> c(cursor);
  // The getter and the setter share this value, and it has to outlive this call because the tween
  // keeps using both. The duration is the length divided by 2, so a path 6 units long would take 3
  // seconds.
  auto progress = std::make_shared<float>(0.0f);
  Tweens::To([progress] { return *progress; },
             [progress, c, at, origin](float s) {
               *progress = s;
               if (c) c->SetAnchoredPosition(origin + at(s) * kInfinityUnit);
             },
             1.0f, length / 2.0f)
      .From(0.0f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart)
      .SetUpdate(true)
      .SetTarget(cursor->Id());
}

UITutorial& UITutorial::Build(UiBuilder& ui, RectTransform& root) {
  RectTransform& overlay = ui.Stretch(root, "Tutorial");
  auto& tutorial = overlay.sceneObject().AddComponent<UITutorial>();

  // The tap hint: the glove's fingertip sits on the group's centre.
  RectTransform& tap = ui.Element(overlay, "ClickAnimation", {320, 320}, {0.5f, 0.5f}, {0, -120});
  auto& tapGroup = tap.sceneObject().AddComponent<CanvasGroup>();
  tapGroup.SetAlpha(0.0f);
  // The hint lies over the game, and taps must pass through it to what is below.
  tapGroup.SetBlocksRaycasts(false);
  tutorial.clickAnimationGroup = tapGroup;
  Image& ring = ui.Picture(tap, "Waves", RingSprite(), {170, 170}, {0.5f, 0.5f}, {0, 0}, Rgb(0xFFFFFF));
  auto& waves = ring.sceneObject().AddComponent<CanvasGroup>();
  waves.SetAlpha(0.0f);
  waves.SetBlocksRaycasts(false);
  tutorial.clickWaves = waves;
  Image& glove = ui.Picture(tap, "Hand", GloveSprite(), {270, 270}, {0.5f, 0.5f}, {0, 0});
  // The pivot is near the fingertip: the finger's middle is x = 110 of 256, which is 0.43, and its
  // tip is close to the top. The hand therefore scales about the point it taps. The position is
  // set after the pivot so that it holds for the fingertip.
  glove.rectTransform().SetPivot({0.43f, 0.95f});
  glove.rectTransform().SetAnchoredPosition({0, 0});
  tutorial.cursorGuide = glove.rectTransform();

  // The swipe hint, with its caption; hidden until a scene event asks.
  RectTransform& swipe = ui.Element(overlay, "SwipeHint", {900, 520}, {0.5f, 0.5f}, {0, -300});
  // It has to be on the hand's direct parent, where SwipeGroup looks for it.
  auto& swipeGroup = swipe.sceneObject().AddComponent<CanvasGroup>();
  swipeGroup.SetAlpha(0.0f);
  swipeGroup.SetBlocksRaycasts(false);
  tutorial.tutorText = ui.Label(swipe, "Caption", "", 64, {900, 100}, {0.5f, 1}, {0, -40}, Rgb(0xFFFFFF),
                                Text::Effect::Outline);
  // The resting place (0, 18) is the one SwipeOneDirection sets the hand back to; change both
  // together.
  Image& swipeHand = ui.Picture(swipe, "Hand", GloveSprite(), {240, 240}, {0.5f, 0.5f}, {0, 18});
  tutorial.cursorSwipe = swipeHand.rectTransform();
  swipe.sceneObject().SetActive(false);

  Image& infinity = ui.Picture(overlay, "InfinityCursor", GloveSprite(), {200, 200}, {0.5f, 0.5f}, {120, -200});
  infinity.rectTransform().SetPivot({0.43f, 0.95f});
  infinity.rectTransform().SetAnchoredPosition({120, -200});
  // Stays off until InfinityCursor switches it on and takes this position as the start of its
  // path.
  infinity.sceneObject().SetActive(false);
  tutorial.infinityCursor = infinity.rectTransform();
  return tutorial;
}
