/*
 * Keeps the data derived from a mesh's vertices and triangles up to date, and joins meshes
 * together. Boxes are stored as centre and half-size but grown through their min and max corners.
 * AppendSubMesh is the complete join: it has AppendGeometry copy the arrays, then records the new
 * index range, refreshes the bounds and marks the mesh changed.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Bounds::Encapsulate(const Vec3& point) {
  const Vec3 mn = glm::min(min(), point);
  const Vec3 mx = glm::max(max(), point);
  *this = FromMinMax(mn, mx);
}

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(const Vec3& p) const {
  const Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const Mat4& m) const {
  // Centre moves with the matrix; the extents grow by the absolute rotation-scale part.
  const Vec3 c = Vec3(m * Vec4(center, 1.0f));
  const Mat3 a(glm::abs(Vec3(m[0])), glm::abs(Vec3(m[1])), glm::abs(Vec3(m[2])));
  // Extents (2, 1, 1) turned 90 degrees about z become (1, 2, 1). Without the absolute values,
  // negative matrix entries would shrink the box.
  return {c, a * extents};
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex, not zero, so the box does not stretch to the origin.
  Vec3 mn = vertices[0], mx = vertices[0];
  for (const Vec3& v : vertices) {
    mn = glm::min(mn, v);
    mx = glm::max(mx, v);
  }
  bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Left unnormalised on purpose: its length is twice the triangle's area, which gives larger
    // triangles more weight in the sums below.
    const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    const float len = glm::length(n);
    // Unused vertices and zero-area triangles leave a sum with no direction, so they get up and
    // avoid a division by zero.
    n = len > 1e-12f ? n / len : kVec3Up;
  }
  MarkChanged();
}

SubMesh Mesh::GetSubMesh(int index) const {
  if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
  if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
  return subMeshes[static_cast<std::size_t>(index)];
}

void Mesh::AppendGeometry(const Mesh& other, const Mat4& transform, const Mat3& normalMatrix) {
  // Taken before any vertex is added, because the other mesh's indices count from its own vertex
  // 0.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // Pads the optional arrays first, so that the entries pushed below land at the same index as
  // their vertex.
  normals.resize(vertices.size(), kVec3Up);
  uv.resize(vertices.size(), Vec2(0.0f));
  const bool hadColors = !colors.empty() || !other.colors.empty();
  if (hadColors && colors.size() < vertices.size()) colors.resize(vertices.size(), Color(1.0f));
  for (std::size_t i = 0; i < other.vertices.size(); ++i) {
    vertices.push_back(Vec3(transform * Vec4(other.vertices[i], 1.0f)));
    normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i]) : kVec3Up);
    uv.push_back(i < other.uv.size() ? other.uv[i] : Vec2(0.0f));
    if (hadColors) colors.push_back(i < other.colors.size() ? other.colors[i] : Color(1.0f));
  }
  for (std::uint32_t index : other.indices) indices.push_back(base + index);
}

void Mesh::AppendSubMesh(const Mesh& other, const Mat4& transform) {
  // An empty list means one submesh of all indices. That range must be written down before a
  // second is added, or the old triangles would belong to none.
  if (subMeshes.empty() && !indices.empty()) subMeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
  const auto start = static_cast<std::uint32_t>(indices.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
  AppendGeometry(other, transform, glm::transpose(glm::inverse(Mat3(transform))));
  subMeshes.push_back({start, static_cast<std::uint32_t>(other.indices.size())});
  RecalculateBounds();
  MarkChanged();
}

}  // namespace platform
