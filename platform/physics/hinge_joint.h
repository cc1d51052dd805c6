// HingeJoint: a joint that lets its body turn about one axis only.
//
// Use: `auto& h = obj.AddComponent<HingeJoint>(); h.SetAnchor({0, 0.5f, 0});
// h.SetAxis({1, 0, 0}); h.SetConnectedBody(other);` (no connected body: the
// hinge is pinned to the world). Optional limits in degrees, measured from
// the pose the joint was built in.
// Does not: drive a motor or a spring.
#pragma once

#include "platform/physics/joint.h"

namespace platform {

class HingeJoint final : public Joint {
 public:
  std::string_view TypeName() const override { return "HingeJoint"; }

  bool useLimits() const { return useLimits_; }
  float minAngle() const { return minAngle_; }  ///< degrees, <= 0 usually
  float maxAngle() const { return maxAngle_; }  ///< degrees
  void SetLimits(float minDegrees, float maxDegrees);
  void ClearLimits();
  /// Current angle about the axis from the rest pose (degrees), 0 when the
  /// joint is not built.
  float angle() const;

  /// Stored fields: Joint's, "useLimits", "minAngle", "maxAngle".
  void Reflect(FieldVisitor& v) override;

 private:
  std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                     const btTransform& frameB) const override;
  bool useLimits_ = false;
  float minAngle_ = 0.0f;
  float maxAngle_ = 0.0f;
};

}  // namespace platform
