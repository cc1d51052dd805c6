// Identity of everything that lives in a scene.
//
// Models: every SceneObject and Component is an Object with an ObjectId, a
// slot index plus a generation. The registry maps live ids to objects; when an
// object is destroyed its slot's generation moves on, so an old id (and every
// Ref<T> holding it) reads as empty from then on.
// Use: hold Ref<T> (scene/ref.h) across frames, never a raw pointer.
// Does not: own objects (scenes and scene objects do) or work across threads:
// everything runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

/// A generation-checked handle value. A zero generation is "no object".
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

/// Base of SceneObject and Component: registers itself while it lives.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return id_; }
  /// Creation serial number: orders updates and queries deterministically.
  std::uint64_t Serial() const { return serial_; }

  /// The live object with this id, or nullptr once it has been destroyed.
  /// Inline: tweens, routines and handles look objects up every frame.
  static Object* Lookup(ObjectId id);
  /// Number of live objects (tests and memory checks).
  static std::size_t LiveCount();

 protected:
  Object();

 private:
  ObjectId id_;
  std::uint64_t serial_ = 0;
};

namespace detail {
// The registry's slot table, published for the inline lookup. Constant
// initialised, so reading it needs no start-up guard.
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};
inline ObjectSlot* gObjectSlots = nullptr;
inline std::uint32_t gObjectSlotCount = 0;
}  // namespace detail

inline Object* Object::Lookup(ObjectId id) {
  if (!id || id.index >= detail::gObjectSlotCount) return nullptr;
  const detail::ObjectSlot& slot = detail::gObjectSlots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace platform

template <>
struct std::hash<platform::ObjectId> {
  std::size_t operator()(platform::ObjectId id) const noexcept {
    return (static_cast<std::size_t>(id.generation) << 32) ^ id.index;
  }
};
