// ComponentRegistry: component type names → factories, for templates and
// clones.
//
// Use: in the component's own .cpp (a file that is linked anyway),
//   KNIFELINE_REGISTER_COMPONENT(Fighter)
// or, from start-up code, ComponentRegistry::Register<Fighter>("Fighter").
// The registered name is what templates write as "type"; the registry also
// knows the callbacks mask (which per-frame calls the type overrides), so a
// factory-made component is walked exactly like one added with AddComponent.
// Does not: register Transform (every object has one; templates set it with
// the "transform" key), or unregister.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/component.h"

namespace platform {

struct ComponentType {
  std::string name;
  std::unique_ptr<Component> (*create)() = nullptr;
  std::uint16_t callbacks = 0;
};

class ComponentRegistry {
 public:
  /// Registers T under `name`. Registering the same type and name again is
  /// harmless; a name taken by another type is a logged error (returns false).
  template <typename T>
  static bool Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
    return Add(typeid(T), ComponentType{std::move(name), [] { return std::unique_ptr<Component>(new T()); },
                                        Component::CallbackMaskOf<T>()});
  }

  /// The type registered under `name`, or nullptr.
  static const ComponentType* Find(std::string_view name);
  /// The registered type of this component's dynamic type, or nullptr.
  static const ComponentType* Of(const Component& component);
  /// Every registered type, in name order (tools and round-trip tests).
  static std::vector<const ComponentType*> All();

 private:
  static bool Add(std::type_index type, ComponentType entry);
};

}  // namespace platform

#define KNIFELINE_REGISTER_COMPONENT_JOIN2(a, b) a##b
#define KNIFELINE_REGISTER_COMPONENT_JOIN(a, b) KNIFELINE_REGISTER_COMPONENT_JOIN2(a, b)
/// Registers a component type under its own (unqualified) name at start-up.
#define KNIFELINE_REGISTER_COMPONENT(Type)                                                   \
  [[maybe_unused]] static const bool KNIFELINE_REGISTER_COMPONENT_JOIN(kRegistered_, __LINE__) = \
      ::platform::ComponentRegistry::Register<Type>(#Type)
