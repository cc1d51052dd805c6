// MeshRenderer: draws a mesh at its object's transform, submesh i with
// material slot i (the last slot repeats when there are fewer materials).
//
// Renderers that share a mesh and a material are drawn together in one
// instanced draw call, so repeat meshes freely; a renderer with its own
// material copy (material()) draws in a batch of its own.
// Use: auto& r = obj.AddComponent<MeshRenderer>(); r.SetMesh(Primitives::Box());
//      r.SetSharedMaterial(MaterialLibrary::Load("Materials/Crate"));
// Stored fields: "mesh" (mesh resource path), plus RenderComponent's.
// Does not: skin or morph (SkinnedMeshRenderer skins).
#pragma once

#include <memory>
#include <string>

#include "platform/render/render_component.h"

namespace platform {

class MeshRenderer final : public RenderComponent {
 public:
  MeshRenderer() : RenderComponent(Kind::Mesh) {}

  const Mesh* mesh() const { return mesh_.get(); }
  std::shared_ptr<const Mesh> meshPtr() const { return mesh_.shared(); }
  void SetMesh(std::shared_ptr<const Mesh> mesh);

  Bounds worldBounds() const override;

  std::string_view TypeName() const override { return "MeshRenderer"; }
  void Reflect(FieldVisitor& v) override;

 private:
  AssetRef<Mesh> mesh_;
  // World bounds as of the transform's ChangeStamp and the mesh they were made for.
  mutable Bounds bounds_;
  mutable std::uint64_t boundsStamp_ = 0;
  mutable Bounds boundsOf_;  // the mesh's own bounds they were made from
};

}  // namespace platform
