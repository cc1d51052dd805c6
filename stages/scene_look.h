// SceneLook: the game scene's own sky and fog, set when the scene is built,
// so that every load of the scene starts from the same look whatever the
// last scene or the debug panel left behind. A stage look (Level's
// ChangeBackground) applied later replaces it; league 0 keeps it.
// ApplySceneLook is the one place that sets a look, for both.
// Use in the game scene's data:
//   {"type": "SceneLook", "fogColor": "#FBD8BE", "fogDensity": 0.004, "skyBox": "Materials/Skies/Classic"}
// Does not: light the scene (the sun and the ambient light stay as they are)
// or change the water and sceneries (the stage look does).
#pragma once

#include "platform/math/types.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"

/// Sets the scene's fog colour, fog density and sky material; an empty sky
/// reference draws the renderer's default sky.
void ApplySceneLook(const platform::Color& fogColor, float fogDensity,
                    const platform::AssetRef<platform::Material>& skyBox);

class SceneLook : public platform::Component {
 public:
  platform::Color fogColor = platform::RenderSettings::kDefaultFogColor;
  float fogDensity = platform::RenderSettings::kDefaultFogDensity;
  platform::AssetRef<platform::Material> skyBox;

  std::string_view TypeName() const override { return "SceneLook"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  void OnCreate() override { ApplySceneLook(fogColor, fogDensity, skyBox); }
};
