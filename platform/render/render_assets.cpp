// Joins the renderer to the resource store and the template registry: the
// material loader ("Materials/Enemy" → Materials/Enemy.mat) and the
// component types templates may name. Built only with platform/assets.
#include "platform/assets/component_registry.h"
#include "platform/assets/resources.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/trail_renderer.h"

namespace platform {

bool RegisterRenderAssets() {
  static const bool done = [] {
    Resources::RegisterLoader<Material>(
        "Material", ".mat", [](const AssetSource& source) -> Result<std::shared_ptr<const Material>> {
          auto text = Resources::ReadFile(source.file);
          if (!text) return text.error();
          auto material = MaterialLibrary::Parse(*text, source.file);
          if (!material) return material.error();
          (*material)->name = source.path;
          return std::shared_ptr<const Material>(*material);
        });
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
    return true;
  }();
  return done;
}

namespace {
[[maybe_unused]] const bool kRegistered = RegisterRenderAssets();
}  // namespace

}  // namespace platform
