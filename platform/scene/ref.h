// Ref<T>: a handle to a scene object or component that reads as empty once the
// target is destroyed.
//
// Use: `Ref<Enemy> target = enemy;` then `if (target) target->TakeHit(...)`.
// T may be a component, SceneObject, or an interface a component implements
// (looked up with dynamic_cast). Comparisons compare identity.
// Does not: keep the target alive, or notice a target that is only disabled.
#pragma once

#include <type_traits>

#include "platform/scene/object.h"

namespace platform {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Set(target); }
  Ref(T& target) { Set(&target); }
  template <typename U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& other) { Set(other.Get()); }

  /// Makes a Ref from a raw id (the template loader and clone use this).
  static Ref FromId(ObjectId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

  T* Get() const {
    Object* object = Object::Lookup(id_);
    if (!object) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(object);
    } else {
      return dynamic_cast<T*>(object);
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  void Set(T* target) {
    if (!target) return;
    if constexpr (std::is_base_of_v<Object, T>) {
      id_ = target->Id();
    } else {
      // An interface: find the Object it belongs to.
      if (auto* object = dynamic_cast<Object*>(target)) id_ = object->Id();
    }
  }

  ObjectId id_;
};

}  // namespace platform
