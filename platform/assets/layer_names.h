// LayerNames: the names data files may use for the 32 object layers.
//
// Models: a name per layer number; layer 0 is "Default" until renamed. The
// layer list itself belongs to the physics layer, which hands its names over
// at start-up with SetLayerName (assets sits below physics).
// Use: LayerNames::Set(8, "Player"); LayerNames::Find("Player") == 8.
// Does not: decide collisions, or keep names across a Reset().
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class LayerNames {
 public:
  static constexpr int kCount = 32;
  /// Names layer 0–31 (out-of-range layers are ignored).
  static void Set(int layer, std::string name);
  /// The layer with this name.
  static std::optional<int> Find(std::string_view name);
  /// The layer's name, empty when it has none.
  static std::string_view Name(int layer);
  /// Back to only "Default" for layer 0.
  static void Reset();
};

}  // namespace platform
