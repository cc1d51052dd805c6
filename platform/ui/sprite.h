// UiTexture and Sprite: the images interface elements draw.
//
// Models: a UiTexture is an RGBA8 image kept on the CPU (rows bottom first,
// straight alpha); a painter uploads it and re-uploads when `version` moves
// on. A Sprite is a rectangle of a texture with nine-slice borders and a
// density: pixelsPerUnit texture pixels per reference pixel, so a sprite drawn
// at 2 px per unit stays sharp on windows up to twice the reference size.
// Use: sprites come from UiSprites (vector recipes) or from code filling a
//      UiTexture; share them with std::shared_ptr.
// Does not: load image files (the sprite asset kind, ui_components.h, reads
// PNG pictures by resource path into a UiTexture), or
// pack several sprites into one texture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/types.h"

namespace platform {

class UiTexture {
 public:
  UiTexture(int width, int height) : width_(width), height_(height), pixels_(width * height * 4, 0) {}

  int width() const { return width_; }
  int height() const { return height_; }
  /// RGBA8, row 0 at the bottom.
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// Moves on when the pixels change (MarkChanged), so painters re-upload.
  std::uint32_t version() const { return version_; }
  void MarkChanged() { ++version_; }

  /// Painters keep their GPU object id here (0: none yet).
  mutable std::uint32_t gpuHandle = 0;
  mutable std::uint32_t gpuVersion = 0;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint32_t version_ = 1;
};

struct Sprite {
  std::shared_ptr<const UiTexture> texture;
  /// Texture pixels used: x, y (bottom left), width, height.
  Vec4 textureRect{0.0f};
  /// Nine-slice borders in texture pixels: left, bottom, right, top.
  Vec4 border{0.0f};
  /// Texture pixels per reference pixel.
  float pixelsPerUnit = 1.0f;

  /// Width and height in reference pixels.
  Vec2 size() const { return Vec2(textureRect.z, textureRect.w) / pixelsPerUnit; }
  /// Texture coordinate of a texture pixel position.
  Vec2 Uv(const Vec2& texel) const {
    return {texel.x / texture->width(), texel.y / texture->height()};
  }
  /// A sprite covering all of `texture`.
  static std::shared_ptr<Sprite> Whole(std::shared_ptr<const UiTexture> texture,
                                       float pixelsPerUnit = 1.0f, Vec4 border = Vec4(0.0f));
};

inline std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<const UiTexture> texture,
                                             float pixelsPerUnit, Vec4 border) {
  auto sprite = std::make_shared<Sprite>();
  sprite->textureRect = {0.0f, 0.0f, static_cast<float>(texture->width()),
                         static_cast<float>(texture->height())};
  sprite->texture = std::move(texture);
  sprite->border = border;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

}  // namespace platform
