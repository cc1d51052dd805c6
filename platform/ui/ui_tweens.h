// UiTweens: tweens of interface values, made with the generic tween system.
//
// Models: each call animates one value of one element towards an end value
// over `seconds` (or, after SetSpeedBased(), at that many units per second)
// and returns the Tween for eases, delays and callbacks. The element is the
// tween's lifetime target: destroying it ends the tween quietly, and
// Tweens::Kill(element) stops its tweens. They count unscaled time (a fade
// lasts its real length under slow motion); SetUpdate(false) changes that.
// Use: UiTweens::FadeTo(group, 0.0f, 0.3f).OnComplete([this] { Hide(); });
//      UiTweens::ValueTo(slider, 0.8f, 0.5f).SetSpeedBased().SetEase(Ease::Linear);
// Does not: add tween kinds of its own; it only wires element accessors in.
#pragma once

#include "platform/math/types.h"
#include "platform/tween/tween.h"

namespace platform {

class Graphic;
class CanvasGroup;
class Image;
class RectTransform;
class Slider;

class UiTweens {
 public:
  /// Colour alpha of an image or text label.
  static Tween FadeTo(Graphic& graphic, float alpha, float seconds);
  static Tween FadeTo(CanvasGroup& group, float alpha, float seconds);
  static Tween ColorTo(Graphic& graphic, const Color& color, float seconds);
  static Tween FillTo(Image& image, float amount, float seconds);
  /// anchoredPosition, reference pixels.
  static Tween AnchorPosTo(RectTransform& rect, const Vec2& position, float seconds);
  static Tween AnchorPosXTo(RectTransform& rect, float x, float seconds);
  static Tween AnchorPosYTo(RectTransform& rect, float y, float seconds);
  /// sizeDelta, reference pixels.
  static Tween SizeTo(RectTransform& rect, const Vec2& size, float seconds);
  static Tween ValueTo(Slider& slider, float value, float seconds);
};

}  // namespace platform
