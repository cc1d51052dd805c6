// LayerMask: a set of the 32 object layers as a bit field.
// The names and numbers of the game's layers live in physics/layers.h.
#pragma once

#include <cstdint>

namespace platform {

struct LayerMask {
  std::uint32_t value = 0;

  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Of(int layer) { return {1u << layer}; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
  }
  constexpr LayerMask operator|(LayerMask o) const { return {value | o.value}; }
  constexpr LayerMask operator&(LayerMask o) const { return {value & o.value}; }
  constexpr LayerMask operator~() const { return {~value}; }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace platform
