/*
 * Looks layers up by name or number, scanning kLayerTable from the start; names must match
 * exactly, case included.
 */
#include "platform/physics/layers.h"

namespace platform {

int NameToLayer(std::string_view name) {
  for (const LayerName& entry : kLayerTable)
    if (entry.name == name) return entry.number;
  return -1;
}

std::string_view LayerToName(int layer) {
  for (const LayerName& entry : kLayerTable)
    if (entry.number == layer) return entry.name;
  return {};
}

}  // namespace platform
