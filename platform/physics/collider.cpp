/*
 * Registers a collider with the physics world on enabling and takes it out on disabling or
 * destruction. Size and centre changes only mark ColliderState, while a trigger change
 * re-registers at once and a material change is passed on directly.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"

namespace platform {

void Collider::Reflect(FieldVisitor& v) {
  Field(v, "isTrigger", isTrigger_);
  Field(v, "center", center_);
  Field(v, "material", material_);
}

using detail::PhysicsWorld;

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

// Removal here can repeat that of OnDisable and OnDestroy, so RemoveCollider must accept a
// collider already taken out. ForgetIgnores runs even without a world.
Collider::~Collider() {
  if (auto* world = PhysicsWorld::IfExists()) world->RemoveCollider(*this);
  PhysicsWorld::ForgetIgnores(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable() {
  if (auto* world = PhysicsWorld::IfExists()) world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (auto* world = PhysicsWorld::IfExists()) world->RemoveCollider(*this);
  PhysicsWorld::ForgetIgnores(*this);
}

void Collider::ShapeChanged() {
  state_->shapeDirty = true;
  state_->stamp = 0;
}

// The flag changes before AddCollider runs; an unregistered collider just stores it.
void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // Moves between the body's compound and an object of its own; pairs start over.
  if (auto* world = PhysicsWorld::IfExists(); world && state_->registered) {
    world->RemoveCollider(*this);
    world->AddCollider(*this);
  }
}

// shapeDirty stays as it is: moving the centre changes the placement, not the size.
void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  state_->stamp = 0;
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
  material_ = material;
  PhysicsWorld::MaterialChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return state_->body; }

SceneObject* Contact::otherObject() const {
  Collider* c = collider.Get();
  return c ? &c->sceneObject() : nullptr;
}

}  // namespace platform
