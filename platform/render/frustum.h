// Frustum: the six planes of a view volume, for culling by bounds.
//
// Use: Frustum f = Frustum::FromMatrix(projection * view); if (f.Intersects(bounds)) draw();
// Planes point inwards; a box is culled only when wholly outside one plane
// (conservative: a box near a corner may pass though it is outside).
// Classify also tells a box wholly inside every plane, and which planes a
// box straddles: boxes inside it need testing against those planes only.
// Does not: cull by occlusion.
#pragma once

#include <array>
#include <cstdint>

#include "platform/math/types.h"
#include "platform/render/mesh.h"

namespace platform {

struct Frustum {
  enum class Side { Outside, Partly, Inside };
  std::array<Vec4, 6> planes{};  ///< (normal, d): inside where dot(n, p) + d >= 0

  /// From a GL-style view-projection matrix (clip z in -w..w).
  static Frustum FromMatrix(const Mat4& viewProjection);
  /// Tested against the planes in `planes` (bit i: planes[i]) only.
  bool Intersects(const Bounds& bounds, std::uint8_t planes = 0x3F) const;
  /// Outside: Intersects is false; Inside: wholly within every plane. With
  /// `straddled`, the planes it crosses (when Partly).
  Side Classify(const Bounds& bounds, std::uint8_t* straddled = nullptr) const;
  bool Contains(const Vec3& point) const;
};

}  // namespace platform
