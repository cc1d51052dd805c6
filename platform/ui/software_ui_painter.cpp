/*
 * Rasterises interface draw lists on the CPU into an image of float colours and can write it out
 * as a PNG. BeginFrame sizes and fills the image, so it must run before Draw. Draw blends each
 * triangle over what is already there, so later batches lie on top. Rows are held bottom first
 * until SavePng flips them.
 */
#include "platform/ui/software_ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/ui/sprite.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace platform {
namespace {

Color Sample(const UiTexture* texture, Vec2 uv) {
  if (!texture) return Color(1.0f);
  const int w = texture->width(), h = texture->height();
  const float fx = std::clamp(uv.x * w - 0.5f, 0.0f, w - 1.0f);
  const float fy = std::clamp(uv.y * h - 0.5f, 0.0f, h - 1.0f);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  const float tx = fx - x0, ty = fy - y0;
  const auto& px = texture->pixels();
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
  };
  return glm::mix(glm::mix(at(x0, y0), at(x1, y0), tx), glm::mix(at(x0, y1), at(x1, y1), tx), ty);
}

// Twice the signed area of triangle a, b, c: positive when the corners run counter-clockwise with
// y up.
float Cross(const Vec2& a, const Vec2& b, const Vec2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace

void SoftwareUiPainter::BeginFrame(const IVec2& screenSize) {
  size_ = screenSize;
  pixels_.resize(static_cast<std::size_t>(size_.x) * size_.y);
  for (int y = 0; y < size_.y; ++y) {
    // Taken at row centres: a height of 4 mixes at 0.125, 0.375, 0.625 and 0.875.
    const Color c = glm::mix(bottom_, top_, (y + 0.5f) / size_.y);
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * size_.x, size_.x, c);
  }
}

void SoftwareUiPainter::Draw(const UiDrawList& list) {
  for (const UiDrawBatch& batch : list.batches) {
    const UiTexture* texture = batch.texture.get();
    Vec2 clipLo(0.0f), clipHi(size_);
    if (batch.clipped) {
      clipLo = glm::max(clipLo, batch.clip.min());
      clipHi = glm::min(clipHi, batch.clip.max());
    }
    for (std::uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
      const UiVertex& a = list.vertices[list.indices[i]];
      const UiVertex& b = list.vertices[list.indices[i + 1]];
      const UiVertex& c = list.vertices[list.indices[i + 2]];
      const float area = Cross(a.position, b.position, c.position);
      // Triangles with almost no area cover nothing and would upset the divisions by area below.
      if (std::abs(area) < 1e-8f) continue;
      const Vec2 lo = glm::max(glm::min(glm::min(a.position, b.position), c.position), clipLo);
      const Vec2 hi = glm::min(glm::max(glm::max(a.position, b.position), c.position), clipHi);
      const int x0 = static_cast<int>(std::floor(lo.x)), x1 = static_cast<int>(std::ceil(hi.x));
      const int y0 = static_cast<int>(std::floor(lo.y)), y1 = static_cast<int>(std::ceil(hi.y));
      for (int y = std::max(0, y0); y < std::min(size_.y, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(size_.x, x1); ++x) {
          // Nudged off the pixel centre so a centre on an edge two triangles
          // share is painted by exactly one of them.
          const Vec2 p(x + 0.5f + 1.3e-4f, y + 0.5f + 2.9e-4f);
          // Still needed after the bounding box was clipped, because floor and ceil widen it to
          // whole pixels.
          if (p.x < clipLo.x || p.x >= clipHi.x || p.y < clipLo.y || p.y >= clipHi.y) continue;
          // Each weight is the share of the area opposite its corner. Dividing by the signed area
          // makes inside weights positive for either winding. For (0,0), (4,0), (0,4) and p (1,1),
          // the area is 16 and the weights are 0.5, 0.25 and 0.25.
          const float wa = Cross(b.position, c.position, p) / area;
          const float wb = Cross(c.position, a.position, p) / area;
          const float wc = 1.0f - wa - wb;
          if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
          const Vec2 uv = a.uv * wa + b.uv * wb + c.uv * wc;
          const Color src = (a.color * wa + b.color * wb + c.color * wc) * Sample(texture, uv);
          Color& dst = pixels_[static_cast<std::size_t>(y) * size_.x + x];
          const float outA = src.a + dst.a * (1.0f - src.a);
          if (outA <= 0.0f) continue;
          // The sum is weighted by alpha, so dividing by outA returns it to straight alpha; the
          // check above keeps outA from being zero. Half-transparent white over opaque black gives
          // 0.5 grey with alpha 1.
          const Vec3 rgb = (Vec3(src) * src.a + Vec3(dst) * dst.a * (1.0f - src.a)) / outA;
          dst = Color(rgb, outA);
        }
    }
  }
}

// x and y must lie inside size().
Color SoftwareUiPainter::PixelAt(int x, int y) const {
  return pixels_[static_cast<std::size_t>(y) * size_.x + x];
}

bool SoftwareUiPainter::SavePng(const std::string& path) const {
  std::vector<std::uint8_t> rgba(pixels_.size() * 4);
  for (int y = 0; y < size_.y; ++y)
    for (int x = 0; x < size_.x; ++x) {
      // PNG rows start at the top, so output row 0 reads the last image row.
      const Color& c = pixels_[static_cast<std::size_t>(size_.y - 1 - y) * size_.x + x];
      // Channels are clamped, then rounded to the nearest byte: 0.5 becomes 128.
      for (int k = 0; k < 4; ++k)
        rgba[(static_cast<std::size_t>(y) * size_.x + x) * 4 + k] =
            static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
    }
  if (!stbi_write_png(path.c_str(), size_.x, size_.y, 4, rgba.data(), size_.x * 4)) {
    log::Error("Cannot write {}", path);
    return false;
  }
  return true;
}

}  // namespace platform
