#include "platform/scene/object.h"

#include <vector>

namespace platform {
namespace {

using Slot = detail::ObjectSlot;

struct Registry {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::uint64_t nextSerial = 1;
  std::size_t live = 0;
};

// Never destroyed: objects still alive while other statics are torn down at
// exit (a loaded scene, cached templates) must still find their slots.
Registry& GetRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

Object::Object() {
  Registry& r = GetRegistry();
  std::uint32_t index;
  if (!r.freeSlots.empty()) {
    index = r.freeSlots.back();
    r.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.emplace_back();
    detail::gObjectSlots = r.slots.data();
    detail::gObjectSlotCount = static_cast<std::uint32_t>(r.slots.size());
  }
  Slot& slot = r.slots[index];
  if (++slot.generation == 0) slot.generation = 1;  // zero means "no object"
  slot.object = this;
  id_ = {index, slot.generation};
  serial_ = r.nextSerial++;
  ++r.live;
}

Object::~Object() {
  Registry& r = GetRegistry();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  r.freeSlots.push_back(id_.index);
  --r.live;
}


std::size_t Object::LiveCount() { return GetRegistry().live; }

}  // namespace platform
