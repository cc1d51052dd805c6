// RenderComponent: the base of everything that draws (mesh, skinned mesh,
// particle and trail renderers): its material slots, shadow switches and
// visibility.
//
// Materials: slot i holds a shared material. sharedMaterial() reads it and
// never copies. material() gives this renderer its own copy on first use and
// puts the copy in the slot, so later writes change this renderer only; the
// asset and other renderers keep theirs. SetMaterial(m) puts a material in
// the slot as this renderer's own (no further copy); SetSharedMaterial drops
// the renderer's copy. An empty slot draws with a default material.
// A renderer draws while it is enabled and its object active in the
// hierarchy, on the object's layer (see Camera::cullingMask).
// Stored fields: "materials" (material resource paths), "castShadows",
// "receiveShadows".
// Does not: draw itself (the Renderer collects enabled renderers each frame).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"

namespace platform {

class RenderComponent : public Component {
 public:
  enum class Kind { Mesh, SkinnedMesh, Particles, Trail };

  bool castShadows = true;
  bool receiveShadows = true;

  Kind kind() const { return kind_; }

  // --- materials ---------------------------------------------------------------
  const Material* sharedMaterial() const { return GetSharedMaterial(0); }
  const Material* GetSharedMaterial(int slot) const;
  std::shared_ptr<const Material> GetSharedMaterialPtr(int slot = 0) const;
  void SetSharedMaterial(std::shared_ptr<const Material> material, int slot = 0);
  void SetSharedMaterials(const std::vector<std::shared_ptr<const Material>>& materials);
  /// This renderer's own material in `slot`, copied from the shared one on first use.
  Material& material(int slot = 0);
  /// Puts `material` in the slot as this renderer's own.
  void SetMaterial(std::shared_ptr<Material> material, int slot = 0);
  int materialCount() const { return static_cast<int>(materials_.size()); }

  /// The material drawn in `slot` (the default one when the slot is empty).
  const Material& DrawMaterial(int slot) const;

  /// World-space bounds of what it draws this frame.
  virtual Bounds worldBounds() const = 0;
  /// Drawn by some camera in the last rendered frame.
  bool isVisible() const { return visible_; }

  // The renderer's bookkeeping (Renderer only): enabled renderers of active
  // objects, in creation order.
  static const std::vector<RenderComponent*>& Enabled();
  void SetVisible(bool visible) { visible_ = visible; }
  /// Moves on when the material slots or the mesh change (not values inside a material).
  std::uint32_t ChangeStamp() const { return changeStamp_; }

 protected:
  explicit RenderComponent(Kind kind) : kind_(kind) {}
  ~RenderComponent() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Declares the shared fields (materials, shadow switches).
  void ReflectRenderer(FieldVisitor& v);
  /// The material an empty slot draws with.
  virtual const Material& DefaultMaterial() const;
  void MarkChanged() { ++changeStamp_; }

 private:
  Kind kind_;
  std::vector<AssetRef<Material>> materials_;
  std::vector<std::shared_ptr<Material>> owned_;  // this renderer's copies, by slot
  bool visible_ = false;
  std::uint32_t changeStamp_ = 1;
};

}  // namespace platform
