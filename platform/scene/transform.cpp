/*
 * Keeps each placement as local position, rotation and scale, and derives the world placement from
 * the chain of parents on demand. Setters write the local fields and call MarkDirty, which flags
 * the subtree; the next read of localToWorldMatrix rebuilds the cached matrix from the top down.
 * World-space setters first convert their value into the parent's space. SetParent and
 * SetSiblingIndex move the owning pointers between or within child lists, then tell the scene that
 * the hierarchy changed.
 */
#include "platform/scene/transform.h"

#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// Shared by all transforms, so MarkDirty never hands the same stamp to two of them.
std::uint64_t& GlobalStamp() {
  static std::uint64_t stamp = 1;
  return stamp;
}

// yaw(Y) · pitch(X) · roll(Z), degrees.
Quat FromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qy = glm::angleAxis(r.y, kVec3Up);
  const Quat qx = glm::angleAxis(r.x, kVec3Right);
  const Quat qz = glm::angleAxis(r.z, kVec3Forward);
  return qy * qx * qz;
}

// Shortest rotation taking direction `from` to direction `to` (unit vectors).
Quat RotationBetween(const Vec3& from, const Vec3& to) {
  const float d = glm::dot(from, to);
  // Near-opposite directions leave both 1 + d and the cross product close to zero, so the formula
  // below has no axis to use. A half turn about a perpendicular axis serves instead; Right steps
  // in when `from` lies along Up.
  if (d < -0.999999f) {
    Vec3 axis = glm::cross(kVec3Up, from);
    if (glm::dot(axis, axis) < 1e-12f) axis = glm::cross(kVec3Right, from);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const Vec3 c = glm::cross(from, to);
  // (1 + cos, sin · axis) points the same way as the half-angle quaternion, so normalising is
  // enough. At 90 degrees it is (1, axis), which becomes (0.707, 0.707 · axis).
  return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative angle such as -1e-9 rounds to exactly 360 after the addition above; this
  // brings it to 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Vec3 ToEuler(const Quat& q) {
  // Rotation matrix of yaw·pitch·roll; recover the angles from its columns.
  const Mat3 m = glm::mat3_cast(glm::normalize(q));
  // m * (0,0,1) = forward, m * (0,1,0) = up, m * (1,0,0) = right.
  const Vec3 f = m[2];
  // Positive pitch tips forward downwards, hence the minus sign. The clamp keeps rounding from
  // pushing asin outside its domain, which would give NaN.
  const float sinPitch = glm::clamp(-f.y, -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  if (std::abs(sinPitch) < 0.9999f) {
    yaw = std::atan2(f.x, f.z);
    roll = std::atan2(m[0].y, m[1].y);
  } else {
    // Looking straight up or down: fold roll into yaw.
    yaw = std::atan2(-m[0].z, m[0].x);
    // Only the combined turn can be recovered here: at pitch 90, yaw 30 with roll 10 reads back as
    // yaw 20 with roll 0.
    roll = 0.0f;
  }
  return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

}  // namespace

void Transform::MarkDirty() {
  // A dirty transform has dirty children all the way down (a matrix is only
  // made clean after its parent's), and nobody has read its stamp since it
  // moved on (ChangeStamp cleans), so its subtree has nothing left to mark.
  if (worldDirty_) return;
  worldDirty_ = true;
  changeStamp_ = ++GlobalStamp();
  for (const auto& child : sceneObject().children_) child->transform_->MarkDirty();
}

// Cleaning runs up through the ancestors too, so a later move of one of them gets past its early
// return in MarkDirty and reaches this transform.
std::uint64_t Transform::ChangeStamp() const {
  localToWorldMatrix();
  return changeStamp_;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}
Vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

namespace {
// translate · rotate · scale, written out: the same values the three
// matrices multiplied give (their other terms are exact zeros and ones).
Mat4 LocalMatrix(const Vec3& p, const Quat& q, const Vec3& s) {
  const Mat3 r = glm::mat3_cast(q);
  return Mat4(Vec4(r[0] * s.x, 0.0f), Vec4(r[1] * s.y, 0.0f), Vec4(r[2] * s.z, 0.0f), Vec4(p, 1.0f));
}

// a · b for matrices whose bottom row is 0 0 0 1, summed in the order a full
// product sums (the dropped terms add exact zeros).
Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int c = 0; c < 3; ++c) out[c] = a[0] * b[c][0] + a[1] * b[c][1] + a[2] * b[c][2];
  out[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
  return out;
}
}  // namespace

const Mat4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    const Mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
    if (Transform* p = parent()) {
      world_ = AffineProduct(p->localToWorldMatrix(), local);
    } else {
      world_ = local;
    }
    worldDirty_ = false;
  }
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
  // Built from the quaternions and not from the matrix, so uneven or negative scale does not
  // distort it. Each parent multiplies from the left.
  Quat q = localRotation_;
  for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  if (Transform* parentT = parent()) {
    // With w = 1 the parent's translation is taken off too: under an unturned, unscaled parent at
    // x = 10, world x = 12 becomes local x = 2.
    localPosition_ = Vec3(parentT->worldToLocalMatrix() * Vec4(p, 1.0f));
  } else {
    localPosition_ = p;
  }
  MarkDirty();
}

void Transform::SetRotation(const Quat& q) {
  if (Transform* parentT = parent()) {
    // World rotation is parent · local, so local is inverse(parent) · world: a yaw of 120 under a
    // parent at 90 is stored as 30.
    localRotation_ = glm::normalize(glm::inverse(parentT->rotation()) * q);
  } else {
    localRotation_ = glm::normalize(q);
  }
  MarkDirty();
}

