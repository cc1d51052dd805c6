// Shader: the built-in shading models, known by name, with the properties a
// material of each can set and their defaults.
//
// Names: "Standard" (lit: _Color, _MainTex, _Grayscale where 3 is fully grey,
// _Glossiness, _EmissionColor), "Unlit" (_Color, _MainTex), "Frozen" (lit,
// _DissolveAmount 0..2 grows an icy crust over the body), "Shocked" (_Color,
// flickers and shows a skeleton-like pattern), "Dust" (_Amount 0..2 dissolves
// the body into drifting specks), "Sky" (vertical gradient: _TopColor,
// _HorizonColor, _BottomColor, _Exponent, _SunColor, _SunSize; stars in
// _StarColor over a share _StarDensity of tiny sky cells, none by default),
// "Water" (_Color, _DeepColor, _WaveScale, _WaveSpeed, _Glossiness,
// _Reflection 0..1 for the fresnel mirror, _EmissionColor for a glowing
// liquid),
// "Particles" (alpha blended, _MainTex times _Color times vertex colour),
// "Particles/Additive", "Interface" (screen-space quads with alpha).
// The GL sources live in assets/shaders/<source>.frag; uniforms carry the
// property names (_Color, ...).
// Use: materials name their shader; Shader::Find("Frozen")->FindProperty("_DissolveAmount").
// Does not: compile anything (the GL backend does), or load shaders from data.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"

namespace platform {

class Texture;

enum class PropertyKind { Color, Float, Texture };

struct ShaderProperty {
  std::string name;
  PropertyKind kind = PropertyKind::Float;
  Color color{0.0f};    ///< default of a colour property
  float value = 0.0f;   ///< default of a float property
};

enum class BlendMode { Opaque, Alpha, Additive };

/// Draw order buckets: opaque first, the sky behind them, then blended ones.
enum class RenderQueue : int { Opaque = 2000, Sky = 2500, Transparent = 3000, Overlay = 4000 };

struct Shader {
  std::string name;
  std::string source;           ///< fragment file stem under assets/shaders
  RenderQueue queue = RenderQueue::Opaque;
  BlendMode blend = BlendMode::Opaque;
  bool castsShadows = true;
  bool depthWrite = true;
  bool cullBack = true;
  std::vector<ShaderProperty> properties;

  const ShaderProperty* FindProperty(std::string_view name) const;

  /// The built-in shader of this name, or nullptr.
  static const Shader* Find(std::string_view name);
  /// "Standard".
  static const Shader& Default();
  static const std::vector<Shader>& All();
};

}  // namespace platform
