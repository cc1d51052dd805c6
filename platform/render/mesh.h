// Mesh: triangle geometry with normals, texture coordinates, vertex colours,
// submeshes (one per material slot) and, for skinned meshes, bone weights and
// bind poses.
//
// Winding: a triangle's front face is the one its cross(b - a, c - a) points
// out of (seen from the front, the corners run clockwise in the engine's
// left-handed axes). Units: metres (world units).
// Use: fill the arrays, call RecalculateBounds() (and RecalculateNormals() if
// none were given), then hand it to a MeshRenderer as shared_ptr. After
// changing a mesh that is in use, call MarkChanged() so it is uploaded again.
// Skinning: boneIndices/boneWeights per vertex (up to four bones, weights
// summing to 1), bindPoses[i] = the inverse of bone i's local-to-mesh matrix
// at bind time (see SkinnedMeshRenderer).
// Does not: optimise or weld vertices, or keep more than 65536 bones.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/gpu_resource.h"

namespace platform {

/// An axis-aligned box: centre and half-size (extents).
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
  void Encapsulate(const Vec3& point);
  void Encapsulate(const Bounds& other);
  bool Contains(const Vec3& point) const;
  /// The box around this box after `matrix` (rotations make it grow).
  Bounds Transformed(const Mat4& matrix) const;
};

struct SubMesh {
  std::uint32_t indexStart = 0;
  std::uint32_t indexCount = 0;
};

class Mesh : public GpuResource {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;                 ///< one per vertex, or empty
  std::vector<Vec2> uv;                      ///< one per vertex, or empty
  std::vector<Color> colors;                 ///< one per vertex, or empty (white)
  std::vector<std::uint32_t> indices;        ///< three per triangle
  std::vector<SubMesh> subMeshes;            ///< empty: one submesh of all indices
  std::vector<std::array<std::uint16_t, 4>> boneIndices;  ///< skinned meshes
  std::vector<Vec4> boneWeights;                           ///< skinned meshes
  std::vector<Mat4> bindPoses;                             ///< one per bone

  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();

  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh GetSubMesh(int index) const;
  bool isSkinned() const { return !boneWeights.empty() && !bindPoses.empty(); }
  std::size_t triangleCount() const { return indices.size() / 3; }

  /// Appends `other` as a new submesh, its vertices moved by `transform`.
  void AppendSubMesh(const Mesh& other, const Mat4& transform = Mat4(1.0f));
  /// Appends `other`'s vertices moved by `transform` (normals by
  /// `normalMatrix`, then normalised) and its triangles to the last submesh;
  /// the caller sets submeshes, bounds and MarkChanged.
  void AppendGeometry(const Mesh& other, const Mat4& transform, const Mat3& normalMatrix);

 private:
  Bounds bounds_;
};

}  // namespace platform
