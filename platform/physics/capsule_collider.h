// CapsuleCollider: a cylinder with half-sphere caps along one local axis.
// Use: `auto& c = obj.AddComponent<CapsuleCollider>(); c.SetRadius(0.1f);
// c.SetHeight(0.6f); c.SetDirection(CapsuleCollider::Axis::Y);` The height is
// the full length including both caps (metres); a height below twice the
// radius gives a sphere. Scale: the height follows the axis' scale, the radius
// the larger of the other two.
// Does not: support tapered capsules.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class CapsuleCollider final : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  std::string_view TypeName() const override { return "CapsuleCollider"; }
  float radius() const { return radius_; }  ///< metres
  void SetRadius(float radius);
  float height() const { return height_; }  ///< metres, caps included
  void SetHeight(float height);
  Axis direction() const { return direction_; }
  void SetDirection(Axis axis);

  /// Stored fields: Collider's, "radius", "height", "direction" ("X", "Y", "Z").
  void Reflect(FieldVisitor& v) override;

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

KNIFELINE_ENUM_NAMES(CapsuleCollider::Axis, "X", "Y", "Z")

}  // namespace platform
