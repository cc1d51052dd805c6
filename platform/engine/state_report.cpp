/*
 * Keeps a list of named callbacks and runs them over one shared JSON object to build a report.
 */
#include "platform/engine/state_report.h"

#include <utility>
#include <vector>

namespace platform {
namespace {
std::vector<std::pair<std::string, StateReport::Section>>& Sections() {
  static std::vector<std::pair<std::string, StateReport::Section>> sections;
  return sections;
}
}  // namespace

void StateReport::Add(const std::string& name, Section section) {
  for (auto& [n, s] : Sections()) {
    if (n == name) {
      // A replaced section keeps its place in the order.
      s = std::move(section);
      return;
    }
  }
  Sections().emplace_back(name, std::move(section));
}

nlohmann::json StateReport::Build() {
  nlohmann::json out = nlohmann::json::object();
  // Section names are not written out; sections that set the same key overwrite each other, the
  // later winning.
  for (auto& [name, section] : Sections()) section(out);
  return out;
}

std::string PrintableJson(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
