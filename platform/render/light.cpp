/*
 * Lights join a registry when enabled and leave it when disabled or destroyed; Active just takes
 * the one at the front.
 */
#include "platform/render/light.h"

#include "platform/scene/registry.h"

namespace platform {

void Light::Reflect(FieldVisitor& v) {
  ColorField(v, "color", color);
  Field(v, "intensity", intensity);
  Field(v, "shadows", shadows);
  Field(v, "shadowStrength", shadowStrength);
  Field(v, "shadowDistance", shadowDistance);
  Field(v, "shadowBias", shadowBias);
  Field(v, "shadowNormalBias", shadowNormalBias);
}

// Leaves here as well as in OnDisable, so the registry keeps no dangling pointer; Leave may thus
// run twice for one light.
Light::~Light() { RegistryOf<Light>().Leave(*this); }
void Light::OnEnable() { RegistryOf<Light>().Join(*this); }
void Light::OnDisable() { RegistryOf<Light>().Leave(*this); }

Light* Light::Active() {
  const auto& lights = RegistryOf<Light>().items();
  return lights.empty() ? nullptr : lights.front();
}

}  // namespace platform
