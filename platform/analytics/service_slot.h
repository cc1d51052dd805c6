// Internal: the one installed service of a kind, made on first use.
// Function-local, so it is destroyed before the frame loop it hooks into.
#pragma once

#include <memory>

namespace platform::detail {

template <typename Service, typename Local>
std::unique_ptr<Service>& ServiceSlot() {
  static std::unique_ptr<Service> service;
  if (!service) service = std::make_unique<Local>();
  return service;
}

}  // namespace platform::detail
