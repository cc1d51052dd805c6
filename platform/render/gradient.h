// Gradient: colour and alpha keys over 0..1, blended linearly between keys.
// Use: Gradient g = Gradient::Between({1,1,1,1}, {1,1,1,0}); g.Evaluate(0.5f);
// Outside the first/last key the end values hold; no keys read white/opaque.
// Does not: step ("fixed") blending.
#pragma once

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/reflect.h"

namespace platform {

struct GradientColorKey {
  Color color{1.0f};
  float time = 0.0f;
  void Reflect(FieldVisitor& v) {
    ColorField(v, "color", color);
    Field(v, "time", time);
  }
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
  void Reflect(FieldVisitor& v) {
    Field(v, "alpha", alpha);
    Field(v, "time", time);
  }
};

struct Gradient {
  std::vector<GradientColorKey> colorKeys;  ///< sorted by time
  std::vector<GradientAlphaKey> alphaKeys;  ///< sorted by time

  Color Evaluate(float t) const;
  /// From `a` at 0 to `b` at 1 (colour and alpha).
  static Gradient Between(const Color& a, const Color& b);

  void Reflect(FieldVisitor& v) {
    Field(v, "colorKeys", colorKeys);
    Field(v, "alphaKeys", alphaKeys);
  }
};

}  // namespace platform
