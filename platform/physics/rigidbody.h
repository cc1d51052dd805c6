// Rigidbody: makes its object (and the colliders on it and below it) move
// under physics.
//
// Models: a Bullet rigid body whose shape is the compound of its solid
// colliders; the centre of mass is the volume-weighted centre of those
// colliders, the inertia is theirs (diagonal in the object's axes; exact for
// a body of one solid, whose turn the Bullet frame carries). The body
// and the Transform are kept in step both ways: moving the Transform in game
// code teleports the body at the next step (velocities kept); each step
// writes the body's placement back. Units: kg, m, s, radians for angular
// velocity. Drag multiplies the velocity by 1/(1 + drag·dt) each step.
// Kinematic bodies are moved by game code only; MovePosition/MoveRotation
// move them during the next step with the matching velocity, so they push
// dynamic bodies (on a dynamic body the move is a teleport). Constraints
// freeze motion along world axes. Continuous detection sweeps a fast body
// between steps so it does not tunnel through thin colliders.
// Use: `auto& rb = obj.AddComponent<Rigidbody>(); rb.SetMass(2);
//       rb.AddForce({0, 10, 0}, ForceMode::Impulse);`
// Removing the component (Destroy) leaves the colliders static or hands them
// to the next body up the tree.
// Does not: interpolate between steps, clamp angular speed, or apply torque
// from explosions (they push at the centre of mass).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"

namespace platform {

namespace detail {
struct BodyState;
class PhysicsWorld;
}  // namespace detail

enum class ForceMode {
  Force,           ///< newtons, spread over the next step
  Acceleration,    ///< m/s², over the next step, independent of mass
  Impulse,         ///< newton seconds, at once
  VelocityChange,  ///< m/s, at once, independent of mass
};

/// Axes frozen by a body (bit flags, combine with |).
enum RigidbodyConstraints : std::uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class CollisionDetectionMode { Discrete, Continuous };
KNIFELINE_ENUM_NAMES(CollisionDetectionMode, "Discrete", "Continuous")

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;
  std::string_view TypeName() const override { return "Rigidbody"; }

  float mass() const { return mass_; }  ///< kg, > 0
  void SetMass(float kilograms);
  float drag() const { return drag_; }  ///< linear drag, 1/s, >= 0
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  std::uint32_t constraints() const { return constraints_; }
  void SetConstraints(std::uint32_t constraints);
  CollisionDetectionMode collisionDetectionMode() const { return ccd_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  Vec3 velocity() const;  ///< m/s, world
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  ///< radians per second, world axes
  void SetAngularVelocity(const Vec3& w);
  /// Velocity of the body at a world point (m/s).
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  /// Placement of the body (its object's origin) as the physics sees it.
  Vec3 position() const;
  Quat rotation() const;
  /// Centre of mass in the object's axes, relative to its origin (metres).
  Vec3 centerOfMass() const;
  Vec3 worldCenterOfMass() const;

  /// Moves the body to `position` in the next physics step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  /// Force at a world point: also turns the body.
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  /// Torque in world axes (N·m for Force; rad/s² or rad/s for the
  /// mass-independent modes).
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// A push away from `position`: `force` × (1 − distance/radius) along the
  /// line from the explosion point lowered by `upwardsModifier` metres to the
  /// centre of mass; distance is measured from `position` to the centre of
  /// mass; nothing beyond `radius`. A radius <= 0 means full force at any
  /// distance.
  void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  /// Speeds below which the body may fall asleep (m/s, rad/s).
  float sleepLinearThreshold() const { return sleepLinear_; }
  float sleepAngularThreshold() const { return sleepAngular_; }
  void SetSleepThresholds(float linear, float angular);

  /// Stored fields: "mass", "drag", "angularDrag", "useGravity",
  /// "isKinematic", "constraints" (the bit flags above as a number),
  /// "collisionDetectionMode", "sleepLinearThreshold", "sleepAngularThreshold".
  void Reflect(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::PhysicsWorld;
  void ApplyDynamicsSettings();
  bool TransformMoved() const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float sleepLinear_ = 0.1f;
  float sleepAngular_ = 0.1f;
  std::uint32_t constraints_ = kConstraintsNone;
  CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace platform
