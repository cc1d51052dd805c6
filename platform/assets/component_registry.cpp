/*
 * Keeps the registered component types in two tables shared by the whole process, one by name and
 * one by C++ type, the second pointing into the first. Add fills both, and the other methods only
 * read them. A type may be added under several names: Find and All see each, while Of gives the
 * first.
 */
#include "platform/assets/component_registry.h"

#include <map>
#include <unordered_map>

#include "platform/log/log.h"

namespace platform {
namespace {

struct Tables {
  // Entries never move once added (node-based map), so pointers stay valid.
  std::map<std::string, ComponentType, std::less<>> byName;
  std::unordered_map<std::type_index, const ComponentType*> byType;
};

// Built on the first call, so Add also works while other files' static objects are still being
// initialised.
Tables& GetTables() {
  static Tables tables;
  return tables;
}

}  // namespace

bool ComponentRegistry::Add(std::type_index type, ComponentType entry) {
  Tables& t = GetTables();
  if (auto it = t.byName.find(entry.name); it != t.byName.end()) {
    auto known = t.byType.find(type);
    if (known != t.byType.end() && known->second == &it->second) return true;
    log::Error("Component type name '{}' is already registered for another type", entry.name);
    return false;
  }
  if (entry.name == "Transform") {
    log::Error("Component type name 'Transform' is reserved");
    return false;
  }
  // Copied, not moved, so that the stored entry keeps its own name.
  std::string name = entry.name;
  const ComponentType& stored = t.byName.emplace(std::move(name), std::move(entry)).first->second;
  t.byType.emplace(type, &stored);  // the first name of a type is the one written out
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  Tables& t = GetTables();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : &it->second;
}

// Matches the object's exact dynamic type; an unregistered subclass gives null, not its base's
// entry.
const ComponentType* ComponentRegistry::Of(const Component& component) {
  Tables& t = GetTables();
  auto it = t.byType.find(typeid(component));
  return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
  std::vector<const ComponentType*> all;
  for (const auto& [name, type] : GetTables().byName) all.push_back(&type);
  return all;
}

}  // namespace platform
