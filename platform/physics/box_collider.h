// BoxCollider: an oriented box.
// Use: `obj.AddComponent<BoxCollider>().SetSize({2, 1, 2});` (full edge
// lengths in metres, local axes, scaled by the object's lossy scale).
// Does not: round its edges; a thin box still gets a small collision margin.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider final : public Collider {
 public:
  std::string_view TypeName() const override { return "BoxCollider"; }
  /// Full edge lengths (metres).
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size);

  /// Stored fields: Collider's and "size".
  void Reflect(FieldVisitor& v) override;

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override;
  Vec3 size_{1.0f};
};

}  // namespace platform
