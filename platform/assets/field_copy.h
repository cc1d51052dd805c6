// Copying reflected fields from one component to another of the same type,
// with references moved onto the copy's own objects.
//
// Models: a source's fields are collected once as slots (type + address);
// CopyFields then visits the destination and assigns slot by slot. An IdMap
// says where each referenced object of the source went; references to
// anything it does not know stay as they are (a clone of a live object keeps
// pointing at the world outside it). Template prototypes hold "placeholder"
// ids that never name a live object; they always map through the IdMap.
// Use: internal to templates and Instantiate.
// Does not: copy Transform (clones set it through its setters), or create
// components.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/reflect.h"

namespace platform {

struct FieldSlot {
  std::string_view name;
  const FieldType* type = nullptr;
  const void* value = nullptr;
  bool holdsRefs = false;  ///< the value contains at least one reference
};

/// The stored fields of `component`, in Reflect order.
std::vector<FieldSlot> CollectSlots(Component& component);

/// Placeholder ids: index `kPlaceholderBase + n`, a generation no live slot
/// reaches before the index would; Object::Lookup returns nullptr for them.
inline constexpr std::uint32_t kPlaceholderBase = 0x80000000u;
inline ObjectId PlaceholderId(std::uint32_t n) { return {kPlaceholderBase + n, 0xFFFFFFFFu}; }
inline bool IsPlaceholder(ObjectId id) { return id.index >= kPlaceholderBase && id.generation == 0xFFFFFFFFu; }

/// Where each source object went in a copy.
class IdMap {
 public:
  explicit IdMap(std::uint32_t placeholders = 0) : dense_(placeholders) {}
  void Add(ObjectId from, ObjectId to);
  /// The copy of `id`; an unmapped placeholder becomes empty, any other id stays.
  ObjectId Map(ObjectId id) const;

 private:
  std::vector<ObjectId> dense_;  // by placeholder number
  std::unordered_map<ObjectId, ObjectId> sparse_;
};

/// Assigns `slots` (collected from a component of the same type) into
/// `destination` and maps its references through `map`.
void CopyFields(const std::vector<FieldSlot>& slots, Component& destination, const IdMap& map);

}  // namespace platform
