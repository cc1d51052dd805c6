// VectorCanvas: a small anti-aliased rasteriser for the interface's sprites.
//
// Models: an RGBA image (row 0 at the bottom, y up) that filled shapes are
// composited onto, each with exact per-pixel area coverage (the signed area
// each edge sweeps in a cell, summed along the row), so edges are smooth at
// any size. A VectorPath is a set of closed contours; AddContour orients
// each one (counter-clockwise filled, clockwise for a hole), so overlapping
// filled parts merge and holes cut out. Curves are flattened into chords of
// about two pixels. Fill composites with a flat colour or a vertical
// gradient (straight alpha, "over").
// Use:
//   VectorCanvas c(256, 256);
//   VectorPath p; p.AddCircle({128, 128}, 100); p.AddCircle({128, 128}, 60, /*hole*/ true);
//   c.Fill(p, {1, 0.8f, 0.2f, 1});
//   auto texture = c.ToTexture();
// Does not: stroke with joins and caps of its own (AddStroke builds round-
// jointed strokes from quads and discs), or do even-odd filling.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/types.h"
#include "platform/ui/sprite.h"

namespace platform {

class VectorPath {
 public:
  using Contour = std::vector<Vec2>;

  /// Points are mapped by this 3x3 affine transform as they are added.
  void SetTransform(const Mat3& m) { transform_ = m; }
  void ResetTransform() { transform_ = Mat3(1.0f); }

  void AddContour(Contour points, bool hole = false);
  void AddCircle(const Vec2& centre, float radius, bool hole = false);
  void AddEllipse(const Vec2& centre, const Vec2& radii, float degrees, bool hole = false);
  void AddRoundedRect(const Vec2& min, const Vec2& max, float radius, bool hole = false);
  /// A ring sector: radii r..r+width, from degree a0 to a1 (counter-clockwise).
  void AddArc(const Vec2& centre, float radius, float width, float a0, float a1);
  /// A polyline `width` thick with round joints and ends.
  void AddStroke(const std::vector<Vec2>& points, float width, bool closed = false);
  /// A regular star with `points` tips.
  void AddStar(const Vec2& centre, int points, float outer, float inner, float degrees = 90.0f);

  const std::vector<Contour>& contours() const { return contours_; }

 private:
  Vec2 Map(const Vec2& p) const;
  std::vector<Contour> contours_;
  Mat3 transform_{1.0f};
};

class VectorCanvas {
 public:
  VectorCanvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  void Fill(const VectorPath& path, const Color& color);
  /// A vertical gradient from `bottom` (y = 0) to `top` (y = height).
  void Fill(const VectorPath& path, const Color& bottom, const Color& top);
  /// The result as a texture (8-bit, straight alpha).
  std::shared_ptr<UiTexture> ToTexture() const;
  /// Alpha of one pixel, 0..1 (tests).
  float AlphaAt(int x, int y) const { return pixels_[(y * width_ + x) * 4 + 3]; }

 private:
  void Coverage(const VectorPath& path);
  void Edge(Vec2 a, Vec2 b);
  void Composite(const Color& bottom, const Color& top);

  int width_;
  int height_;
  std::vector<float> pixels_;  // RGBA, straight alpha
  std::vector<float> accum_;   // (width + 2) per row
};

}  // namespace platform
