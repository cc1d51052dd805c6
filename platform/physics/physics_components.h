// Joins physics to the template registry: the component types templates may
// name and the layer names they may write. Built only with platform/assets.
//
// Use: call RegisterPhysicsComponents() once at start-up, before templates
// load (RegisterEngineComponents in platform/components does it for every
// engine library). Calling it again is harmless and names the layers again
// (after a LayerNames::Reset()).
// Type names: Rigidbody, BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider, HingeJoint, LimbJoint. Layer names: kLayerTable (layers.h).
// Does not: give MeshCollider's "mesh" field a loader (triangles come from
// render meshes, which physics does not know; RegisterEngineComponents adds it).
#pragma once

namespace platform {

/// Registers the physics components and fills LayerNames from kLayerTable.
void RegisterPhysicsComponents();

}  // namespace platform
