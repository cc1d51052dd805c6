// KnifePush: the shove a knife gives the body part it struck, shared by
// every character that falls as a ragdoll.
//
// By the struck part's layer: head (19) up by `headForceUp` and out by
// `headForce`; body (18) up by `bodyForceUp` and out by `bodyForce`; other
// parts (20) flat by `otherBodyForce`; any other layer gets no push. The
// knife's flight direction gives the horizontal heading. The push is a
// velocity change on the rigid body the struck collider belongs to.
// Does not: push a part with no free rigid body (a bat, a root collider), deal damage or slow the game.
#pragma once

#include "core/settings.h"
#include "platform/math/types.h"

namespace platform {
class Transform;
}

namespace knife_push {

/// The velocity change for a part on `layer` struck by a knife flying along `k`.
platform::Vec3 VelocityChange(int layer, const platform::Vec3& k, const HyperCasual::Core::Settings::EnemyForce& force);

/// Applies it to `targetHit`'s rigid body; false when the part has none.
bool Push(platform::Transform& targetHit, const platform::Vec3& k, const HyperCasual::Core::Settings::EnemyForce& force);

}  // namespace knife_push
