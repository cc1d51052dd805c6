// StateReport: the JSON summary a script's `state` line prints.
//
// Each subsystem adds a section once (the game adds its controller's values);
// Build() asks every section in the order they were added.
// Does not: persist anything or run outside the main thread.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class StateReport {
 public:
  using Section = std::function<void(nlohmann::json& out)>;
  /// Adds or replaces the section of this name.
  static void Add(const std::string& name, Section section);
  static nlohmann::json Build();
};

}  // namespace platform
