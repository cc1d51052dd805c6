/*
 * Stores joint settings and turns them into Bullet constraints for the hinge and the limb joint.
 * The lifecycle methods put the joint into the physics world or take it out; setters store a value
 * and mark the JointState, leaving the constraint itself alone until it is rebuilt.
 * BuildConstraint makes the Bullet object from the frames handed to it, mapping our axis order to
 * Bullet's.
 */
#include "platform/physics/joint.h"

#include <glm/gtc/constants.hpp>

#include "platform/physics/hinge_joint.h"
#include "platform/physics/limb_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"

namespace platform {

using detail::PhysicsWorld;
using detail::ToBt;

// --- Joint ------------------------------------------------------------------------

Joint::Joint() : state_(std::make_unique<detail::JointState>()) {}

Joint::~Joint() {
  // The subclass part is already gone here, so RemoveJoint must not call BuildConstraint or
  // SecondaryAxis; state_ outlives this body.
  if (auto* world = PhysicsWorld::IfExists()) world->RemoveJoint(*this);
}

void Joint::OnEnable() {
  // A broken joint stays out, however often its component is enabled again.
  if (!broken_) PhysicsWorld::Get().AddJoint(*this);
}

void Joint::OnDisable() {
  if (auto* world = PhysicsWorld::IfExists()) world->RemoveJoint(*this);
}

void Joint::OnDestroy() {
  if (auto* world = PhysicsWorld::IfExists()) world->RemoveJoint(*this);
}

void Joint::Reflect(FieldVisitor& v) {
  Field(v, "connectedBody", connectedBody_);
  Field(v, "anchor", anchor_);
  Field(v, "axis", axis_);
  Field(v, "enableCollision", enableCollision_);
  Field(v, "breakForce", breakForce_);
  Field(v, "breakTorque", breakTorque_);
}

void HingeJoint::Reflect(FieldVisitor& v) {
  Joint::Reflect(v);
  Field(v, "useLimits", useLimits_);
  Field(v, "minAngle", minAngle_);
  Field(v, "maxAngle", maxAngle_);
}

void LimbJoint::Reflect(FieldVisitor& v) {
  Joint::Reflect(v);
  Field(v, "swingAxis", swingAxis_);
  Field(v, "swingLimit1", swing1_);
  Field(v, "swingLimit2", swing2_);
  Field(v, "twistLimit", twist_);
}

void Joint::SettingsChanged() { state_->dirty = true; }

void Joint::FramesChanged() {
  // Forgetting the frames makes the pose at the next build the rest pose; a change of limits or
  // break force keeps the old one.
  state_->framesKnown = false;
  state_->dirty = true;
}

btTypedConstraint* Joint::constraint() const { return state_->constraint.get(); }

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  SettingsChanged();
}

// Anchor and axes define the rest frames: they are measured again.
void Joint::SetAnchor(const Vec3& anchor) {
  anchor_ = anchor;
  FramesChanged();
}

void Joint::SetAxis(const Vec3& axis) {
  // The test is on the squared length: an axis shorter than about 1e-6 has no usable direction, so
  // the old one stays.
  if (glm::dot(axis, axis) > 1e-12f) axis_ = axis;
  FramesChanged();
}

void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  SettingsChanged();
}

void Joint::SetBreakForce(float newtons) {
  breakForce_ = newtons;
  SettingsChanged();
}

void Joint::SetBreakTorque(float newtonMetres) {
  breakTorque_ = newtonMetres;
  SettingsChanged();
}

Vec3 Joint::worldAnchor() const { return transform().TransformPoint(anchor_); }

// --- HingeJoint -----------------------------------------------------------------

namespace {

// Bullet's hinge turns about the frame's Z axis; ours about X.
btTransform HingeFrame(const btTransform& frame) {
  // The columns are the images of X, Y and Z: (0,1,0), (0,0,1), (1,0,0). Applied from the right,
  // the new Z is the frame's old X, and the cyclic swap stays a proper rotation.
  const btMatrix3x3 xToZ(0, 0, 1,  //
                         1, 0, 0,  //
                         0, 1, 0);
  return btTransform(frame.getBasis() * xToZ, frame.getOrigin());
}

}  // namespace

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
  useLimits_ = true;
  // Either order works: (30, -45) is stored as -45 to 30.
  minAngle_ = std::min(minDegrees, maxDegrees);
  maxAngle_ = std::max(minDegrees, maxDegrees);
  SettingsChanged();
}

void HingeJoint::ClearLimits() {
  // The angles stay stored; only the flag decides whether a build uses them.
  useLimits_ = false;
  SettingsChanged();
}

float HingeJoint::angle() const {
  // The cast holds because BuildConstraint below makes a btHingeConstraint in both branches.
  auto* hinge = static_cast<btHingeConstraint*>(constraint());
  return hinge ? glm::degrees(hinge->getHingeAngle()) : 0.0f;
}

std::unique_ptr<btTypedConstraint> HingeJoint::BuildConstraint(btRigidBody& a, btRigidBody* b,
                                                               const btTransform& frameA,
                                                               const btTransform& frameB) const {
  std::unique_ptr<btHingeConstraint> hinge;
  if (b) {
    hinge = std::make_unique<btHingeConstraint>(a, *b, HingeFrame(frameA), HingeFrame(frameB));
  } else {
    // Pinned to the world: Bullet's fixed body stands in for B, whose frame
    // is then a world frame.
    hinge = std::make_unique<btHingeConstraint>(a, btTypedConstraint::getFixedBody(), HingeFrame(frameA),
                                                HingeFrame(frameB));
  }
  // A new Bullet hinge turns freely, so without limits nothing needs setting.
  if (useLimits_) {
    hinge->setLimit(glm::radians(minAngle_), glm::radians(maxAngle_));
  }
  return hinge;
}

// --- LimbJoint ------------------------------------------------------------------

void LimbJoint::SetSwingAxis(const Vec3& axis) {
  swingAxis_ = axis;
  FramesChanged();
}

void LimbJoint::SetLimits(float swing1Degrees, float swing2Degrees, float twistDegrees) {
  swing1_ = swing1Degrees;
  swing2_ = swing2Degrees;
  twist_ = twistDegrees;
  SettingsChanged();
}

std::unique_ptr<btTypedConstraint> LimbJoint::BuildConstraint(btRigidBody& a, btRigidBody* b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) const {
  // Bullet: twist about X, swing span 1 about Z, swing span 2 about Y (our
  // swing axis).
  auto joint = b ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB)
                 : std::make_unique<btConeTwistConstraint>(a, btTypedConstraint::getFixedBody(), frameA, frameB);
  // Bullet's first span is about Z, its second about Y, so our two swings change places:
  // SetLimits(45, 30, 20) passes 30, 45, 20, in radians.
  joint->setLimit(glm::radians(swing2_), glm::radians(swing1_), glm::radians(twist_));
  return joint;
}

}  // namespace platform
