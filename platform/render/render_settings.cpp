/*
 * Puts each static setting back to its declared default; a setting added later needs a line here
 * or it survives a reset.
 */
#include "platform/render/render_settings.h"

#include "platform/render/material.h"

namespace platform {

void RenderSettings::Reset() {
  fog = true;
  fogColor = kDefaultFogColor;
  fogDensity = kDefaultFogDensity;
  ambientSkyColor = kDefaultAmbientSky;
  ambientEquatorColor = kDefaultAmbientEquator;
  ambientGroundColor = kDefaultAmbientGround;
  ambientIntensity = 1.0f;
  skybox.reset();
}

}  // namespace platform
