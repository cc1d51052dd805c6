/*
 * Wraps one Bullet rigid body, with the settings in plain members and the Bullet objects in
 * state_. Axis locks, kinematic flags, sleep thresholds and continuous detection go to Bullet at
 * once, while changes to damping, shape and move targets are only recorded in state_ for the
 * physics world to pick up. Forces and velocities also go straight to Bullet; a kinematic body
 * ignores them and a dynamic one is woken. Queries about placement trust the Transform over Bullet
 * while the Transform holds a change not yet synced. The enable and disable hooks put the body
 * into the world and take it out.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"

namespace platform {

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {
  detail::BodyState& s = *state_;
  s.compound = std::make_unique<btCompoundShape>(false);
  // Bullet keeps a raw pointer to the compound, so state_ must keep the compound alive as long as
  // the body. The null motion state means that Bullet neither fetches nor reports placement by
  // callback.
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, s.compound.get(), btVector3(0.1f, 0.1f, 0.1f));
  s.body = std::make_unique<btRigidBody>(info);
  s.info.body = this;
  // The user pointer leads from a Bullet object back to this component. It points into the heap
  // block owned by state_, so its address stays fixed.
  s.body->setUserPointer(&s.info);
  ApplyDynamicsSettings();
}

Rigidbody::~Rigidbody() {
  // The world must let go of the Bullet body before state_ is freed. IfExists keeps teardown from
  // creating a world just to leave it, and removal may already have run in OnDisable or OnDestroy.
  if (auto* world = PhysicsWorld::IfExists()) world->RemoveBody(*this);
}

void Rigidbody::Reflect(FieldVisitor& v) {
  Field(v, "mass", mass_);
  Field(v, "drag", drag_);
  Field(v, "angularDrag", angularDrag_);
  Field(v, "useGravity", useGravity_);
  Field(v, "isKinematic", isKinematic_);
  Field(v, "constraints", constraints_);
  Field(v, "collisionDetectionMode", ccd_);
  Field(v, "sleepLinearThreshold", sleepLinear_);
  Field(v, "sleepAngularThreshold", sleepAngular_);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (auto* world = PhysicsWorld::IfExists()) world->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
  if (auto* world = PhysicsWorld::IfExists()) world->RemoveBody(*this);
}

void Rigidbody::ApplyDynamicsSettings() {
  btRigidBody& body = *state_->body;
  if (isKinematic_) {
    // A mass of zero makes Bullet set the static flag as a side effect, so this has to come before
    // the flags are changed below, where static is cleared and kinematic set.
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                           ~btCollisionObject::CF_STATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    // The mass stays as it was here; SetKinematic marks the shape dirty to have mass and inertia
    // set again.
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  const std::uint32_t c = constraints_;
  // A factor of 0 blocks an axis and 1 leaves it free. Constraints of 66 (2 for position X, 64 for
  // rotation Z) give the linear factor (0, 1, 1) and the angular factor (1, 1, 0).
  body.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                 c & kFreezePositionZ ? 0 : 1));
  body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                  c & kFreezeRotationZ ? 0 : 1));
  // The factors scale later pushes but not the speed the body already has, so motion along a newly
  // frozen axis is removed here.
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  body.setSleepingThresholds(sleepLinear_, sleepAngular_);
  if (ccd_ == CollisionDetectionMode::Continuous) {
    // Sweep a sphere well inside the shape whenever the body moves more than
    // that sphere's radius in a step.
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = (hi - lo) * btScalar(0.5);
    // Half extents of 0.5, 0.1 and 1 give a motion threshold of 0.1 and a sphere radius of 0.05.
    // The floor matters for an empty or flat compound, since a threshold of zero turns the sweep
    // off. The box is that of the compound as it is now.
    const btScalar smallest = std::max(btScalar(1e-3), std::min({extent.x(), extent.y(), extent.z()}));
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * btScalar(0.5));
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
}

void Rigidbody::SetMass(float kilograms) {
  // Bullet treats zero mass as immovable, so zero and negative input become a tiny positive mass.
  // A kinematic body just stores the value, as passing it on would undo its zero mass.
  mass_ = std::max(kilograms, 1e-6f);
  state_->shapeDirty = true;
  if (!isKinematic_) {
    // Usable at once (impulses before the next step); inertia follows then.
    btRigidBody& body = *state_->body;
    body.setMassProps(mass_, body.getLocalInertia());
  }
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  state_->dampingDirty = true;
}
void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  state_->dampingDirty = true;
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  if (auto* world = PhysicsWorld::IfExists()) world->ApplyGravityTo(*this);
  // A sleeping body would not react to the new gravity until something else woke it.
  state_->body->activate(true);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Reads isKinematic_, so the member has to change first.
  ApplyDynamicsSettings();
  state_->shapeDirty = true;  // mass and inertia again
  // Bullet sorts bodies by their static and kinematic flags as they are added, so a change of kind
  // calls for adding the body again.
  state_->readd = true;
  state_->body->activate(true);
}

void Rigidbody::SetConstraints(std::uint32_t constraints) {
  constraints_ = constraints;
  ApplyDynamicsSettings();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  ccd_ = mode;
  ApplyDynamicsSettings();
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
  sleepLinear_ = std::max(linear, 0.0f);
  sleepAngular_ = std::max(angular, 0.0f);
  state_->body->setSleepingThresholds(sleepLinear_, sleepAngular_);
}

Vec3 Rigidbody::velocity() const { return FromBt(state_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vec3& v) {
  if (isKinematic_) return;
  btRigidBody& body = *state_->body;
  // Multiplied axis by axis, so with Y frozen (3, 5, 0) becomes (3, 0, 0).
  body.setLinearVelocity(ToBt(v) * body.getLinearFactor());
  body.activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return FromBt(state_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (isKinematic_) return;
  btRigidBody& body = *state_->body;
  body.setAngularVelocity(ToBt(w) * body.getAngularFactor());
  body.activate(true);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  const btRigidBody& body = *state_->body;
  // Bullet wants the offset from the centre of mass in world axes here and returns v + w × offset.
  // A spin of (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0).
  return FromBt(body.getVelocityInLocalPoint(ToBt(worldPoint - worldCenterOfMass())));
}

// A transform moved by game code since the last sync is where the body will
// be: it counts at once.
bool Rigidbody::TransformMoved() const { return transform().ChangeStamp() != state_->stamp; }

Vec3 Rigidbody::position() const {
  if (TransformMoved()) return transform().position();
  const btTransform& t = state_->body->getCenterOfMassTransform();
  // Bullet's origin is the centre of mass, so the turned offset is taken off to reach the object's
  // origin. With com (0, 1, 0), a quarter turn about Z and Bullet's origin at (5, 5, 0), the
  // offset becomes (-1, 0, 0) and the result (6, 5, 0).
  return FromBt(t.getOrigin()) - detail::ObjectRotation(*state_, t) * state_->com;
}

Quat Rigidbody::rotation() const {
  if (TransformMoved()) return transform().rotation();
  return detail::ObjectRotation(*state_, state_->body->getCenterOfMassTransform());
}

Vec3 Rigidbody::centerOfMass() const { return state_->com; }

Vec3 Rigidbody::worldCenterOfMass() const {
  if (TransformMoved()) return transform().position() + transform().rotation() * state_->com;
  return FromBt(state_->body->getCenterOfMassPosition());
}

void Rigidbody::MovePosition(const Vec3& position) {
  // Only the latest target is kept: a second call before the step replaces the first. Rotation has
  // its own flag, so either can be set alone.
  state_->hasMovePosition = true;
  state_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  state_->hasMoveRotation = true;
  state_->moveRotation = rotation;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& body = *state_->body;
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
    // Bullet divides by mass when it integrates, so multiplying first cancels it: 10 m/s² on 2 kg
    // is applied as 20 N.
    case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange:
      // Setting a velocity bypasses Bullet's linear factor, so frozen axes are masked by hand.
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& body = *state_->body;
  const btVector3 arm = ToBt(worldPoint - worldCenterOfMass());
  switch (mode) {
    case ForceMode::Force: body.applyForce(ToBt(force), arm); break;
    case ForceMode::Acceleration: body.applyForce(ToBt(force * mass_), arm); break;
    case ForceMode::Impulse: body.applyImpulse(ToBt(force), arm); break;
    // The linear change equals the given value, but the turn still depends on the inertia: 2 m/s
    // on 3 kg is an impulse of 6 N·s acting at the arm.
    case ForceMode::VelocityChange: body.applyImpulse(ToBt(force * mass_), arm); break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& body = *state_->body;
  switch (mode) {
    case ForceMode::Force: body.applyTorque(ToBt(torque)); break;
    // Turning this into torque takes the inertia, not the scalar mass, so requests are summed in
    // state_ instead of going to Bullet here.
    case ForceMode::Acceleration: state_->angularAcceleration += torque; break;
    case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  const Vec3 com = worldCenterOfMass();
  float scale = 1.0f;
  if (radius > 0.0f) {
    const float distance = glm::length(com - position);
    if (distance > radius) return;
    // Falloff uses the true explosion point and direction the lowered one. Force 100, radius 10,
    // explosion at the origin, centre of mass (4, 0, 0) and modifier 3 give scale 0.6 and
    // direction (0.8, 0.6, 0), so the push is (48, 36, 0).
    scale = 1.0f - distance / radius;
  }
  const Vec3 from = position - Vec3(0.0f, upwardsModifier, 0.0f);
  const Vec3 offset = com - from;
  const float length = glm::length(offset);
  // At zero length there is no direction to divide out. Returning here also avoids waking a body
  // that would get no push.
  if (length < 1e-6f || scale <= 0.0f) return;
  AddForce(offset / length * (force * scale), mode);
}

bool Rigidbody::IsSleeping() const { return state_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
  btRigidBody& body = *state_->body;
  // Clearing the velocities makes a later wake-up start from rest instead of resuming the old
  // motion.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { state_->body->activate(true); }

}  // namespace platform
