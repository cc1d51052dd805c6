// LiveRegistry<T> and TreeCache<T>: what the frame needs to find,
// without scanning the scene for it.
//
// LiveRegistry models the components of one type that are live now
// (cameras, lights, canvases, renderers): a component joins in OnEnable and
// leaves in OnDisable (which also runs before OnDestroy), so the list holds
// exactly the active, enabled ones. The list is kept in creation order (the
// objects' serial numbers), whatever order they were enabled in, so the
// frame's behaviour never depends on enable history. Leave() is safe to call
// for a component that is not listed (destructors call it as a guard).
// Use: void OnEnable() override { RegistryOf<Camera>().Join(*this); }
//      void OnDisable() override { RegistryOf<Camera>().Leave(*this); }
//      ~Camera() override { RegistryOf<Camera>().Leave(*this); }
//
// TreeCache models a value worked out from the tree around an object (the
// groups above it, the graphics below it, ...). It keeps the value until the
// object's scene reports a new hierarchyVersion (or another object asks), so
// walks happen only after the tree changed. Narrower scopes keep the value
// through changes elsewhere: TreeScope::Below for a value worked out from
// the subtree below the object (the graphics of a canvas), TreeScope::Tree
// for one worked out from the tree the object is in (the groups above an
// element): only changes below its topmost ancestor refill it.
// Use: cache.Get(object, [&](std::vector<Ref<CanvasGroup>>& out) { ...walk... });
//      TreeCache<std::vector<Ref<Graphic>>, TreeScope::Below> graphics;
// Does not: notice changes that are not the tree's shape (a value stored on
// a component, a moved transform): read those at use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/scene.h"

namespace platform {

template <typename T>
class LiveRegistry {
 public:
  /// Adds `item` at its place in creation order (no-op when listed).
  void Join(T& item) {
    auto it = Find(item);
    if (it != items_.end() && *it == &item) return;
    items_.insert(it, &item);
    ++version_;
  }
  /// Removes `item` (no-op when not listed).
  void Leave(T& item) {
    auto it = Find(item);
    if (it == items_.end() || *it != &item) return;
    items_.erase(it);
    ++version_;
  }
  bool Contains(const T& item) const {
    auto it = const_cast<LiveRegistry*>(this)->Find(const_cast<T&>(item));
    return it != items_.end() && *it == &item;
  }
  /// The listed components, in creation order.
  const std::vector<T*>& items() const { return items_; }
  /// Moves on with every join and leave.
  std::uint64_t version() const { return version_; }

 private:
  typename std::vector<T*>::iterator Find(T& item) {
    const std::uint64_t serial = item.Serial();
    return std::lower_bound(items_.begin(), items_.end(), serial,
                            [](const T* a, std::uint64_t s) { return a->Serial() < s; });
  }

  std::vector<T*> items_;
  std::uint64_t version_ = 0;
};

/// The one registry of type T. Never destroyed: scenes torn down at exit
/// still take their components off.
template <typename T>
LiveRegistry<T>& RegistryOf() {
  static auto* registry = new LiveRegistry<T>();
  return *registry;
}

/// What a TreeCache's value is worked out from: the whole scene (any change
/// in the object's scene refills it), the object's own subtree, or the tree
/// it is in (its topmost ancestor's subtree).
enum class TreeScope { Scene, Below, Tree };

template <typename T, TreeScope Scope = TreeScope::Scene>
class TreeCache {
 public:
  /// The value for `object`; `fill(out)` runs when the tree changed since the
  /// last call (or the object is another one) and fills the cleared value.
  template <typename Fill>
  const T& Get(const SceneObject& object, Fill&& fill) const {
    const std::uint64_t version = VersionOf(object);
    if (version != version_ || object.Id() != object_) {
      value_ = T{};
      fill(value_);
      version_ = version;
      object_ = object.Id();
    }
    return value_;
  }
  /// Forgets the value: the next Get fills it again.
  void Invalidate() { version_ = 0; }

 private:
  // Versions are unique across scenes and subtrees, so an object moved into
  // another tree never finds its old tree's version there.
  static std::uint64_t VersionOf(const SceneObject& object) {
    if constexpr (Scope == TreeScope::Below) return object.subtreeVersion();
    if constexpr (Scope == TreeScope::Tree) {
      const SceneObject* top = &object;
      while (const SceneObject* up = top->parentObject()) top = up;
      return top->subtreeVersion();
    }
    return object.scene().hierarchyVersion();
  }

  mutable T value_{};
  mutable std::uint64_t version_ = 0;
  mutable ObjectId object_;
};

}  // namespace platform
