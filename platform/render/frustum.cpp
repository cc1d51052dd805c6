/*
 * Builds six normalised planes from a matrix, then tests points by signed distance to them and
 * boxes by that distance widened with the box's reach along each normal.
 */
#include "platform/render/frustum.h"

namespace platform {

Frustum Frustum::FromMatrix(const Mat4& m) {
  // Rows of the matrix (glm is column-major: m[col][row]).
  auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Frustum f;
  // Clip space keeps -w <= x <= w, so x + w >= 0 gives row 3 plus row 0, and w - x >= 0 gives row
  // 3 minus row 0.
  f.planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
              row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (Vec4& p : f.planes) {
    const float len = glm::length(Vec3(p));
    if (len > 0.0f) p /= len;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& b, std::uint8_t mask) const {
  for (int i = 0; i < 6; ++i) {
    if (!(mask & (1u << i))) continue;
    const Vec4& p = planes[static_cast<std::size_t>(i)];
    const Vec3 n(p);
    // The box's reach along the normal: extents (1, 2, 3) with normal (0, 1, 0) give 2.
    const float r = glm::dot(b.extents, glm::abs(n));
    if (glm::dot(n, b.center) + p.w + r < 0.0f) return false;
  }
  return true;
}

Frustum::Side Frustum::Classify(const Bounds& b, std::uint8_t* straddled) const {
  std::uint8_t crossed = 0;
  for (int i = 0; i < 6; ++i) {
    const Vec4& p = planes[static_cast<std::size_t>(i)];
    const Vec3 n(p);
    const float r = glm::dot(b.extents, glm::abs(n));
    const float d = glm::dot(n, b.center) + p.w;
    if (d + r < 0.0f) return Side::Outside;
    if (d - r < 0.0f) crossed |= static_cast<std::uint8_t>(1u << i);
  }
  if (straddled) *straddled = crossed;
  return crossed ? Side::Partly : Side::Inside;
}

bool Frustum::Contains(const Vec3& point) const {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), point) + p.w < 0.0f) return false;
  return true;
}

}  // namespace platform
