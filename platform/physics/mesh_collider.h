// MeshCollider: a triangle mesh for static level geometry.
//
// Use: `obj.AddComponent<MeshCollider>().SetMesh(vertices, indices);` with
// vertices in local space (metres) and three indices per triangle. Bad data
// (an index count that is not a multiple of three, an index out of range) is
// logged and leaves the collider empty: it then collides with nothing.
// Does not: move as part of a dynamic body (Bullet has no mass for a surface);
// use it without a body or on a kinematic one. It has no inside: queries and
// contacts see its triangles only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace platform {

class MeshCollider final : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  std::string_view TypeName() const override { return "MeshCollider"; }

  /// Replaces the mesh. Returns false (and logs) when the data is unusable.
  bool SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  float Volume(const Vec3&) const override { return 0.0f; }
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace platform
