// Arrows: a row of arrow meshes that light up one after another, endlessly,
// to show the player the way.
//
// At start the row plays from its far end: the last arrow of the list lights
// first and each one before it 0.1 s later; an arrow lights (its material's
// alpha to 1 over 0.2 s) and dims again. The whole run repeats without pause.
// The arrows' materials need an alpha colour; each renderer gets its own copy.
// Does not: pick up arrows added after start.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class MeshRenderer;
}

class Arrows : public platform::Component {
 public:
  /// The arrows in order along the row (tuning value).
  std::vector<platform::Ref<platform::MeshRenderer>> arrows;

  std::string_view TypeName() const override { return "Arrows"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  void OnStart() override;
};
