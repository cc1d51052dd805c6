/*
 * Rasterises filled paths into an antialiased RGBA picture on the CPU. A path turns its shapes
 * into closed contours, mapped to pixels and wound one way for solids and the other for holes.
 * Fill runs each contour edge into a signed area buffer, sums that buffer along the rows to get
 * each pixel's coverage, and blends the colour over what is already there, so the order of Fill
 * calls matters. ToTexture finally converts the float picture to bytes.
 */
#include "platform/ui/vector_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// Shoelace sum: positive for counterclockwise contours with y up, negative for clockwise ones.
float SignedArea(const VectorPath::Contour& c) {
  float a = 0.0f;
  for (std::size_t i = 0, n = c.size(); i < n; ++i) {
    const Vec2& p = c[i];
    const Vec2& q = c[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

// Chords of about two pixels, at least 12 around a full turn.
int Segments(float radius, float sweepDegrees) {
  // A full circle of radius 100 is 628 pixels long and gets 315 chords; a quarter turn of radius 2
  // would need 2, but the floor of 12 per turn raises it to 3.
  const float length = std::abs(sweepDegrees) * kDegrees * radius;
  return std::max(static_cast<int>(std::ceil(12.0f * std::abs(sweepDegrees) / 360.0f)),
                  static_cast<int>(std::ceil(length / 2.0f)));
}

}  // namespace

Vec2 VectorPath::Map(const Vec2& p) const {
  const Vec3 m = transform_ * Vec3(p, 1.0f);
  return {m.x, m.y};
}

void VectorPath::AddContour(Contour points, bool hole) {
  if (points.size() < 3) return;
  for (Vec2& p : points) p = Map(p);
  // Winding is checked after mapping, because a mirroring transform flips it. Solids end up
  // counterclockwise and holes clockwise whatever order the caller used, which lets a hole cancel
  // the solid around it.
  const float area = SignedArea(points);
  if ((area < 0.0f) != hole) std::reverse(points.begin(), points.end());
  contours_.push_back(std::move(points));
}

void VectorPath::AddEllipse(const Vec2& centre, const Vec2& radii, float degrees, bool hole) {
  // The first column's length serves as the transform's scale, so chord length is judged in
  // pixels; this assumes both axes scale alike.
  const int n = Segments(std::max(radii.x, radii.y) * glm::length(Vec2(transform_[0])), 360.0f);
  const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  Contour pts;
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * i / n;
    const Vec2 e(std::cos(a) * radii.x, std::sin(a) * radii.y);
    pts.push_back(centre + Vec2(e.x * c - e.y * s, e.x * s + e.y * c));
  }
  AddContour(std::move(pts), hole);
}

void VectorPath::AddCircle(const Vec2& centre, float radius, bool hole) {
  AddEllipse(centre, Vec2(radius), 0.0f, hole);
}

void VectorPath::AddRoundedRect(const Vec2& min, const Vec2& max, float radius, bool hole) {
  // A radius above half the shorter side would make the corner arcs overlap.
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(max.x - min.x, max.y - min.y));
  Contour pts;
  const Vec2 centres[4] = {{max.x - radius, min.y + radius}, {max.x - radius, max.y - radius},
                           {min.x + radius, max.y - radius}, {min.x + radius, min.y + radius}};
  const int n = std::max(1, Segments(radius * glm::length(Vec2(transform_[0])), 90.0f));
  // Corners run counterclockwise from bottom right. The straight sides come from joining one arc's
  // last point to the next arc's first.
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= n; ++i) {
      const float a = (-90.0f + 90.0f * corner + 90.0f * i / n) * kDegrees;
      pts.push_back(centres[corner] + Vec2(std::cos(a), std::sin(a)) * radius);
    }
  AddContour(std::move(pts), hole);
}

void VectorPath::AddArc(const Vec2& centre, float radius, float width, float a0, float a1) {
  const int n = std::max(2, Segments((radius + width) * glm::length(Vec2(transform_[0])), a1 - a0));
  Contour pts;
  for (int i = 0; i <= n; ++i) {
    const float a = (a0 + (a1 - a0) * i / n) * kDegrees;
    pts.push_back(centre + Vec2(std::cos(a), std::sin(a)) * (radius + width));
  }
  // The inner edge is walked backwards so that the band forms one loop. `radius` is the inner
  // radius, and the band extends outwards by `width`.
  for (int i = n; i >= 0; --i) {
    const float a = (a0 + (a1 - a0) * i / n) * kDegrees;
    pts.push_back(centre + Vec2(std::cos(a), std::sin(a)) * radius);
  }
  AddContour(std::move(pts));
}

void VectorPath::AddStroke(const std::vector<Vec2>& points, float width, bool closed) {
  const std::size_t n = points.size();
  // With no points n - 1 wraps round to a huge value, but the n >= 2 test below keeps the loop
  // from running. A single point becomes just a dot.
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; n >= 2 && i < segments; ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % n];
    const Vec2 d = b - a;
    if (glm::length(d) < 1e-6f) continue;
    const Vec2 side = Vec2(-d.y, d.x) / glm::length(d) * (width * 0.5f);
    AddContour({a - side, b - side, b + side, a + side});
  }
  for (const Vec2& p : points) AddCircle(p, width * 0.5f);
}

void VectorPath::AddStar(const Vec2& centre, int points, float outer, float inner, float degrees) {
  Contour pts;
  // Outer and inner points alternate; a five-pointed star has 10 vertices 36 degrees apart.
  for (int i = 0; i < points * 2; ++i) {
    const float a = (degrees + 180.0f * i / points) * kDegrees;
    pts.push_back(centre + Vec2(std::cos(a), std::sin(a)) * (i % 2 ? inner : outer));
  }
  AddContour(std::move(pts));
}

