// Collider: the base of the shapes that take part in physics.
//
// Models: a shape placed at `center` (local, metres) on its object. A collider
// belongs to the nearest Rigidbody on its object or an ancestor; the solid
// colliders of one body form its compound shape, and a collider without a body
// is static. A trigger collider reports overlaps (OnTriggerEnter/Stay/Exit)
// instead of pushing back. Sizes and the centre are scaled by the transform's
// lossy scale. Disabling the component (or deactivating the object) takes the
// collider out of the world; touching pairs then get their exit calls.
// Use: `obj.AddComponent<BoxCollider>().SetSize({1, 2, 1});` and a Rigidbody
// on the object or a parent for it to move. Changes take effect at the next
// physics step or query.
// Does not: collide with colliders of its own body, or collide two static
// colliders (one side needs a body, kinematic counts).
#pragma once

#include <memory>

#include "platform/math/types.h"
#include "platform/physics/physics_material.h"
#include "platform/scene/component.h"

class btCollisionShape;

namespace platform {

class Rigidbody;
namespace detail {
struct ColliderState;
class PhysicsWorld;
}  // namespace detail

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// Local offset of the shape's centre (metres, scaled with the object).
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);
  const PhysicsMaterial& material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);

  /// The body this collider belongs to, as of the last physics sync
  /// (nullptr: static or not yet in the world).
  Rigidbody* attachedRigidbody() const;

  /// Stored fields "isTrigger", "center", "material"; shapes add theirs.
  void Reflect(FieldVisitor& v) override;

 protected:
  Collider();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Subclasses call this when their size changes.
  void ShapeChanged();

 private:
  friend class detail::PhysicsWorld;
  /// The Bullet shape for an (absolute) lossy scale; nullptr when there is
  /// nothing to collide with (an empty mesh).
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const = 0;
  /// Volume (cubic metres) at that scale: spreads a body's mass over its
  /// colliders. Zero for shapes without an inside (meshes).
  virtual float Volume(const Vec3& scale) const = 0;

  Vec3 center_{0.0f};
  PhysicsMaterial material_;
  bool isTrigger_ = false;
  std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace platform
