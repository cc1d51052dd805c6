/*
 * Finds the keys on either side of a time and blends between them, separately for colour and
 * alpha, so the two lists may differ in length and times.
 */
#include "platform/render/gradient.h"

#include <algorithm>

namespace platform {
namespace {

// Piecewise-linear lookup over keys sorted by time.
template <typename Key, typename Get>
auto Sample(const std::vector<Key>& keys, float t, Get get) {
  // front() needs at least one key, so Evaluate tests for empty lists before calling.
  if (t <= keys.front().time) return get(keys.front());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.1 / 0.4 = 0.25.
      const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
      return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
    }
  }
  return get(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  Color c(1.0f);
  if (!colorKeys.empty()) c = Color(Sample(colorKeys, t, [](const GradientColorKey& k) { return Vec3(k.color); }), 1.0f);
  if (!alphaKeys.empty()) c.a = Sample(alphaKeys, t, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}

Gradient Gradient::Between(const Color& a, const Color& b) {
  Gradient g;
  g.colorKeys = {{a, 0.0f}, {b, 1.0f}};
  g.alphaKeys = {{a.a, 0.0f}, {b.a, 1.0f}};
  return g;
}

}  // namespace platform
