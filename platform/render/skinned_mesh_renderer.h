// SkinnedMeshRenderer: draws a skinned mesh deformed by a list of bones.
//
// Models: bones[i] is the Transform that moves the vertices weighted to bone
// i; the mesh's bindPoses[i] takes a vertex from mesh space to that bone's
// space at bind time, so the skinning matrix is bone.localToWorld ·
// bindPose. Skinning runs on the GPU (up to 64 bones per mesh). A bone that is
// missing (destroyed, or never set) leaves its vertices with this renderer's
// own transform. Bounds follow the bones, widened by the mesh's size.
// Use: r.SetMesh(body); r.bones = {hips, spine, head}; r.rootBone = hips;
// Stored fields: "mesh", "bones", "rootBone", plus RenderComponent's.
// Does not: blend shapes, or skin on the CPU except for BakeVertex (particle
// emission from the surface uses it).
#pragma once

#include <memory>
#include <vector>

#include "platform/render/render_component.h"
#include "platform/scene/transform.h"

namespace platform {

class SkinnedMeshRenderer final : public RenderComponent {
 public:
  static constexpr int kMaxBones = 64;

  SkinnedMeshRenderer() : RenderComponent(Kind::SkinnedMesh) {}

  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;

  const Mesh* sharedMesh() const { return mesh_.get(); }
  std::shared_ptr<const Mesh> meshPtr() const { return mesh_.shared(); }
  void SetMesh(std::shared_ptr<const Mesh> mesh);

  /// Mesh space to world, per bone (the size of the mesh's bind poses).
  void ComputeSkinMatrices(std::vector<Mat4>& out) const;
  /// World position of vertex `index` as drawn now.
  Vec3 BakeVertex(std::size_t index) const;

  Bounds worldBounds() const override;

  std::string_view TypeName() const override { return "SkinnedMeshRenderer"; }
  void Reflect(FieldVisitor& v) override;

 private:
  Mat4 SkinMatrix(std::size_t bone) const;
  AssetRef<Mesh> mesh_;
};

}  // namespace platform
