// Joint: the base of the constraints between a body and another body or the
// world.
//
// Models: a joint on an object with a Rigidbody, tied to `connectedBody` (or,
// when it has none, to the point in the world where the anchor was when the
// joint was made). The anchor is local to the joint's object (metres, scaled);
// the connected side's anchor is taken from the pose at the moment the joint
// is built, so the pose then is the joint's rest pose. A joint whose force
// (newtons) or torque about the anchor (newton metres) exceeds breakForce /
// breakTorque in a step breaks: it leaves the world and its component is
// destroyed. Bodies tied by a joint do not collide unless enableCollision.
// Use: see HingeJoint and LimbJoint. Settings take effect when the joint is
// (re)built: at the next physics step after they change.
// Does not: work without a Rigidbody on its object (it logs and waits), or
// drive motors and springs.
#pragma once

#include <limits>
#include <memory>

#include "platform/math/types.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace platform {

namespace detail {
struct JointState;
class PhysicsWorld;
}  // namespace detail

class Joint : public Component {
 public:
  ~Joint() override;

  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  /// The other body; nullptr ties the joint to the world.
  void SetConnectedBody(Rigidbody* body);
  const Vec3& anchor() const { return anchor_; }  ///< local to this object, metres
  void SetAnchor(const Vec3& anchor);
  /// The main axis, local to this object (a hinge turns about it, a limb
  /// joint twists about it).
  const Vec3& axis() const { return axis_; }
  void SetAxis(const Vec3& axis);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);
  float breakForce() const { return breakForce_; }    ///< newtons; infinity: never
  float breakTorque() const { return breakTorque_; }  ///< newton metres; infinity: never
  void SetBreakForce(float newtons);
  void SetBreakTorque(float newtonMetres);
  /// True once the joint has broken.
  bool broken() const { return broken_; }
  /// The anchor in world space (metres), on this object.
  Vec3 worldAnchor() const;

  /// Stored fields: "connectedBody" (a Rigidbody of the same template, or
  /// null for the world), "anchor", "axis", "enableCollision", "breakForce",
  /// "breakTorque" (newtons, newton metres; leave them out for "never").
  void Reflect(FieldVisitor& v) override;

 protected:
  Joint();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Subclasses call this when a setting of theirs changes.
  void SettingsChanged();
  /// ... and this when it changes the rest frames (the axes).
  void FramesChanged();
  /// The Bullet constraint while the joint is built.
  btTypedConstraint* constraint() const;

 private:
  friend class detail::PhysicsWorld;
  /// Builds the Bullet constraint from the joint frames, given in the two
  /// bodies' Bullet frames (B is the world when `b` is nullptr). The frames'
  /// X axis is `axis`, Y the joint's secondary axis.
  virtual std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                             const btTransform& frameB) const = 0;
  /// A secondary axis (local) fixing the frame's roll; any vector not along
  /// `axis` will do.
  virtual Vec3 SecondaryAxis() const { return kVec3Up; }

  Ref<Rigidbody> connectedBody_;
  Vec3 anchor_{0.0f};
  Vec3 axis_{1.0f, 0.0f, 0.0f};
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();
  bool enableCollision_ = false;
  bool broken_ = false;
  std::unique_ptr<detail::JointState> state_;
};

}  // namespace platform
