/*
 * Turns a rect, a colour and an optional sprite into triangles. BuildMesh picks a builder by
 * type_: simple and straight fills emit one rectangle, sliced up to nine, and a partial radial
 * fill a fan around the centre. Without a texture the same paths run with coordinates 0 to 1.
 * MeshInputs lists what the builders read, so the base class can keep the mesh until one of those
 * values changes.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/math/functions.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Texture coordinates of the sprite's corners (the whole texture without one).
void SpriteUv(const Sprite* sprite, Vec2& uvMin, Vec2& uvMax) {
  if (!sprite || !sprite->texture) {
    uvMin = Vec2(0.0f);
    uvMax = Vec2(1.0f);
    return;
  }
  const Vec4 r = sprite->textureRect;
  uvMin = sprite->Uv({r.x, r.y});
  uvMax = sprite->Uv({r.x + r.z, r.y + r.w});
}

// The point where the ray from the centre at `angle` leaves the rect.
Vec2 EdgePoint(const UiRect& r, float angle) {
  const Vec2 d(std::cos(angle), std::sin(angle));
  const Vec2 half = r.size() * 0.5f;
  float t = kInfinity;
  // A direction nearly parallel to a pair of sides cannot leave through them, so that axis is
  // skipped, which also avoids dividing by zero. At angle 0 in a 200 by 100 rect, x alone counts:
  // t is 100 and the point is the middle of the right edge.
  if (std::abs(d.x) > 1e-6f) t = std::min(t, half.x / std::abs(d.x));
  if (std::abs(d.y) > 1e-6f) t = std::min(t, half.y / std::abs(d.y));
  return r.center() + d * t;
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

void Image::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  Field(v, "sprite", sprite_);
  Field(v, "imageType", type_);  // "type" names the component in templates
  Field(v, "fillMethod", fillMethod_);
  Field(v, "fillOrigin", fillOrigin_);
  Field(v, "fillClockwise", fillClockwise_);
  Field(v, "fillAmount", fillAmount_);
  Field(v, "preserveAspect", preserveAspect_);
  Field(v, "fillCenter", fillCenter_);
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  RectTransform& rt = rectTransform();
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite_->size().x);
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite_->size().y);
}

std::shared_ptr<const UiTexture> Image::mainTexture() const {
  return sprite_ ? sprite_->texture : nullptr;
}

bool Image::MeshInputs(MeshKey& key) const {
  const RectTransform& rt = rectTransform();
  // Every field the builders read has to be in the key; one left out would let CachedMesh return
  // old triangles after it changes. DrawColor already contains the tint and group alpha, so a
  // fading group rebuilds the mesh too.
  key.Add(rt.rect());
  key.Add(rt.pivot());
  key.Add(DrawColor());
  key.Add(sprite_.get());
  key.Add(type_);
  key.Add(fillMethod_);
  key.Add(fillOrigin_);
  key.Add(fillClockwise_);
  key.Add(fillAmount_);
  key.Add(preserveAspect_);
  key.Add(fillCenter_);
  return true;
}

void Image::BuildMesh(UiMesh& mesh) const {
  const UiRect r = rectTransform().rect();
  const Color c = DrawColor();
  // The builders divide by the rect's width and height, so an empty or negative rect ends here
  // with no triangles.
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  switch (type_) {
    case Type::Simple: BuildSimple(mesh, r, c); break;
    case Type::Sliced: BuildSliced(mesh, r, c); break;
    case Type::Filled: BuildFilled(mesh, r, c); break;
  }
}

void Image::BuildSimple(UiMesh& mesh, const UiRect& rect, const Color& c) const {
  UiRect r = rect;
  if (preserveAspect_ && sprite_ && sprite_->size().x > 0.0f && sprite_->size().y > 0.0f) {
    const Vec2 pivot = rectTransform().pivot();
    const float aspect = sprite_->size().x / sprite_->size().y;
    // The rect is too wide for the sprite, so the height stays and the spare width is shared out
    // by the pivot. A square sprite in a 200 by 100 rect gets width 100, and pivot 0.5 moves it
    // right by 50.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    }
  }
  Vec2 uvMin, uvMax;
  SpriteUv(sprite_.get(), uvMin, uvMax);
  mesh.AddRect(r.min(), r.max(), uvMin, uvMax, c);
}

void Image::BuildSliced(UiMesh& mesh, const UiRect& r, const Color& c) const {
  // Without a border there is nothing to slice. The fallback also honours preserveAspect, which
  // the nine-slice path does not read.
  if (!sprite_ || !sprite_->texture || sprite_->border == Vec4(0.0f)) {
    BuildSimple(mesh, r, c);
    return;
  }
  // Borders in rect units; shrink both sides alike when they do not fit.
  Vec4 b = sprite_->border / sprite_->pixelsPerUnit;
  // Left and right borders of 30 in a rect 40 wide are scaled by 40 / 60 to 20 each, so they meet
  // without overlapping.
  const float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
  const float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
  b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
  const Vec4 tr = sprite_->textureRect;
  const Vec4 tb = sprite_->border;
  const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
  const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
  // Texture cuts use the border before shrinking, so a squeezed corner still shows its whole part
  // of the sprite.
  const float us[4] = {tr.x, tr.x + tb.x, tr.x + tr.z - tb.z, tr.x + tr.z};
  const float vs[4] = {tr.y, tr.y + tb.y, tr.y + tr.w - tb.w, tr.y + tr.w};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter_) continue;
      // Drops strips with no area, such as a side without a border or a middle squeezed out by the
      // shrinking above.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      mesh.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, sprite_->Uv({us[i], vs[j]}),
                   sprite_->Uv({us[i + 1], vs[j + 1]}), c);
    }
}

void Image::BuildFilled(UiMesh& mesh, const UiRect& r, const Color& c) const {
  if (fillAmount_ <= 0.0f) return;
  Vec2 uvMin, uvMax;
  SpriteUv(sprite_.get(), uvMin, uvMax);
  if (fillMethod_ == FillMethod::Radial360) {
    BuildRadial(mesh, r, uvMin, uvMax, c);
    return;
  }
  const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
  Vec2 lo = r.min(), hi = r.max(), uvLo = uvMin, uvHi = uvMax;
  if (fillOrigin_ == 0) {
    // Position and texture coordinate are cut by the same fraction, so the sprite is uncovered
    // rather than squashed. At 0.25 a rect 200 wide shows its first 50 units and the first quarter
    // of the texture. Any origin other than 0 fills from the far side.
    hi[axis] = lo[axis] + r.size()[axis] * fillAmount_;
    uvHi[axis] = LerpUnclamped(uvMin[axis], uvMax[axis], fillAmount_);
  } else {
    lo[axis] = hi[axis] - r.size()[axis] * fillAmount_;
    uvLo[axis] = LerpUnclamped(uvMax[axis], uvMin[axis], fillAmount_);
  }
  mesh.AddRect(lo, hi, uvLo, uvHi, c);
}

void Image::BuildRadial(UiMesh& mesh, const UiRect& r, const Vec2& uvMin, const Vec2& uvMax,
                        const Color& c) const {
  if (fillAmount_ >= 1.0f) {
    mesh.AddRect(r.min(), r.max(), uvMin, uvMax, c);
    return;
  }
  // Sweep from the origin edge's middle; clockwise on screen is a falling
  // angle (y up). The outline follows the rect, passing through the corners
  // the sweep crosses, so the fan covers exactly the wedge inside the rect.
  const float origins[4] = {-0.25f * kTwoPi, 0.0f, 0.25f * kTwoPi, 0.5f * kTwoPi};
  // SetFillOrigin stores any integer, so the index is clamped before it reaches the table.
  const float start = origins[std::clamp(fillOrigin_, 0, 3)];
  const float dir = fillClockwise_ ? -1.0f : 1.0f;
  const float sweep = fillAmount_ * kTwoPi;
  // Six slots are enough: the start, at most four corners, and the end of the sweep.
  float stops[6];
  int count = 0;
  stops[count++] = 0.0f;
  const Vec2 half = r.size() * 0.5f;
  const float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                                 std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
  for (float corner : cornerAngles) {
    // Measures how far along the sweep a corner lies, wrapped to one turn. For a square filled
    // clockwise from the top, the top right corner is at 45 degrees and the top left at 315. A
    // quarter fill therefore keeps just the top right one.
    const float along = Repeat((corner - start) * dir, kTwoPi);
    if (along > 0.0f && along < sweep) stops[count++] = along;
  }
  stops[count++] = sweep;
  // The corners come in a fixed order that ignores the start and direction, while the fan's
  // outline needs its points in sweep order.
  for (int i = 1; i < count; ++i)  // a handful of values: insertion sort
    for (int j = i; j > 0 && stops[j] < stops[j - 1]; --j) std::swap(stops[j], stops[j - 1]);

  auto uvAt = [&](const Vec2& p) {
    return uvMin + (uvMax - uvMin) * ((p - r.min()) / r.size());
  };
  // AddFan receives just the centre's index, so the outline points are appended straight after the
  // centre, in order, before it is called.
  const std::uint32_t centre = mesh.AddVertex(r.center(), uvAt(r.center()), c);
  for (int i = 0; i < count; ++i) {
    const Vec2 p = EdgePoint(r, start + dir * stops[i]);
    mesh.AddVertex(p, uvAt(p), c);
  }
  mesh.AddFan(centre);
}

}  // namespace platform
