// MeshCollider: a triangle mesh for static level geometry.
//
// Use: `obj.AddComponent<MeshCollider>().SetMesh(vertices, indices);` with
// vertices in local space (metres) and three indices per triangle. Bad data
// (an index count that is not a multiple of three, an index out of range) is
// logged and leaves the collider empty: it then collides with nothing.
// Templates name the triangles as an asset: "mesh": "Meshes/Box" (a
// CollisionMesh, made by the component registration from the render mesh of
// the same path). The triangles are shared, so clones cost nothing.
// Does not: move as part of a dynamic body (Bullet has no mass for a surface);
// use it without a body or on a kinematic one. It has no inside: queries and
// contacts see its triangles only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/collider.h"

namespace platform {

/// The triangles of a MeshCollider: local vertices (metres), three indices
/// per triangle, every index below vertices.size().
struct CollisionMesh {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
};

class MeshCollider final : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  std::string_view TypeName() const override { return "MeshCollider"; }

  /// Replaces the mesh. Returns false (and logs) when the data is unusable.
  bool SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  /// Uses a shared triangle asset (checked like SetMesh's data).
  bool SetMesh(AssetRef<CollisionMesh> mesh);
  const AssetRef<CollisionMesh>& mesh() const { return mesh_; }
  const std::vector<Vec3>& vertices() const;
  const std::vector<std::uint32_t>& indices() const;

  /// Stored fields: Collider's and "mesh".
  void Reflect(FieldVisitor& v) override;

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  float Volume(const Vec3&) const override { return 0.0f; }

  AssetRef<CollisionMesh> mesh_;
};

}  // namespace platform
