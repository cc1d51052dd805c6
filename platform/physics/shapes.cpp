// The concrete collider shapes: their Bullet shapes and volumes.
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

using detail::ToBt;

// BuildShape applies this floor but Volume does not, so a flat box still collides while its volume
// is zero.
constexpr float kMinSize = 1e-4f;  // metres; degenerate shapes are kept this thick

// A triangle mesh shape that owns its triangles.
class OwnedMeshShape final : public btBvhTriangleMeshShape {
 public:
  // The base is built first and reads the triangles for its tree while the parameter still owns
  // them. Moving the pointer into mesh_ afterwards leaves the mesh at the same address, so the raw
  // pointer held by Bullet stays valid.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};

// Takes the larger scale of the two axes across the capsule. It relies on Axis values matching
// vector indices: for Y (1) it reads indices 2 and 0, so radius 0.5 with scale (2, 5, 3) gives
// 1.5.
float CapsuleRadius(float radius, CapsuleCollider::Axis axis, const Vec3& scale) {
  const int a = static_cast<int>(axis);
  return radius * std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
}

}  // namespace

// --- BoxCollider ----------------------------------------------------------------

void BoxCollider::SetSize(const Vec3& size) {
  // The sign is kept as given; BuildShape and Volume take the absolute value.
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
  // Bullet takes half extents, while size_ is the full width: size (2, 0, 1) at scale 1 becomes
  // (1, 0.0001, 0.5).
  const Vec3 half = glm::max(glm::abs(size_) * scale * 0.5f, Vec3(kMinSize));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps the margin inside a box; a thin box needs a thin margin.
  const float minHalf = std::min({half.x, half.y, half.z});
  // A smallest half extent of 0.5 keeps the 0.04 margin, while 0.1 lowers it to 0.02. The switch
  // is at 0.2.
  box->setMargin(std::min(btScalar(0.04), btScalar(0.2f * minHalf)));
  return box;
}

float BoxCollider::Volume(const Vec3& scale) const {
  const Vec3 s = glm::abs(size_) * scale;
  return s.x * s.y * s.z;
}

// --- SphereCollider -------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
  // A Bullet sphere has a single radius, so uneven scale uses the largest axis: radius 0.5 with
  // scale (1, 3, 2) becomes 1.5. Volume makes the same choice, so that weight and shape agree.
  const float r = std::max(std::abs(radius_) * std::max({scale.x, scale.y, scale.z}), kMinSize);
  return std::make_unique<btSphereShape>(r);
}

float SphereCollider::Volume(const Vec3& scale) const {
  const float r = std::abs(radius_) * std::max({scale.x, scale.y, scale.z});
  return 4.0f / 3.0f * glm::pi<float>() * r * r * r;
}

// --- CapsuleCollider ------------------------------------------------------------

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(Axis axis) {
  // The axis also decides which scale components stretch the length and which the radius, so the
  // shape must be rebuilt even if radius and height stay the same.
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
  const float r = std::max(CapsuleRadius(std::abs(radius_), direction_, scale), kMinSize);
  const float length = std::abs(height_) * scale[static_cast<int>(direction_)];
  // The height includes both caps: radius 0.5 and height 2 leave a straight part of 1. A height
  // below the diameter leaves 0, which is a sphere of the full radius, taller than the height
  // asked for.
  const float cylinder = std::max(length - 2.0f * r, 0.0f);  // Bullet counts the straight part only
  switch (direction_) {
    case Axis::X: return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case Axis::Z: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    // Bullet's plain capsule stands along Y, so this case falls out to the return below.
    case Axis::Y: break;
  }
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

float CapsuleCollider::Volume(const Vec3& scale) const {
  const float r = CapsuleRadius(std::abs(radius_), direction_, scale);
  const float length = std::abs(height_) * scale[static_cast<int>(direction_)];
  const float cylinder = std::max(length - 2.0f * r, 0.0f);
  // A cylinder plus two half spheres, with πr² taken out: radius 0.5 and a straight part of 1 give
  // about 1.31.
  return glm::pi<float>() * r * r * (cylinder + 4.0f / 3.0f * r);
}

// --- stored fields --------------------------------------------------------------

void BoxCollider::Reflect(FieldVisitor& v) {
  // The fields shared by colliders are visited before the shape's own.
  Collider::Reflect(v);
  Field(v, "size", size_);
}

void SphereCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  Field(v, "radius", radius_);
}

void CapsuleCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  Field(v, "radius", radius_);
  Field(v, "height", height_);
  Field(v, "direction", direction_);
}

// --- MeshCollider ---------------------------------------------------------------

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  auto mesh = std::make_shared<CollisionMesh>(CollisionMesh{std::move(vertices), std::move(indices)});
  // Hands over to the other overload, so raw arrays pass the same index checks as a shared mesh.
  return SetMesh(AssetRef<CollisionMesh>("", std::move(mesh)));
}

// A null mesh is accepted and clears the collider, returning true. A mesh that fails a check also
// clears it, so the previous mesh does not stay in use after a false result.
bool MeshCollider::SetMesh(AssetRef<CollisionMesh> mesh) {
  const std::string& name = sceneObject().name();
  const std::size_t vertexCount = mesh ? mesh->vertices.size() : 0;
  const std::vector<std::uint32_t> none;
  const std::vector<std::uint32_t>& indices = mesh ? mesh->indices : none;
  bool ok = indices.size() % 3 == 0;
  if (!ok) log::Error("MeshCollider on '{}': {} indices is not a whole number of triangles", name, indices.size());
  // Stops at the first bad index, so one broken mesh logs one error. With 4 vertices, index 3
  // passes and 4 fails.
  for (std::size_t i = 0; ok && i < indices.size(); ++i) {
    if (indices[i] >= vertexCount) {
      log::Error("MeshCollider on '{}': index {} at {} is past the {} vertices", name, indices[i], i, vertexCount);
      ok = false;
    }
  }
  mesh_ = ok ? std::move(mesh) : AssetRef<CollisionMesh>();
  ShapeChanged();
  return ok;
}

const std::vector<Vec3>& MeshCollider::vertices() const {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::vector<Vec3> kNone;
  return mesh_ ? mesh_->vertices : kNone;
}

const std::vector<std::uint32_t>& MeshCollider::indices() const {
  static const std::vector<std::uint32_t> kNone;
  return mesh_ ? mesh_->indices : kNone;
}

void MeshCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  Field(v, "mesh", mesh_);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
  // Without triangles there is nothing to build a tree from, so the caller has to handle a null
  // shape.
  if (!mesh_ || mesh_->indices.empty()) return nullptr;
  const CollisionMesh& source = *mesh_;
  // The first flag selects 32-bit indices. Vertices are added without merging, three per triangle,
  // so 30,000 triangles already make 90,000 vertices, more than 16 bits can number.
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  // Scale is baked into the copied vertices, so a new scale needs a new shape.
  auto at = [&](std::uint32_t i) { return ToBt(source.vertices[i] * scale); };
  // Comparing i + 2 avoids subtracting from an unsigned size and skips an incomplete last
  // triangle: 7 indices yield 2 triangles.
  for (std::size_t i = 0; i + 2 < source.indices.size(); i += 3)
    mesh->addTriangle(at(source.indices[i]), at(source.indices[i + 1]), at(source.indices[i + 2]), false);
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace platform
