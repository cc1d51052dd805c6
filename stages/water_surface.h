// WaterSurface: marks the game scene's water, which a stage look may hide or
// dress in its own water material. The renderer on the same object draws it.
// Does not: animate the water or take part in physics.
#pragma once

#include "platform/render/material.h"
#include "platform/render/render_component.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"

class WaterSurface : public platform::Component {
 public:
  std::string_view TypeName() const override { return "WaterSurface"; }

  /// Draws the water in `material`; an empty reference changes nothing.
  void SetMaterial(const platform::AssetRef<platform::Material>& material) {
    auto* renderer = GetComponent<platform::RenderComponent>();
    if (renderer && material) renderer->SetSharedMaterial(material.shared());
  }
};
