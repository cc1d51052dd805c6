// Where a game benchmark stands its crowd: the stage's floor ahead of the
// Fighter, in the Fighter's level heading (`ahead`, and `side` to its left).
#pragma once

#include <optional>

#include "platform/math/functions.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/scene/transform.h"

namespace bench_support {

struct FloorAhead {
  explicit FloorAhead(const platform::Transform& fighter) : origin(fighter.position()) {
    ahead = fighter.forward();
    ahead.y = 0.0f;
    ahead = glm::normalize(ahead);
    side = glm::cross(platform::kVec3Up, ahead);
  }

  /// The floor under the point `forward` m ahead and `left` m to the side,
  /// or nothing where the stage has no floor there.
  std::optional<platform::Vec3> At(float forward, float left) const {
    const platform::Vec3 at = origin + ahead * forward + side * left;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(at + platform::Vec3(0, 5, 0), -platform::kVec3Up, &hit, 20.0f,
                                    platform::LayerMask::Of(platform::NameToLayer("Floor"))))
      return std::nullopt;
    return hit.point;
  }
  /// The turn that faces back towards the Fighter.
  platform::Quat FacingFighter() const { return platform::LookRotation(-ahead, platform::kVec3Up); }

  platform::Vec3 origin, ahead, side;
};

}  // namespace bench_support
