// UiSprites: the interface's panels, buttons and icons, drawn from vector
// recipes when first asked for.
//
// Models: white rounded rectangles with nine-slice borders (tint them with
// the Image colour; panels and buttons), rounded frames (outline only),
// circles (dots, radial fills), a soft drop shadow, and a set of icons:
// coin, ruby, key, lock and star in their own colours, and white glyph icons
// (gear, sound, music, vibration, play, shop bag, close, check, arrows,
// knife, ...)
// meant to be tinted. Each is rasterised by VectorCanvas at the requested
// density and cached, so asking again is cheap. Sprites are sharp up to
// `pixelsPerUnit` screen pixels per reference pixel (2 covers windows up to
// twice the 1080 x 1920 reference).
// Use: img.SetSprite(UiSprites::RoundedRect(36)); img.SetType(Image::Type::Sliced);
//      icon.SetSprite(UiSprites::Icon(UiIcon::Coin)); icon.SetPreserveAspect(true);
//      UiSprites::Find("icon/coin")   // by name, for data files
// Does not: load image files, or change a cached sprite (ask for a new size).
#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/sprite.h"

namespace platform {

enum class UiIcon {
  Coin, Ruby, Key, Lock, Star, Gear, Sound, SoundOff, Music, Vibration,
  Play, ShopBag, Close, Check, ArrowLeft, ArrowRight, Trophy, Gift, Knife,
  Count
};

class UiSprites {
 public:
  /// A white rounded rectangle, corners `radius` reference pixels, nine-slice.
  static std::shared_ptr<const Sprite> RoundedRect(float radius, float pixelsPerUnit = 2.0f);
  /// Only the outline of a rounded rectangle, `thickness` reference pixels.
  static std::shared_ptr<const Sprite> RoundedFrame(float radius, float thickness,
                                                    float pixelsPerUnit = 2.0f);
  /// A soft shadow for a rounded rectangle: nine-slice, blur `softness` px.
  static std::shared_ptr<const Sprite> SoftShadow(float radius, float softness,
                                                  float pixelsPerUnit = 2.0f);
  /// A white disc, `pixels` across.
  static std::shared_ptr<const Sprite> Circle(int pixels = 256);
  /// An icon `pixels` across (reference size pixels / 2).
  static std::shared_ptr<const Sprite> Icon(UiIcon icon, int pixels = 256);
  /// "rounded/<radius>", "frame/<radius>/<thickness>", "circle", "icon/<name>"
  /// (names in lower case: coin, ruby, shop_bag, ...); nullptr when unknown.
  static std::shared_ptr<const Sprite> Find(std::string_view name);
  static std::string_view IconName(UiIcon icon);
};

}  // namespace platform
