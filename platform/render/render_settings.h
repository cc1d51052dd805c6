// RenderSettings: the scene-wide look — fog, ambient light and the sky.
//
// Models: exponential fog (a surface at distance d keeps exp(-fogDensity·d)
// of its own colour, the rest is fogColor), a three-colour ambient light
// (sky from above, equator from the side, ground from below) and the sky
// material drawn behind everything by cameras that clear to the sky.
// Use: RenderSettings::fogColor = c; RenderSettings::fogDensity = 0.004f;
//      RenderSettings::skybox = MaterialLibrary::Load("Skies/Day");
// Reset() puts the defaults back (FrameLoop::ResetAll runs it).
// Does not: belong to one scene (a new scene keeps the last settings until
// its own code sets them), or offer linear/height fog.
#pragma once

#include <memory>

#include "platform/math/types.h"

namespace platform {

class Material;

struct RenderSettings {
  // Defaults: a pale blue haze, a cool sky light over a warm ground.
  static constexpr Color kDefaultFogColor{0.78f, 0.86f, 0.94f, 1.0f};
  static constexpr float kDefaultFogDensity = 0.004f;
  static constexpr Color kDefaultAmbientSky{0.44f, 0.50f, 0.60f, 1.0f};
  static constexpr Color kDefaultAmbientEquator{0.38f, 0.39f, 0.42f, 1.0f};
  static constexpr Color kDefaultAmbientGround{0.27f, 0.25f, 0.22f, 1.0f};

  static inline bool fog = true;
  static inline Color fogColor = kDefaultFogColor;
  static inline float fogDensity = kDefaultFogDensity;  ///< per metre
  static inline Color ambientSkyColor = kDefaultAmbientSky;
  static inline Color ambientEquatorColor = kDefaultAmbientEquator;
  static inline Color ambientGroundColor = kDefaultAmbientGround;
  static inline float ambientIntensity = 1.0f;
  /// The sky; nullptr draws the built-in default sky gradient.
  static inline std::shared_ptr<const Material> skybox;

  static void Reset();
};

}  // namespace platform
