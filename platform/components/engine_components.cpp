/*
 * Gathers the start-up registration of the engine's libraries into one call and adds the collision
 * mesh loader, which joins physics data to render data.
 */
#include "platform/components/engine_components.h"

#include "platform/animation/animation_components.h"
#include "platform/assets/resources.h"
#include "platform/audio/audio_components.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_components.h"
#include "platform/render/mesh.h"
#include "platform/render/render_assets.h"
#include "platform/ui/ui_components.h"

namespace platform {
namespace {

// A collision mesh is the triangle list of the render mesh at the same path.
Result<std::shared_ptr<const CollisionMesh>> LoadCollisionMesh(const AssetSource& source) {
  // Goes through the resource cache's own Mesh loading, so a missing or broken mesh comes back as
  // that load's error, passed on unchanged.
  auto mesh = Resources::TryLoad<Mesh>(source.path);
  if (!mesh) return mesh.error();
  return std::make_shared<const CollisionMesh>(CollisionMesh{(*mesh)->vertices, (*mesh)->indices});
}

}  // namespace

void RegisterEngineComponents() {
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterAudioComponents();
  RegisterUiComponents();
  RegisterAnimationComponents();
  // The loader runs only when a collision mesh is requested, and by then Mesh itself must be
  // loadable.
  Resources::RegisterLoader<CollisionMesh>("collision mesh", "", LoadCollisionMesh);
}

}  // namespace platform
