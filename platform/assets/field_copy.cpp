/*
 * Copies reflected fields between two components of the same type and redirects the object
 * references inside them. CollectSlots runs Reflect on the source and notes where each field
 * lives; CopyFields runs Reflect on the destination and pairs fields with slots by visiting order.
 * The slots point into the source, so it must stay alive and in place until the last copy made
 * from them.
 */
#include "platform/assets/field_copy.h"

#include <cassert>

namespace platform {
namespace {

bool HoldsRefs(const FieldType& type, const void* value);

class RefScan final : public FieldVisitor {
 public:
  void Visit(std::string_view, const FieldType& type, void* value) override { found = found || HoldsRefs(type, value); }
  bool found = false;
};

bool HoldsRefs(const FieldType& type, const void* value) {
  switch (type.kind) {
    case FieldKind::ObjectRef: return true;
    case FieldKind::List: {
      const std::size_t n = type.listSize(value);
      // A non-empty list of references is enough, even if the references in it are empty. Lists of
      // plain values are ruled out by element kind on the next line, without walking them.
      if (type.element->kind == FieldKind::ObjectRef) return n > 0;
      if (type.element->kind != FieldKind::List && type.element->kind != FieldKind::Record) return false;
      for (std::size_t i = 0; i < n; ++i)
        if (HoldsRefs(*type.element, type.listAt(const_cast<void*>(value), i))) return true;
      return false;
    }
    case FieldKind::Record: {
      RefScan scan;
      type.reflect(const_cast<void*>(value), scan);
      return scan.found;
    }
    default: return false;
  }
}

void RemapRefs(const FieldType& type, void* value, const IdMap& map);

class RefRemap final : public FieldVisitor {
 public:
  explicit RefRemap(const IdMap& map) : map_(map) {}
  void Visit(std::string_view, const FieldType& type, void* value) override { RemapRefs(type, value, map_); }

 private:
  const IdMap& map_;
};

void RemapRefs(const FieldType& type, void* value, const IdMap& map) {
  switch (type.kind) {
    case FieldKind::ObjectRef: type.setRef(value, map.Map(type.getRef(value))); return;
    case FieldKind::List:
      for (std::size_t i = 0, n = type.listSize(value); i < n; ++i) RemapRefs(*type.element, type.listAt(value, i), map);
      return;
    case FieldKind::Record: {
      RefRemap remap(map);
      type.reflect(value, remap);
      return;
    }
    default: return;
  }
}

class SlotCollector final : public FieldVisitor {
 public:
  void Visit(std::string_view name, const FieldType& type, void* value) override {
    // HoldsRefs runs once here, so repeated copies from the same slots can skip the remap walk for
    // fields without references.
    slots.push_back({name, &type, value, HoldsRefs(type, value)});
  }
  std::vector<FieldSlot> slots;
};

class SlotCopier final : public FieldVisitor {
 public:
  SlotCopier(const std::vector<FieldSlot>& slots, const IdMap& map) : slots_(slots), map_(map) {}
  void Visit([[maybe_unused]] std::string_view name, const FieldType& type, void* value) override {
    // Reflect visits the same fields every time; a mismatch is a bug in it.
    assert(next_ < slots_.size() && slots_[next_].type == &type && slots_[next_].name == name);
    // With asserts compiled out, a mismatched field keeps its own value instead of being assigned
    // from a slot of another type.
    if (next_ >= slots_.size() || slots_[next_].type != &type) return;
    const FieldSlot& slot = slots_[next_++];
    type.assign(value, slot.value);
    // Must follow assign, which has just brought in the source's ids; RemapRefs rewrites them in
    // place.
    if (slot.holdsRefs) RemapRefs(type, value, map_);
  }

 private:
  const std::vector<FieldSlot>& slots_;
  const IdMap& map_;
  std::size_t next_ = 0;
};

}  // namespace

std::vector<FieldSlot> CollectSlots(Component& component) {
  SlotCollector collector;
  component.Reflect(collector);
  return std::move(collector.slots);
}

void IdMap::Add(ObjectId from, ObjectId to) {
  if (IsPlaceholder(from)) {
    const std::uint32_t n = from.index - kPlaceholderBase;
    // Adding placeholder 5 to a table of 3 grows it to 6; numbers 3 and 4 stay empty ids until
    // they are added.
    if (n >= dense_.size()) dense_.resize(n + 1);
    dense_[n] = to;
  } else {
    sparse_[from] = to;
  }
}

ObjectId IdMap::Map(ObjectId id) const {
  if (IsPlaceholder(id)) {
    const std::uint32_t n = id.index - kPlaceholderBase;
    return n < dense_.size() ? dense_[n] : ObjectId{};
  }
  if (sparse_.empty()) return id;
  auto it = sparse_.find(id);
  return it == sparse_.end() ? id : it->second;
}

void CopyFields(const std::vector<FieldSlot>& slots, Component& destination, const IdMap& map) {
  SlotCopier copier(slots, map);
  destination.Reflect(copier);
}

}  // namespace platform
