// Ray: a half-line from an origin along a unit direction (world units).
// Use: Vec3 p = ray.GetPoint(2.0f);
// Does not: intersect anything (physics casts rays; cameras make them).
#pragma once

#include "platform/math/types.h"

namespace platform {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
