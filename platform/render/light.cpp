#include "platform/render/light.h"

#include "platform/scene/scene.h"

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

Light* Light::Active() {
  for (Light* l : SceneManager::FindAll<Light>())
    if (l->enabled()) return l;
  return nullptr;
}

}  // namespace platform
