/*
 * Paints five round badges, each on its own 256-pixel square canvas, and keeps them for the rest
 * of the program. Every builder follows the same path: Badge lays down the rim and face, the
 * builder draws its picture over them, and the canvas becomes a texture wrapped in a sprite.
 * Shapes are filled back to front, so the order of the Fill calls decides what covers what. The
 * first call to LeagueEmblems::All runs all the builders and later calls return the same list.
 */
#include "ui/league_emblems.h"

#include <cmath>

#include "platform/math/types.h"
#include "platform/ui/sprite.h"
#include "platform/ui/vector_canvas.h"

using namespace platform;

namespace {

constexpr int kSize = 256;

// Unpacks 0xRRGGBB into opaque 0..1 channels: 0xFFD34D gives 255, 211 and 77 over 255, about (1,
// 0.83, 0.30).
Color Hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

// A round badge: dark rim, coloured face with a lighter top, then the glyph.
void Badge(VectorCanvas& c, std::uint32_t low, std::uint32_t high) {
  // With the centre at (128, 128), the rim's radius of 124 leaves 4 pixels free at the canvas
  // edge, and the face's 110 leaves 14 pixels of rim showing.
  const Vec2 centre(kSize * 0.5f);
  VectorPath rim;
  rim.AddCircle(centre, 124);
  c.Fill(rim, Hex(0x141B2E));
  VectorPath face;
  face.AddCircle(centre, 110);
  c.Fill(face, Hex(low), Hex(high));
  VectorPath shine;
  shine.AddEllipse(centre + Vec2(0, 52), {72, 34}, 0.0f);
  c.Fill(shine, {1, 1, 1, 0.18f});
}

std::shared_ptr<const Sprite> Classic() {
  VectorCanvas c(kSize, kSize);
  Badge(c, 0x2E6BD6, 0x59A5FF);
  VectorPath star;
  star.AddStar({128, 124}, 5, 70, 30);
  c.Fill(star, Hex(0xFFD34D), Hex(0xFFF1A8));
  return Sprite::Whole(c.ToTexture(), 1.0f);
}

std::shared_ptr<const Sprite> City() {
  VectorCanvas c(kSize, kSize);
  Badge(c, 0x5B3FC4, 0x9A7BFF);
  // Each row is the left, bottom, right and top of one tower; y grows upwards, so all four stand
  // on y = 60.
  const float towers[][4] = {{60, 60, 96, 150}, {100, 60, 140, 190}, {146, 60, 180, 130}, {184, 60, 204, 110}};
  for (auto& t : towers) {
    VectorPath p;
    p.AddRoundedRect({t[0], t[1]}, {t[2], t[3]}, 4);
    c.Fill(p, Hex(0xE8ECFF));
  }
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 2; ++col) {
      VectorPath w;
      // The windows belong to the tallest tower (x 100 to 140): columns start at 108 and 124, and
      // the top row ends at y = 170, below the roof at 190.
      const float x = 108.0f + col * 16.0f, y = 80.0f + row * 20.0f;
      w.AddRoundedRect({x, y}, {x + 8, y + 10}, 2);
      c.Fill(w, Hex(0xFFC94D));
    }
  }
  return Sprite::Whole(c.ToTexture(), 1.0f);
}

std::shared_ptr<const Sprite> Beach() {
  VectorCanvas c(kSize, kSize);
  Badge(c, 0x0EA5B8, 0x67E8F9);
  VectorPath sun;
  sun.AddCircle({128, 150}, 44);
  c.Fill(sun, Hex(0xFFB020), Hex(0xFFE066));
  for (int i = 0; i < 2; ++i) {
    std::vector<Vec2> wave;
    for (int k = 0; k <= 24; ++k) {
      // Twenty-five points run from x = 48 to 208.8; the second wave lies 26 pixels below the
      // first.
      const float x = 48.0f + k * 6.7f;
      wave.emplace_back(x, 88.0f - i * 26.0f + 7.0f * std::sin(k * 0.8f));
    }
    VectorPath p;
    p.AddStroke(wave, 10);
    c.Fill(p, i == 0 ? Hex(0xFFFFFF) : Hex(0xCFF7FF));
  }
  return Sprite::Whole(c.ToTexture(), 1.0f);
}

std::shared_ptr<const Sprite> Moon() {
  VectorCanvas c(kSize, kSize);
  Badge(c, 0x1E293B, 0x475569);
  VectorPath moon;
  moon.AddCircle({120, 128}, 68);
  // The last argument cuts this circle out of the first one, which leaves a crescent open to the
  // upper right.
  moon.AddCircle({152, 150}, 58, true);
  c.Fill(moon, Hex(0xE2E8F0), Hex(0xFFFFFF));
  const float stars[][3] = {{178, 84, 10}, {190, 178, 7}, {74, 190, 6}};
  for (auto& s : stars) {
    VectorPath p;
    p.AddStar({s[0], s[1]}, 4, s[2], s[2] * 0.35f);
    c.Fill(p, Hex(0xFFF3B0));
  }
  return Sprite::Whole(c.ToTexture(), 1.0f);
}

std::shared_ptr<const Sprite> Volcano() {
  VectorCanvas c(kSize, kSize);
  Badge(c, 0xB91C1C, 0xF97316);
  VectorPath mountain;
  mountain.AddContour({{44, 64}, {212, 64}, {156, 150}, {100, 150}});
  c.Fill(mountain, Hex(0x3B1F1A), Hex(0x6B3A2E));
  VectorPath lava;
  lava.AddContour({{104, 150}, {152, 150}, {140, 128}, {128, 140}, {116, 124}});
  c.Fill(lava, Hex(0xFFB020));
  VectorPath flame;
  flame.AddEllipse({128, 176}, {22, 30}, 0.0f);
  c.Fill(flame, Hex(0xFF6B00), Hex(0xFFE066));
  return Sprite::Whole(c.ToTexture(), 1.0f);
}

}  // namespace

const std::vector<std::shared_ptr<const Sprite>>& LeagueEmblems::All() {
  // The list order is the location order callers index by, so a new emblem has to go in at its
  // location's place.
  static const std::vector<std::shared_ptr<const Sprite>> emblems = {Classic(), City(), Beach(), Moon(), Volcano()};
  return emblems;
}
