// LimbJoint: a ball joint with a swing cone and a twist limit, for ragdolls
// (shoulders, hips, neck, spine).
//
// Models: the body twists about `axis` within ±twistLimit and swings away
// from it within an elliptic cone: swingLimit1 about `swingAxis`, swingLimit2
// about axis × swingAxis. Angles in degrees, from the pose the joint was
// built in. Built on Bullet's cone-twist constraint.
// Use: `auto& j = part.AddComponent<LimbJoint>(); j.SetConnectedBody(parent);
// j.SetAnchor(...); j.SetAxis(...); j.SetLimits(45, 45, 20);`
// Does not: allow asymmetric twist limits or drive the joint.
#pragma once

#include "platform/physics/joint.h"

namespace platform {

class LimbJoint final : public Joint {
 public:
  std::string_view TypeName() const override { return "LimbJoint"; }

  /// Local axis (not along `axis`) the first swing turns about.
  const Vec3& swingAxis() const { return swingAxis_; }
  void SetSwingAxis(const Vec3& axis);
  float swingLimit1() const { return swing1_; }  ///< degrees
  float swingLimit2() const { return swing2_; }  ///< degrees
  float twistLimit() const { return twist_; }    ///< degrees, either way
  void SetLimits(float swing1Degrees, float swing2Degrees, float twistDegrees);

  /// Stored fields: Joint's, "swingAxis", "swingLimit1", "swingLimit2",
  /// "twistLimit".
  void Reflect(FieldVisitor& v) override;

 private:
  std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                     const btTransform& frameB) const override;
  Vec3 SecondaryAxis() const override { return swingAxis_; }
  Vec3 swingAxis_{0.0f, 1.0f, 0.0f};
  float swing1_ = 45.0f;
  float swing2_ = 45.0f;
  float twist_ = 20.0f;
};

}  // namespace platform
