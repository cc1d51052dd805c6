/*
 * Binds physics component types to the strings templates name them by, then copies the layer table
 * into the name registry; it keeps no state of its own.
 */
#include "platform/physics/physics_components.h"

#include <string>

#include "platform/assets/component_registry.h"
#include "platform/assets/layer_names.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/layers.h"
#include "platform/physics/limb_joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace platform {

void RegisterPhysicsComponents() {
  // Templates depend on the string, not the C++ type: a class can be renamed while its string
  // stays, but changing a string breaks templates that use it.
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<MeshCollider>("MeshCollider");
  ComponentRegistry::Register<HingeJoint>("HingeJoint");
  ComponentRegistry::Register<LimbJoint>("LimbJoint");
  // Each name is filed under the entry's own number, not its position, so the table may have gaps.
  for (const LayerName& layer : kLayerTable) LayerNames::Set(layer.number, std::string(layer.name));
}

}  // namespace platform
