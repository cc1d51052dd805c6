// Transform: position, rotation and scale of a scene object, and its place in
// the object tree.
//
// Models: local placement relative to the parent; the world matrix is cached
// and recomputed only when the object or an ancestor moved (dirty flags). The
// children's order is the order of SceneObject::children (sibling index).
// Every object has exactly one Transform, created with it; it cannot be
// removed. ChangeStamp() moves on whenever the world placement changes, so the
// physics layer can tell a transform moved by game code from its own writes.
// Axes: +Z forward, +Y up, +X right; Euler angles in degrees, yaw·pitch·roll.
// Does not: store non-uniform scale under rotated parents exactly (lossy scale
// is the usual approximation), or notify anyone; readers poll ChangeStamp().
#pragma once

#include <string_view>

#include "platform/math/types.h"
#include "platform/scene/component.h"

namespace platform {

class Transform final : public Component {
 public:
  Transform() = default;

  std::string_view TypeName() const override { return "Transform"; }
  void Reflect(FieldVisitor& visitor) override;

  // --- local placement ---------------------------------------------------
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const;  ///< degrees
  void SetLocalEulerAngles(const Vec3& degrees);

  // --- world placement ---------------------------------------------------
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const;  ///< degrees
  void SetEulerAngles(const Vec3& degrees);

  Vec3 forward() const { return rotation() * kVec3Forward; }
  Vec3 right() const { return rotation() * kVec3Right; }
  Vec3 up() const { return rotation() * kVec3Up; }
  /// Turns the object so that +Z points along `direction` (world).
  void SetForward(const Vec3& direction);

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;  ///< rotation only
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Vec3 TransformVector(const Vec3& local) const;  ///< rotation and scale
  Vec3 InverseTransformVector(const Vec3& world) const;

  /// Moves by `delta`, in world space or (relativeToSelf) in local axes.
  void Translate(const Vec3& delta, bool relativeToSelf = false);
  /// Rotates by Euler degrees, about local axes or (worldSpace) world axes.
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kVec3Up);

  // --- tree ----------------------------------------------------------------
  Transform* parent() const;
  Transform& root();
  /// Moves this object under `parent` (nullptr: a root of its scene). With
  /// keepWorld the world placement is kept, otherwise the local one.
  void SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const;
  Transform& GetChild(int index) const;
  /// Finds a descendant by name or by a path "a/b/c" of names.
  Transform* Find(std::string_view namePath) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;  ///< true for itself too

  /// Moves on every time the world placement changes (and brings the world
  /// matrix up to date, so that the next change moves it on again).
  std::uint64_t ChangeStamp() const;

 private:
  friend class SceneObject;
  void MarkDirty();
  void SetWorldInternal(const Vec3& p, const Quat& q);

  Vec3 localPosition_{0.0f};
  Quat localRotation_ = QuatIdentity();
  Vec3 localScale_{1.0f};
  mutable Mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
  std::uint64_t changeStamp_ = 1;
};

}  // namespace platform
