// PhysicsMaterial: the surface of a collider.
//
// Models: friction and bounciness. Where two colliders touch, each value is
// the average of the two colliders' values. A body made of several colliders
// uses the material of its first solid collider (Bullet keeps one surface per
// body).
// Use: `collider.SetMaterial({.friction = 0.2f, .bounciness = 0.8f})`; in a
// template, "material": {"friction": 0.2, "bounciness": 0.8}.
// Does not: model separate static and dynamic friction or other combine modes.
#pragma once

#include "platform/scene/reflect.h"

namespace platform {

struct PhysicsMaterial {
  float friction = 0.6f;    ///< Coulomb friction coefficient, >= 0
  float bounciness = 0.0f;  ///< restitution, 0 (no bounce) … 1 (elastic)
  friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
  void Reflect(FieldVisitor& v) {
    Field(v, "friction", friction);
    Field(v, "bounciness", bounciness);
  }
};

}  // namespace platform
