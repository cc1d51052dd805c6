/*
 * Keeps one process-wide table of layer names. Lookups scan it from layer 0 up, so a name given to
 * two layers finds the lower one, and an empty string marks an unnamed layer and never matches.
 */
#include "platform/assets/layer_names.h"

#include <array>

namespace platform {
namespace {

std::array<std::string, LayerNames::kCount>& Names() {
  static std::array<std::string, LayerNames::kCount> names{"Default"};
  return names;
}

}  // namespace

void LayerNames::Set(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

std::optional<int> LayerNames::Find(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (int i = 0; i < kCount; ++i)
    if (Names()[i] == name) return i;
  return std::nullopt;
}

std::string_view LayerNames::Name(int layer) {
  return layer >= 0 && layer < kCount ? std::string_view(Names()[layer]) : std::string_view();
}

void LayerNames::Reset() { Names() = {"Default"}; }

}  // namespace platform
