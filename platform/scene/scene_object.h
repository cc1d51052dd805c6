// SceneObject: a named node of the scene tree with a Transform, components and
// children.
//
// Ownership: a scene owns its root objects, each object owns its children and
// components. Create objects with Scene::CreateObject or SceneObject::Create
// (into the active scene); remove them with Destroy (end of frame, optionally
// after a delay on scaled time) or DestroyNow (tests, template building).
// Activation: SetActive(false) stops updates, timed routines and contacts of
// the whole subtree and calls OnDisable; SetActive(true) calls OnEnable (and
// OnCreate for components never created). Queries walk in child order, which
// is also creation order for objects built in one go.
// Does not: copy itself (templates clone through assets/), or allow a raw
// pointer to be kept across frames (use Ref<SceneObject>).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace platform {

class Scene;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  /// Creates an object in the active scene (under `parent` when given).
  static SceneObject& Create(std::string name = "Object", Transform* parent = nullptr);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer 0–31 (names in physics/layers.h). Changing it counts at once for
  /// physics collisions and queries.
  int layer() const { return layer_; }
  void SetLayer(int layer);
  /// Raised for the physics layer when the layer changes (version number).
  std::uint32_t LayerStamp() const { return layerStamp_; }
  /// Moves on whenever any object's layer changes.
  static std::uint64_t AnyLayerChange();

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }
  SceneObject* parentObject() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

  /// Moves on whenever the tree's shape changes at this object or below it
  /// (as Scene::hierarchyVersion does for the whole scene), so a value worked
  /// out from one subtree is kept while the rest of the scene changes.
  std::uint64_t subtreeVersion() const { return subtreeVersion_; }

  /// True once Destroy has been asked for this object or an ancestor.
  bool IsBeingDestroyed() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (o->destroyRequested_) return true;
    return false;
  }

  // --- components ---------------------------------------------------------
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component), Component::CallbackMaskOf<T>());
    return ref;
  }
  /// Adds an already built component (the template registry uses this).
  Component& AttachComponent(std::unique_ptr<Component> component, std::uint16_t callbacks);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  }
  /// Depth first, this object first. Inactive objects are skipped unless asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  /// This object first, then each ancestor.
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (includeInactive || o->activeInHierarchy_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const SceneObject* o = this; o; o = o->parent_)
      if (includeInactive || o->activeInHierarchy_) o->GetComponents(out);
    return out;
  }

 private:
  friend class Scene;
  friend class SceneManager;
  friend void Destroy(SceneObject*, float);
  friend void Destroy(Component*, float);
  friend class Transform;
  friend class Component;
  SceneObject(Scene& scene, std::string name);

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
  }
  void UpdateActiveInHierarchy(bool parentActive);
  void SetSceneRecursive(Scene* scene);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  std::uint32_t layerStamp_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  std::uint64_t subtreeVersion_ = 0;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  Transform* transform_ = nullptr;  // components_[0]
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

// --- destruction -----------------------------------------------------------
/// Destroys the object (with its children and components) at the end of the
/// frame, or after `delaySeconds` of scaled game time.
void Destroy(SceneObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
/// Destroys at once (tests, template building). Never call it on an object
/// whose components are running further up the stack.
void DestroyNow(SceneObject* object);
void DestroyNow(Component* component);

// --- Component query bodies (need SceneObject) ------------------------------
template <typename T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace platform
