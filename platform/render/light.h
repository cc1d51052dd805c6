// Light: the directional light (the sun) of a scene, on a scene object whose
// forward (+Z) is the direction the light travels.
//
// The renderer lights with the first active, enabled directional light it
// finds (creation order), and draws its shadows with a shadow map fitted to
// the main camera's view out to shadowDistance; Soft shadows are filtered
// (percentage-closer, 3×3 taps). Colour and intensity multiply; ambient light
// comes from RenderSettings.
// Use: auto& sun = obj.AddComponent<Light>(); obj.transform().SetEulerAngles({50, -30, 0});
// Does not: light with more than one light, or do point and spot lights.
#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"

namespace platform {

class Light final : public Component {
 public:
  enum class Shadows { None, Hard, Soft };

  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  Shadows shadows = Shadows::Soft;
  float shadowStrength = 0.75f;   ///< 0: no darkening, 1: full
  float shadowDistance = 45.0f;   ///< metres from the camera that get shadows
  float shadowBias = 0.05f;       ///< depth bias (metres, along the light)
  float shadowNormalBias = 0.4f;  ///< shift along normals, in shadow-map texels

  std::string_view TypeName() const override { return "Light"; }
  void Reflect(FieldVisitor& v) override;

  ~Light() override;
  /// The light the renderer uses now, or nullptr.
  static Light* Active();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

KNIFELINE_ENUM_NAMES(Light::Shadows, "None", "Hard", "Soft")

}  // namespace platform
