// SphereCollider: a sphere.
// Use: `obj.AddComponent<SphereCollider>().SetRadius(0.5f);` The radius is
// scaled by the largest axis of the object's lossy scale.
// Does not: turn into an ellipsoid under non-uniform scale.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class SphereCollider final : public Collider {
 public:
  std::string_view TypeName() const override { return "SphereCollider"; }
  float radius() const { return radius_; }  ///< metres
  void SetRadius(float radius);

  /// Stored fields: Collider's and "radius".
  void Reflect(FieldVisitor& v) override;

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override;
  float radius_ = 0.5f;
};

}  // namespace platform
