/*
 * Draws interface sprites from shape recipes on first request and hands back the cached copy
 * afterwards. A request finds its cache slot by its parameters; if the slot is empty it fills
 * paths layer by layer onto a VectorCanvas, turns that into a texture and stores the sprite in the
 * slot. Icon recipes work in a unit square with y up, which Painter scales to pixels, while
 * rounded shapes, shadows and discs are laid out in pixels directly. Lookup by name forwards to
 * the same builders and so shares their cache.
 */
#include "platform/ui/ui_sprites.h"

#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

#include "platform/ui/vector_canvas.h"

namespace platform {
namespace {

// Alpha is not part of the packed number. 0xFFB81C splits into 255, 184 and 28, giving about 1.0,
// 0.72 and 0.11.
Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// Unit square (y up) → texture pixels, optionally turned about the centre.
Mat3 UnitToPixels(float pixels, float degrees = 0.0f, float shrink = 1.0f) {
  const float a = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(a) * pixels * shrink, s = std::sin(a) * pixels * shrink;
  // The translation keeps (0.5, 0.5) at the texture centre whatever the turn or shrink. With 256
  // pixels and no turn, c is 256 and s is 0, so the offset is 128 - 128 = 0 and unit (0.25, 0.5)
  // lands on (64, 128).
  const float half = pixels * 0.5f;
  // Column-major: p' = R·S·(p − 0.5) + half.
  return Mat3(c, s, 0.0f, -s, c, 0.0f, half - 0.5f * (c - s), half - 0.5f * (s + c), 1.0f);
}

struct Painter {
  VectorCanvas canvas;
  Mat3 transform;
  explicit Painter(int pixels, float degrees = 0.0f, float shrink = 1.0f)
      : canvas(pixels, pixels), transform(UnitToPixels(static_cast<float>(pixels), degrees, shrink)) {}
  // Icon paths start here. The transform has to be set before any shape is added, since AddContour
  // maps points as they arrive.
  VectorPath Path() const {
    VectorPath p;
    p.SetTransform(transform);
    return p;
  }
  void Fill(const VectorPath& p, const Color& c) { canvas.Fill(p, c); }
  // Rows of the whole canvas choose the blend, so a smaller shape shows only part of the range:
  // the coin's face, from 0.13 to 0.87, never reaches either end colour.
  void Fill(const VectorPath& p, const Color& bottom, const Color& top) {
    // The gradient runs over the icon's own height.
    canvas.Fill(p, bottom, top);
  }
};

using Points = std::vector<Vec2>;

void DrawCoin(Painter& p) {
  VectorPath outer = p.Path();
  outer.AddCircle({0.5f, 0.5f}, 0.46f);
  p.Fill(outer, Hex(0xD27C00), Hex(0xF7B21E));
  VectorPath face = p.Path();
  face.AddCircle({0.5f, 0.5f}, 0.37f);
  p.Fill(face, Hex(0xFFB81C), Hex(0xFFE27A));
  VectorPath star = p.Path();
  star.AddStar({0.5f, 0.49f}, 5, 0.21f, 0.095f);
  p.Fill(star, Hex(0xE08A00));
  VectorPath shine = p.Path();
  shine.AddEllipse({0.37f, 0.69f}, {0.11f, 0.05f}, 35.0f);
  p.Fill(shine, Hex(0xFFFFFF, 0.55f));
}

void DrawRuby(Painter& p) {
  VectorPath gem = p.Path();
  gem.AddContour({{0.22f, 0.84f}, {0.78f, 0.84f}, {0.96f, 0.6f}, {0.5f, 0.06f}, {0.04f, 0.6f}});
  p.Fill(gem, Hex(0xB3002A), Hex(0xFF3B5C));
  VectorPath table = p.Path();
  table.AddContour({{0.31f, 0.84f}, {0.69f, 0.84f}, {0.78f, 0.6f}, {0.22f, 0.6f}});
  p.Fill(table, Hex(0xFF8A9E));
  VectorPath left = p.Path();
  left.AddContour({{0.04f, 0.6f}, {0.22f, 0.6f}, {0.5f, 0.06f}});
  p.Fill(left, Hex(0x80001C, 0.45f));
  VectorPath right = p.Path();
  right.AddContour({{0.78f, 0.6f}, {0.96f, 0.6f}, {0.5f, 0.06f}});
  p.Fill(right, Hex(0xFFFFFF, 0.18f));
  VectorPath shine = p.Path();
  shine.AddStroke({{0.36f, 0.76f}, {0.5f, 0.76f}}, 0.04f);
  p.Fill(shine, Hex(0xFFFFFF, 0.8f));
}

void DrawKey(Painter& p) {
  VectorPath key = p.Path();
  key.AddCircle({0.28f, 0.5f}, 0.2f);
  key.AddContour({{0.44f, 0.45f}, {0.94f, 0.45f}, {0.94f, 0.55f}, {0.44f, 0.55f}});
  key.AddContour({{0.72f, 0.28f}, {0.8f, 0.28f}, {0.8f, 0.46f}, {0.72f, 0.46f}});
  key.AddContour({{0.85f, 0.32f}, {0.93f, 0.32f}, {0.93f, 0.46f}, {0.85f, 0.46f}});
  // A hole takes away one layer of coverage, so it opens only where a single contour lies. This
  // one reaches x 0.365, clear of the shaft that starts at 0.44; where two contours overlap, the
  // area would stay filled.
  key.AddCircle({0.28f, 0.5f}, 0.085f, true);
  p.Fill(key, Hex(0xE09A12), Hex(0xFFD54D));
}

void DrawLock(Painter& p) {
  VectorPath shackle = p.Path();
  // The band runs from 0.17 to 0.26 around x 0.5, so its feet span 0.24 to 0.33 and 0.67 to 0.76,
  // exactly the widths of the two legs below.
  shackle.AddArc({0.5f, 0.56f}, 0.17f, 0.09f, 0.0f, 180.0f);
  shackle.AddContour({{0.24f, 0.45f}, {0.33f, 0.45f}, {0.33f, 0.56f}, {0.24f, 0.56f}});
  shackle.AddContour({{0.67f, 0.45f}, {0.76f, 0.45f}, {0.76f, 0.56f}, {0.67f, 0.56f}});
  p.Fill(shackle, Hex(0x8C96A0), Hex(0xD5DBE0));
  VectorPath body = p.Path();
  body.AddRoundedRect({0.14f, 0.05f}, {0.86f, 0.56f}, 0.1f);
  p.Fill(body, Hex(0xE09A12), Hex(0xFFD54D));
  VectorPath hole = p.Path();
  hole.AddCircle({0.5f, 0.34f}, 0.07f);
  hole.AddContour({{0.46f, 0.14f}, {0.54f, 0.14f}, {0.53f, 0.32f}, {0.47f, 0.32f}});
  p.Fill(hole, Hex(0x6B4200, 0.9f));
}

void DrawStar(Painter& p) {
  VectorPath star = p.Path();
  star.AddStar({0.5f, 0.47f}, 5, 0.48f, 0.21f);
  p.Fill(star, Hex(0xFF9F00), Hex(0xFFE066));
  VectorPath inner = p.Path();
  inner.AddStar({0.5f, 0.5f}, 5, 0.26f, 0.115f);
  p.Fill(inner, Hex(0xFFF3B0, 0.55f));
}

void DrawGear(Painter& p) {
  VectorPath gear = p.Path();
  Points pts;
  const float kRad = std::numbers::pi_v<float> / 180.0f;
  auto at = [&](float r, float deg) {
    return Vec2(0.5f + r * std::cos(deg * kRad), 0.5f + r * std::sin(deg * kRad));
  };
  // Each tooth adds five points: the middle of the valley before it, its foot, two tip corners and
  // its other foot. Tooth 0 runs from -22.5 to 13 degrees and tooth 1 picks up at 22.5, so eight
  // teeth close the circle with 40 points.
  for (int i = 0; i < 8; ++i) {
    const float base = i * 45.0f;
    pts.push_back(at(0.35f, base - 22.5f));
    pts.push_back(at(0.35f, base - 13.0f));
    pts.push_back(at(0.47f, base - 8.0f));
    pts.push_back(at(0.47f, base + 8.0f));
    pts.push_back(at(0.35f, base + 13.0f));
  }
  gear.AddContour(pts);
  gear.AddCircle({0.5f, 0.5f}, 0.15f, true);
  p.Fill(gear, Hex(0xFFFFFF));
}

void AddSpeaker(VectorPath& path) {
  path.AddContour({{0.08f, 0.36f}, {0.27f, 0.36f}, {0.5f, 0.15f}, {0.5f, 0.85f}, {0.27f, 0.64f}, {0.08f, 0.64f}});
}

void DrawSound(Painter& p) {
  VectorPath s = p.Path();
  AddSpeaker(s);
  s.AddArc({0.5f, 0.5f}, 0.13f, 0.075f, -45.0f, 45.0f);
  s.AddArc({0.5f, 0.5f}, 0.28f, 0.075f, -50.0f, 50.0f);
  p.Fill(s, Hex(0xFFFFFF));
}

void DrawSoundOff(Painter& p) {
  VectorPath s = p.Path();
  AddSpeaker(s);
  s.AddStroke({{0.62f, 0.38f}, {0.86f, 0.62f}}, 0.08f);
  s.AddStroke({{0.62f, 0.62f}, {0.86f, 0.38f}}, 0.08f);
  p.Fill(s, Hex(0xFFFFFF));
}

void DrawMusic(Painter& p) {
  VectorPath m = p.Path();
  m.AddEllipse({0.29f, 0.23f}, {0.13f, 0.09f}, 20.0f);
  m.AddEllipse({0.73f, 0.31f}, {0.13f, 0.09f}, 20.0f);
  m.AddContour({{0.37f, 0.24f}, {0.43f, 0.24f}, {0.43f, 0.82f}, {0.37f, 0.82f}});
  m.AddContour({{0.81f, 0.32f}, {0.87f, 0.32f}, {0.87f, 0.9f}, {0.81f, 0.9f}});
  // The slanted beam overlaps both stems. Summed coverage is capped at 1, so shapes that overlap
  // within one path still fill evenly.
  m.AddContour({{0.37f, 0.72f}, {0.87f, 0.8f}, {0.87f, 0.93f}, {0.37f, 0.85f}});
  p.Fill(m, Hex(0xFFFFFF));
}

void DrawVibration(Painter& p) {
  VectorPath v = p.Path();
  v.AddRoundedRect({0.3f, 0.1f}, {0.7f, 0.9f}, 0.08f);
  v.AddRoundedRect({0.36f, 0.2f}, {0.64f, 0.8f}, 0.03f, true);
  v.AddStroke({{0.2f, 0.3f}, {0.12f, 0.4f}, {0.2f, 0.5f}, {0.12f, 0.6f}, {0.2f, 0.7f}}, 0.05f);
  v.AddStroke({{0.8f, 0.3f}, {0.88f, 0.4f}, {0.8f, 0.5f}, {0.88f, 0.6f}, {0.8f, 0.7f}}, 0.05f);
  p.Fill(v, Hex(0xFFFFFF));
}

void DrawPlay(Painter& p) {
  VectorPath t = p.Path();
  const Points tri = {{0.3f, 0.2f}, {0.82f, 0.5f}, {0.3f, 0.8f}};
  t.AddContour(tri);
  // Stroking the triangle's own outline widens it by 0.06 on each side and rounds its corners.
  t.AddStroke(tri, 0.12f, true);
  p.Fill(t, Hex(0xFFFFFF));
}

void DrawShopBag(Painter& p) {
  VectorPath b = p.Path();
  const Points body = {{0.17f, 0.1f}, {0.83f, 0.1f}, {0.78f, 0.64f}, {0.22f, 0.64f}};
  b.AddContour(body);
  b.AddStroke(body, 0.06f, true);
  b.AddArc({0.5f, 0.64f}, 0.13f, 0.065f, 0.0f, 180.0f);
  b.AddCircle({0.36f, 0.52f}, 0.035f, true);
  b.AddCircle({0.64f, 0.52f}, 0.035f, true);
  p.Fill(b, Hex(0xFFFFFF));
}

void DrawStroke(Painter& p, const Points& pts, float width) {
  VectorPath s = p.Path();
  s.AddStroke(pts, width);
  p.Fill(s, Hex(0xFFFFFF));
}

void DrawClose(Painter& p) {
  VectorPath s = p.Path();
  s.AddStroke({{0.24f, 0.24f}, {0.76f, 0.76f}}, 0.14f);
  s.AddStroke({{0.24f, 0.76f}, {0.76f, 0.24f}}, 0.14f);
  p.Fill(s, Hex(0xFFFFFF));
}

void DrawTrophy(Painter& p) {
  VectorPath cup = p.Path();
  cup.AddRoundedRect({0.27f, 0.52f}, {0.73f, 0.88f}, 0.04f);
  cup.AddEllipse({0.5f, 0.54f}, {0.23f, 0.17f}, 0.0f);
  cup.AddArc({0.27f, 0.7f}, 0.08f, 0.055f, 90.0f, 270.0f);
  cup.AddArc({0.73f, 0.7f}, 0.08f, 0.055f, -90.0f, 90.0f);
  cup.AddContour({{0.45f, 0.22f}, {0.55f, 0.22f}, {0.55f, 0.42f}, {0.45f, 0.42f}});
  cup.AddRoundedRect({0.3f, 0.08f}, {0.7f, 0.22f}, 0.03f);
  p.Fill(cup, Hex(0xE09A12), Hex(0xFFD54D));
  VectorPath star = p.Path();
  star.AddStar({0.5f, 0.68f}, 5, 0.1f, 0.045f);
  p.Fill(star, Hex(0xFFF3B0, 0.8f));
}

void DrawGift(Painter& p) {
  VectorPath box = p.Path();
  box.AddRoundedRect({0.14f, 0.07f}, {0.86f, 0.55f}, 0.04f);
  p.Fill(box, Hex(0xC7183D), Hex(0xF0395E));
  VectorPath lid = p.Path();
  lid.AddRoundedRect({0.09f, 0.52f}, {0.91f, 0.68f}, 0.03f);
  p.Fill(lid, Hex(0xFF5A7A));
  // The ribbon is filled last so that it crosses over both box and lid.
  VectorPath ribbon = p.Path();
  ribbon.AddContour({{0.45f, 0.07f}, {0.55f, 0.07f}, {0.55f, 0.68f}, {0.45f, 0.68f}});
  ribbon.AddEllipse({0.38f, 0.76f}, {0.13f, 0.07f}, 30.0f);
  ribbon.AddEllipse({0.62f, 0.76f}, {0.13f, 0.07f}, -30.0f);
  p.Fill(ribbon, Hex(0xFFC83D));
}

void DrawKnife(Painter& p) {
  VectorPath k = p.Path();
  k.AddContour({{0.4f, 0.43f}, {0.63f, 0.43f}, {0.61f, 0.7f}, {0.44f, 0.94f}, {0.4f, 0.94f}});
  k.AddRoundedRect({0.3f, 0.36f}, {0.7f, 0.43f}, 0.03f);
  k.AddRoundedRect({0.43f, 0.06f}, {0.59f, 0.36f}, 0.06f);
  p.Fill(k, Hex(0xFFFFFF));
}

std::shared_ptr<const Sprite> Rasterise(Painter& p, float pixelsPerUnit, Vec4 border = Vec4(0.0f)) {
  return Sprite::Whole(p.canvas.ToTexture(), pixelsPerUnit, border);
}

template <typename Key>
std::shared_ptr<const Sprite>& Cached(const Key& key) {
  // Each key type has its own map, shared by the functions using that type, so their keys must not
  // clash. A new key yields an empty slot for the caller to fill; later insertions do not move map
  // entries, so the returned reference stays good.
  static std::map<Key, std::shared_ptr<const Sprite>> cache;
  return cache[key];
}

// Indexed by UiIcon value, so the order has to match the enum. The assertion below compares only
// the counts and would not notice two names swapped.
constexpr std::string_view kIconNames[] = {
    "coin", "ruby", "key", "lock", "star", "gear", "sound", "sound_off", "music", "vibration",
    "play", "shop_bag", "close", "check", "arrow_left", "arrow_right", "trophy", "gift", "knife"};
static_assert(std::size(kIconNames) == static_cast<std::size_t>(UiIcon::Count));

// Rounded-rectangle sprites share one shape: an outer rounded rect, and, for
// frames, a hole inset by `thickness` (texture pixels).
std::shared_ptr<const Sprite> RoundedSprite(float radius, float thickness, float ppu) {
  auto& sprite = Cached(std::tuple(radius, thickness, ppu));
  if (sprite) return sprite;
  // With radius 36 at 2 pixels per unit, r is 72, the texture 148 wide and each border 74. The two
  // borders meet in the middle, which leaves 2 pixels of straight edge beyond each corner.
  const float r = std::ceil(std::max(1.0f, radius * ppu));
  const int size = static_cast<int>(2.0f * r + 4.0f);
  VectorCanvas canvas(size, size);
  VectorPath path;
  path.AddRoundedRect({0.0f, 0.0f}, {static_cast<float>(size), static_cast<float>(size)}, r);
  if (thickness > 0.0f) {
    const float t = thickness * ppu;
    // The hole's corner radius shrinks by the same t as its inset, keeping the outline equally
    // thick round the corners. Thickness 4 at density 2 gives t = 8, so a corner of 72 becomes 64.
    path.AddRoundedRect(Vec2(t), Vec2(size - t), std::max(0.0f, r - t), true);
  }
  canvas.Fill(path, Color(1.0f));
  return sprite = Sprite::Whole(canvas.ToTexture(), ppu, Vec4(r + 2.0f));
}

}  // namespace

std::string_view UiSprites::IconName(UiIcon icon) { return kIconNames[static_cast<int>(icon)]; }

std::shared_ptr<const Sprite> UiSprites::RoundedRect(float radius, float pixelsPerUnit) {
  return RoundedSprite(radius, 0.0f, pixelsPerUnit);
}

// A thickness of 0 means solid to RoundedSprite, so the floor of 0.01 makes sure a hole is cut.
std::shared_ptr<const Sprite> UiSprites::RoundedFrame(float radius, float thickness, float pixelsPerUnit) {
  return RoundedSprite(radius, std::max(0.01f, thickness), pixelsPerUnit);
}

std::shared_ptr<const Sprite> UiSprites::SoftShadow(float radius, float softness, float pixelsPerUnit) {
  // A positive softness becomes a negative second part, which keeps shadows apart from rounded
  // shapes in the map they share, where that part is 0 or more.
  auto& sprite = Cached(std::tuple(radius, -softness, pixelsPerUnit));
  if (sprite) return sprite;
  const float r = std::ceil(radius * pixelsPerUnit);
  const int steps = std::max(1, static_cast<int>(std::ceil(softness * pixelsPerUnit)));
  const int size = static_cast<int>(2.0f * (r + steps) + 4.0f);
  VectorCanvas canvas(size, size);
  // Nested rounded rects, each adding a little darkness towards the middle.
  const float alpha = 1.0f - std::pow(0.03f, 1.0f / steps);
  // Each layer lets 1 - alpha through, so together they let 0.03 through and the middle ends 97%
  // opaque. Radius 36, softness 12 and density 2 give 24 layers on a 196 pixel canvas, each with
  // alpha of about 0.136.
  for (int i = 0; i < steps; ++i) {
    VectorPath path;
    const float inset = static_cast<float>(i);
    // Inset and radius change together, so the corners of all layers share a centre.
    path.AddRoundedRect(Vec2(inset), Vec2(size - inset), r + steps - inset);
    canvas.Fill(path, {0.0f, 0.0f, 0.0f, alpha});
  }
  return sprite = Sprite::Whole(canvas.ToTexture(), pixelsPerUnit, Vec4(r + steps + 2.0f));
}

std::shared_ptr<const Sprite> UiSprites::Circle(int pixels) {
  // No icon has the value -1, so discs and icons can share the map of integer pairs.
  auto& sprite = Cached(std::tuple(-1, pixels));
  if (sprite) return sprite;
  Painter p(pixels);
  // A plain path rather than p.Path(), because these coordinates are already pixels. For 256
  // pixels the disc has radius 127 and keeps a 1 pixel margin.
  VectorPath disc;
  disc.AddCircle(Vec2(pixels * 0.5f), pixels * 0.5f - 1.0f);
  p.Fill(disc, Color(1.0f));
  return sprite = Rasterise(p, 2.0f);
}

std::shared_ptr<const Sprite> UiSprites::Icon(UiIcon icon, int pixels) {
  auto& sprite = Cached(std::tuple(static_cast<int>(icon), pixels));
  if (sprite) return sprite;
  // The key recipe lies flat; it is turned 45 degrees clockwise and drawn at 92% size, so its
  // shaft points to the lower right.
  Painter p(pixels, icon == UiIcon::Key ? -45.0f : 0.0f, icon == UiIcon::Key ? 0.92f : 1.0f);
  switch (icon) {
    case UiIcon::Coin: DrawCoin(p); break;
    case UiIcon::Ruby: DrawRuby(p); break;
    case UiIcon::Key: DrawKey(p); break;
    case UiIcon::Lock: DrawLock(p); break;
    case UiIcon::Star: DrawStar(p); break;
    case UiIcon::Gear: DrawGear(p); break;
    case UiIcon::Sound: DrawSound(p); break;
    case UiIcon::SoundOff: DrawSoundOff(p); break;
    case UiIcon::Music: DrawMusic(p); break;
    case UiIcon::Vibration: DrawVibration(p); break;
    case UiIcon::Play: DrawPlay(p); break;
    case UiIcon::ShopBag: DrawShopBag(p); break;
    case UiIcon::Close: DrawClose(p); break;
    case UiIcon::Check: DrawStroke(p, {{0.18f, 0.52f}, {0.42f, 0.28f}, {0.84f, 0.72f}}, 0.14f); break;
    case UiIcon::ArrowLeft: DrawStroke(p, {{0.62f, 0.18f}, {0.3f, 0.5f}, {0.62f, 0.82f}}, 0.14f); break;
    case UiIcon::ArrowRight: DrawStroke(p, {{0.38f, 0.18f}, {0.7f, 0.5f}, {0.38f, 0.82f}}, 0.14f); break;
    case UiIcon::Trophy: DrawTrophy(p); break;
    case UiIcon::Gift: DrawGift(p); break;
    case UiIcon::Knife: DrawKnife(p); break;
    case UiIcon::Count: break;
  }
  return sprite = Rasterise(p, 2.0f);
}

std::shared_ptr<const Sprite> UiSprites::Find(std::string_view name) {
  // The number has to use up the whole text, so "36px" and an empty string both fail.
  auto number = [](std::string_view text, float& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
  };
  if (name == "circle") return Circle();
  if (name.starts_with("icon/")) {
    for (int i = 0; i < static_cast<int>(UiIcon::Count); ++i)
      if (kIconNames[i] == name.substr(5)) return Icon(static_cast<UiIcon>(i));
    return nullptr;
  }
  float radius = 0.0f, thickness = 0.0f;
  if (name.starts_with("rounded/") && number(name.substr(8), radius)) return RoundedRect(radius);
  if (name.starts_with("frame/")) {
    // "frame/36/4" leaves "36/4", which splits at the slash into radius 36 and thickness 4.
    const std::string_view rest = name.substr(6);
    const auto slash = rest.find('/');
    if (slash != std::string_view::npos && number(rest.substr(0, slash), radius) &&
        number(rest.substr(slash + 1), thickness))
      return RoundedFrame(radius, thickness);
  }
  return nullptr;
}

}  // namespace platform