// Each call writes one local field and reads only the parent, so their order does not matter, and
// the second MarkDirty finds the flag already set.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetRotation(q);
  SetPosition(p);
}

Vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }

void Transform::SetForward(const Vec3& direction) {
  if (glm::dot(direction, direction) < 1e-12f) return;
  const Vec3 f = glm::normalize(direction);
  SetRotation(RotationBetween(kVec3Forward, f));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}
Vec3 Transform::TransformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
  return glm::inverse(rotation()) * world;
}
// With w = 0 the translation drops out. For an unturned object at x = 5 with scale 2, local (1, 0,
// 0) gives 7 in x as a point, 2 as a vector and 1 as a direction.
Vec3 Transform::TransformVector(const Vec3& local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 0.0f));
}
Vec3 Transform::InverseTransformVector(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 0.0f));
}

void Transform::Translate(const Vec3& delta, bool relativeToSelf) {
  SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  const Quat r = FromEuler(eulerDegrees);
  if (worldSpace) {
    // Multiplying on the left turns about world axes; on the right, as below, about the object's
    // own.
    SetRotation(r * rotation());
  } else {
    SetLocalRotation(localRotation_ * r);
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  if (glm::dot(axis, axis) < 1e-12f) return;
  const Quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Swings the offset from the pivot: with the pivot at the origin and 90 degrees about up, (1, 0,
  // 0) goes to (0, 0, -1).
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  const Vec3 dir = worldPoint - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  const Vec3 f = glm::normalize(dir);
  Vec3 r = glm::cross(worldUp, f);
  // A target straight along worldUp leaves no sideways direction to build on, so the shortest turn
  // is used.
  if (glm::dot(r, r) < 1e-12f) {
    SetRotation(RotationBetween(kVec3Forward, f));
    return;
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  SetRotation(glm::quat_cast(Mat3(r, u, f)));
}

Transform* Transform::parent() const {
  SceneObject* p = sceneObject().parent_;
  return p ? p->transform_ : nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  SceneObject& self = sceneObject();
  if (newParent == parent()) return;
  // IsChildOf is true for the object itself, so parenting to itself is refused too. With asserts
  // off, nothing changes.
  if (newParent && newParent->IsChildOf(*this)) {
    assert(!"SetParent would make a cycle");
    return;
  }
  // Read before any relinking, since afterwards these walks would go through the new parent.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();

  // The old branch loses a child.
  if (self.parent_) self.scene_->MarkHierarchyChanged(*self.parent_);
  // Take ownership out of the old place.
  std::unique_ptr<SceneObject> owned;
  auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == &self) {
        owned = std::move(*it);
        list.erase(it);
        return;
      }
    }
  };
  if (self.parent_) {
    take(self.parent_->children_);
  } else {
    take(self.scene_->roots_);
  }
  assert(owned);

  if (newParent) {
    SceneObject& p = newParent->sceneObject();
    self.parent_ = &p;
    if (p.scene_ != self.scene_) self.SetSceneRecursive(p.scene_);
    p.children_.push_back(std::move(owned));
  } else {
    self.parent_ = nullptr;
    self.scene_->roots_.push_back(std::move(owned));
  }

  if (keepWorld) {
    Transform* p = parent();
    if (p) {
      localRotation_ = glm::normalize(glm::inverse(p->rotation()) * worldRot);
      localPosition_ = Vec3(p->worldToLocalMatrix() * Vec4(worldPos, 1.0f));
      const Vec3 ps = p->lossyScale();
      // Undoes the parent's scale per axis: 6 in the world under a parent of 2 is stored as 3. A
      // parent scale of 0 gives 0 in place of a division by zero.
      localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                         ps.z != 0 ? worldScale.z / ps.z : 0.0f);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  MarkDirty();
  self.scene_->MarkHierarchyChanged(self);
  const bool parentActive = self.parent_ ? self.parent_->activeInHierarchy_ : true;
  self.UpdateActiveInHierarchy(parentActive);
}

int Transform::childCount() const { return static_cast<int>(sceneObject().children_.size()); }

Transform& Transform::GetChild(int index) const {
  assert(index >= 0 && index < childCount());
  return *sceneObject().children_[static_cast<std::size_t>(index)]->transform_;
}

// Each path part is matched against direct children only, and the first match in sibling order is
// taken with no going back. An empty path returns this transform.
Transform* Transform::Find(std::string_view namePath) const {
  const Transform* current = this;
  while (!namePath.empty()) {
    const auto slash = namePath.find('/');
    const std::string_view part = namePath.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : current->sceneObject().children_) {
      if (child->name() == part) {
        next = child->transform_;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    // npos + 1 wraps to 0, so without this the last name would be searched for again one level
    // down.
    if (slash == std::string_view::npos) break;
    namePath.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(current);
}

namespace {
std::vector<std::unique_ptr<SceneObject>>& SiblingList(SceneObject& self) {
  if (SceneObject* p = self.parentObject()) return const_cast<std::vector<std::unique_ptr<SceneObject>>&>(p->children());
  return const_cast<std::vector<std::unique_ptr<SceneObject>>&>(self.scene().roots());
}
}  // namespace

int Transform::GetSiblingIndex() const {
  auto& list = SiblingList(sceneObject());
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &sceneObject()) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList(sceneObject());
  const int current = GetSiblingIndex();
  if (current < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == current) return;
  auto owned = std::move(list[static_cast<std::size_t>(current)]);
  list.erase(list.begin() + current);
  // The index is the final position, counted after the removal: in A B C D, moving A to 2 gives B
  // C A D.
  list.insert(list.begin() + index, std::move(owned));
  sceneObject().scene().MarkHierarchyChanged(sceneObject());
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList(sceneObject()).size()) - 1); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

}  // namespace platform