// Each accumulator row is wider than the picture because Edge also writes to the cell right of the
// last column.
VectorCanvas::VectorCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0.0f),
      accum_(static_cast<std::size_t>(width + 2) * height, 0.0f) {}

// Adds the signed area the edge a→b covers to the right of itself, cell by
// cell: each piece of the edge inside one pixel contributes its height
// (signed by direction) split between its own cell, by how far right of the
// piece the cell extends, and the next cell; the running sum along a row
// then gives every pixel's covered area.
void VectorCanvas::Edge(Vec2 a, Vec2 b) {
  if (a.y == b.y) return;
  const float sign = a.y < b.y ? 1.0f : -1.0f;
  if (a.y > b.y) std::swap(a, b);
  const float dxdy = (b.x - a.x) / (b.y - a.y);
  const int rowFirst = std::max(0, static_cast<int>(std::floor(a.y)));
  const int rowEnd = std::min(height_, static_cast<int>(std::ceil(b.y)));
  const int stride = width_ + 2;
  for (int row = rowFirst; row < rowEnd; ++row) {
    const float y0 = std::max(a.y, static_cast<float>(row));
    const float y1 = std::min(b.y, static_cast<float>(row + 1));
    if (y1 <= y0) continue;
    const float x0 = a.x + (y0 - a.y) * dxdy;
    const float x1 = a.x + (y1 - a.y) * dxdy;
    float* cells = &accum_[static_cast<std::size_t>(row) * stride];
    const float dy = (y1 - y0) * sign;
    auto add = [&](float xa, float xb, float share) {
      const float cell = std::floor(std::min(xa, xb));
      const float mid = 0.5f * (xa + xb) - cell;
      // Left of the picture the whole share goes into column 0, since every visible pixel lies to
      // its right; past the right edge it affects nothing and is dropped.
      if (cell < 0.0f) {
        cells[0] += share;
      } else if (cell < width_) {
        // A full-height upward edge at x = 2.25 adds 0.75 to cell 2 and 0.25 to cell 3, so the
        // row's running sum reads 0, 0, 0.75, 1, 1.
        const auto i = static_cast<std::size_t>(cell);
        cells[i] += share * (1.0f - mid);
        cells[i + 1] += share * mid;
      }
    };
    const float lo = std::min(x0, x1), hi = std::max(x0, x1);
    if (std::floor(lo) == std::floor(hi) || hi - lo < 1e-6f) {
      add(x0, x1, dy);
      continue;
    }
    // Split the piece where it crosses pixel columns; each part gets its
    // share of the height.
    float from = lo;
    // From 1.5 to 3.25 the parts are 0.5, 1 and 0.25 wide and take 0.286, 0.571 and 0.143 of dy.
    for (float column = std::floor(lo) + 1.0f; from < hi; column += 1.0f) {
      const float to = std::min(column, hi);
      add(from, to, dy * (to - from) / (hi - lo));
      from = to;
    }
  }
}

void VectorCanvas::Coverage(const VectorPath& path) {
  std::fill(accum_.begin(), accum_.end(), 0.0f);
  for (const auto& contour : path.contours())
    for (std::size_t i = 0, n = contour.size(); i < n; ++i) Edge(contour[i], contour[(i + 1) % n]);
}

void VectorCanvas::Composite(const Color& bottom, const Color& top) {
  const int stride = width_ + 2;
  for (int y = 0; y < height_; ++y) {
    const Color c = glm::mix(bottom, top, (y + 0.5f) / height_);
    float sum = 0.0f;
    for (int x = 0; x < width_; ++x) {
      sum += accum_[static_cast<std::size_t>(y) * stride + x];
      // The sum is negative inside a solid, whose left edge runs downwards, hence the absolute
      // value. Two overlapping solids sum to -2 and are capped at full cover.
      const float cover = std::min(1.0f, std::abs(sum));
      if (cover <= 0.0f) continue;
      float* px = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
      const float a = c.a * cover;
      // Colours are stored unmultiplied, so the blend is divided by outA: white at half cover on
      // an empty pixel stays white with alpha 0.5 and does not turn grey.
      const float outA = a + px[3] * (1.0f - a);
      if (outA <= 0.0f) continue;
      for (int k = 0; k < 3; ++k) px[k] = (c[k] * a + px[k] * px[3] * (1.0f - a)) / outA;
      px[3] = outA;
    }
  }
}

void VectorCanvas::Fill(const VectorPath& path, const Color& color) { Fill(path, color, color); }

void VectorCanvas::Fill(const VectorPath& path, const Color& bottom, const Color& top) {
  Coverage(path);
  Composite(bottom, top);
}

std::shared_ptr<UiTexture> VectorCanvas::ToTexture() const {
  auto texture = std::make_shared<UiTexture>(width_, height_);
  auto& out = texture->pixels();
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    // Halves round up, as lround would for these non-negative values, without a library call.
    const float x = std::clamp(pixels_[i], 0.0f, 1.0f) * 255.0f;
    const int whole = static_cast<int>(x);
    out[i] = static_cast<std::uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
  }
  // Fully transparent pixels take their neighbours' colour so filtering at
  // the shape's edge does not pull in black.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      std::uint8_t* px = &out[(static_cast<std::size_t>(y) * width_ + x) * 4];
      if (px[3] != 0) continue;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
        const std::uint8_t* n = &out[(static_cast<std::size_t>(ny) * width_ + nx) * 4];
        // Alpha stays 0 in the pixels filled here, so they are never taken as a source themselves
        // and the colour spreads just one pixel, whatever the scan order.
        if (n[3] == 0) continue;
        px[0] = n[0], px[1] = n[1], px[2] = n[2];
        break;
      }
    }
  return texture;
}

}  // namespace platform
