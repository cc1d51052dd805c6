/*
 * Keeps each renderer's material slots and its place in the registry of enabled renderers. Two
 * lists run side by side by slot: materials_ holds what is drawn, owned_ the copies that belong to
 * this renderer. A copy counts as owned only while both lists hold the same pointer, so putting
 * another material in the slot is enough to end the ownership. Changes to the slots also move the
 * change stamp on.
 */
#include "platform/render/render_component.h"

#include "platform/render/renderer.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace platform {
const std::vector<RenderComponent*>& RenderComponent::Enabled() { return RegistryOf<RenderComponent>().items(); }

// The registry holds plain pointers, so a renderer destroyed while still joined has to leave here.
RenderComponent::~RenderComponent() { RegistryOf<RenderComponent>().Leave(*this); }

void RenderComponent::OnEnable() {
  Renderer::EnsureInstalled();
  RegistryOf<RenderComponent>().Join(*this);
}

void RenderComponent::OnDisable() {
  RegistryOf<RenderComponent>().Leave(*this);
  // Once out of the enabled list, no later frame would turn the flag off.
  visible_ = false;
}

void RenderComponent::ReflectRenderer(FieldVisitor& v) {
  MarkChanged();  // a reader may refill the slots
  Field(v, "materials", materials_);
  Field(v, "castShadows", castShadows);
  Field(v, "receiveShadows", receiveShadows);
}

const Material* RenderComponent::GetSharedMaterial(int slot) const {
  if (slot < 0 || slot >= materialCount()) return nullptr;
  return materials_[static_cast<std::size_t>(slot)].get();
}

std::shared_ptr<const Material> RenderComponent::GetSharedMaterialPtr(int slot) const {
  if (slot < 0 || slot >= materialCount()) return nullptr;
  return materials_[static_cast<std::size_t>(slot)].shared();
}

void RenderComponent::SetSharedMaterial(std::shared_ptr<const Material> m, int slot) {
  if (slot < 0) return;
  if (slot >= materialCount()) {
    materials_.resize(static_cast<std::size_t>(slot) + 1);
  }
  // Read before m is moved from on the next line; a null m stores an empty path.
  const std::string path = m ? m->name : std::string();
  materials_[static_cast<std::size_t>(slot)] = AssetRef<Material>(path, std::move(m));
  MarkChanged();
}

void RenderComponent::SetSharedMaterials(const std::vector<std::shared_ptr<const Material>>& list) {
  materials_.clear();
  // Marked here as well, so an empty list, which never reaches SetSharedMaterial, still counts as
  // a change.
  MarkChanged();
  for (std::size_t i = 0; i < list.size(); ++i) SetSharedMaterial(list[i], static_cast<int>(i));
}

Material& RenderComponent::material(int slot) {
  if (slot < 0) slot = 0;
  if (slot >= materialCount()) materials_.resize(static_cast<std::size_t>(slot) + 1);
  if (owned_.size() < materials_.size()) owned_.resize(materials_.size());
  auto& own = owned_[static_cast<std::size_t>(slot)];
  // Bound after the resizes above, which may move the slots.
  const AssetRef<Material>& shared = materials_[static_cast<std::size_t>(slot)];
  // Still ours only while the slot holds it (SetSharedMaterial and clones replace it).
  if (!own || shared.get() != own.get()) {
    own = shared ? shared->Clone() : DefaultMaterial().Clone();
    // A clone whose name already ends in the suffix is left alone, so "Red (Instance)" does not
    // gain a second one.
    if (!own->name.ends_with(" (Instance)")) own->name += " (Instance)";
    // The slot keeps the shared material's path even though it now holds the copy.
    materials_[static_cast<std::size_t>(slot)] = AssetRef<Material>(shared.path(), own);
    MarkChanged();
  }
  return *own;
}

void RenderComponent::SetMaterial(std::shared_ptr<Material> m, int slot) {
  if (slot < 0) return;
  SetSharedMaterial(m, slot);
  if (owned_.size() < materials_.size()) owned_.resize(materials_.size());
  // With the slot and owned_ holding the same pointer, material() returns m itself instead of
  // cloning it.
  owned_[static_cast<std::size_t>(slot)] = std::move(m);
}

const Material& RenderComponent::DrawMaterial(int slot) const {
  const Material* m = GetSharedMaterial(slot);
  return m ? *m : DefaultMaterial();
}

const Material& RenderComponent::DefaultMaterial() const {
  static const Material fallback = [] {
    Material m("Standard");
    m.name = "Default-Material";
    m.SetColor("_Color", Color(0.8f, 0.8f, 0.8f, 1.0f));
    return m;
  }();
  return fallback;
}

}  // namespace platform
