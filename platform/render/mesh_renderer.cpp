/*
 * Gives mesh renderers their world bounds and, for skinned ones, the matrices and points of the
 * current pose. A rigid renderer transforms the mesh's own box and caches the result; a skinned
 * one builds its box from the bones on each call. SkinMatrix is the shared step:
 * ComputeSkinMatrices lists it for each bind pose, and BakeVertex blends it for one vertex. It
 * reads the mesh without a check, so its callers test for one first.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/transform.h"

namespace platform {

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  // The name is read before the pointer is moved away below.
  const std::string path = mesh ? mesh->name : std::string();
  mesh_ = AssetRef<Mesh>(path, std::move(mesh));
  MarkChanged();
}

Bounds MeshRenderer::worldBounds() const {
  if (!mesh_) return {transform().position(), Vec3(0.0f)};
  // Worked out again only after the object moved (most of a stage stands still).
  const std::uint64_t stamp = transform().ChangeStamp();
  const Bounds& local = mesh_->bounds();
  // The stamp tells of moves only; comparing the box as well catches another mesh or recalculated
  // bounds.
  if (stamp != boundsStamp_ || local.center != boundsOf_.center || local.extents != boundsOf_.extents) {
    bounds_ = local.Transformed(transform().localToWorldMatrix());
    boundsStamp_ = stamp;
    boundsOf_ = local;
  }
  return bounds_;
}

void MeshRenderer::Reflect(FieldVisitor& v) {
  Field(v, "mesh", mesh_);
  ReflectRenderer(v);
}

// --- skinned ---------------------------------------------------------------------

void SkinnedMeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  const std::string path = mesh ? mesh->name : std::string();
  mesh_ = AssetRef<Mesh>(path, std::move(mesh));
  MarkChanged();
}

Mat4 SkinnedMeshRenderer::SkinMatrix(std::size_t bone) const {
  if (bone < bones.size())
    if (Transform* t = bones[bone].Get()) return t->localToWorldMatrix() * mesh_->bindPoses[bone];
  // A missing bone follows the renderer's own transform, so its vertices stay with the object
  // unposed.
  return transform().localToWorldMatrix();
}

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Mat4>& out) const {
  out.clear();
  if (!mesh_) return;
  for (std::size_t i = 0; i < mesh_->bindPoses.size(); ++i) out.push_back(SkinMatrix(i));
}

Vec3 SkinnedMeshRenderer::BakeVertex(std::size_t index) const {
  if (!mesh_ || index >= mesh_->vertices.size()) return transform().position();
  const Vec4 p(mesh_->vertices[index], 1.0f);
  if (!mesh_->isSkinned() || index >= mesh_->boneWeights.size() || index >= mesh_->boneIndices.size())
    return Vec3(transform().localToWorldMatrix() * p);
  Vec4 sum(0.0f);
  for (int k = 0; k < 4; ++k) {
    const float w = mesh_->boneWeights[index][k];
    // The sum is not divided by the total weight, so weights must add up to 1. Weights 0.75 and
    // 0.25 on bone results x = 2 and x = 4 give 2.5.
    if (w > 0.0f) sum += w * (SkinMatrix(mesh_->boneIndices[index][k]) * p);
  }
  return Vec3(sum);
}

Bounds SkinnedMeshRenderer::worldBounds() const {
  if (!mesh_) return {transform().position(), Vec3(0.0f)};
  // Bones bound the pose; the mesh's largest half-size covers flesh round them.
  const Vec3 e = mesh_->bounds().extents;
  // Extents (0.5, 1, 0.25) give a pad of 0.6 on each side.
  const float pad = std::max({e.x, e.y, e.z}) * 0.6f;
  bool any = false;
  Bounds b;
  for (const auto& bone : bones) {
    if (Transform* t = bone.Get()) {
      const Vec3 p = t->position();
      // The first bone replaces the default box, which would otherwise pull the origin in.
      if (!any) b = {p, Vec3(0.0f)};
      else b.Encapsulate(p);
      any = true;
    }
  }
  if (!any) return mesh_->bounds().Transformed(transform().localToWorldMatrix());
  b.extents += Vec3(pad);
  return b;
}

void SkinnedMeshRenderer::Reflect(FieldVisitor& v) {
  Field(v, "mesh", mesh_);
  Field(v, "bones", bones);
  Field(v, "rootBone", rootBone);
  ReflectRenderer(v);
}

}  // namespace platform
