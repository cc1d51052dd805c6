// StateReport: the JSON summary a script's `state` line prints.
//
// Each subsystem adds a section once (the game adds its controller's values);
// Build() asks every section in the order they were added.
// PrintableJson() is the one way the tools write JSON for people and checks:
// strings from stored data may hold bytes that are not UTF-8 (a store edited
// by hand), and those print as U+FFFD instead of stopping the run.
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

/// JSON text of `value` (compact, or indented by `indent` spaces), with every
/// byte sequence that is not UTF-8 replaced by U+FFFD.
std::string PrintableJson(const nlohmann::json& value, int indent = -1);

}  // namespace platform
