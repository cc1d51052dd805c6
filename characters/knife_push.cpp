#include "characters/knife_push.h"

#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

using namespace platform;

namespace knife_push {

Vec3 VelocityChange(int layer, const Vec3& k, const HyperCasual::Core::Settings::EnemyForce& force) {
  switch (layer) {
    case layers::kEnemyHead: return Vec3(k.x, force.headForceUp, k.z) * force.headForce;
    case layers::kEnemyBody: return Vec3(k.x, force.bodyForceUp, k.z) * force.bodyForce;
    case layers::kEnemyLimb: return Vec3(k.x, 0.0f, k.z) * force.otherBodyForce;
    default: return Vec3(0.0f);
  }
}

bool Push(Transform& targetHit, const Vec3& k, const HyperCasual::Core::Settings::EnemyForce& force) {
  // A collider may sit on a child of the body it belongs to; a part with no
  // free body (a bat, a root trigger) is not pushed.
  Rigidbody* body = targetHit.sceneObject().GetComponentInParent<Rigidbody>(true);
  if (!body || body->isKinematic()) return false;
  body->AddForce(VelocityChange(targetHit.sceneObject().layer(), k, force), ForceMode::VelocityChange);
  return true;
}

}  // namespace knife_push
