// Utilities: small helpers shared across the game: list shuffling, rotation
// smoothing, a quadratic Bézier point, the centre of a group of objects,
// placing an interface element over a world point, and Unix timestamps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/random.h"
#include "platform/math/types.h"
#include "platform/scene/scene_object.h"

namespace platform {
class RectTransform;
}

class Utilities {
 public:
  /// Fisher–Yates from the back, with a generator freshly seeded on every
  /// call (two calls in a row give independent orders). The seed is drawn
  /// from the game's random source, which starts from the clock, or from
  /// --seed for a repeatable run.
  template <typename T>
  static void Shuffle(std::vector<T>& list) {
    platform::Random rng(FreshSeed());
    std::size_t n = list.size();
    while (n > 1) {
      const int k = rng.Range(0, static_cast<int>(n));
      --n;
      std::swap(list[static_cast<std::size_t>(k)], list[n]);
    }
  }

  /// Critically damped smoothing of a rotation as a 4-vector, the short way
  /// round; `derivative` is the caller's state between frames.
  static platform::Quat QuaternionSmoothDamp(const platform::Quat& current, platform::Quat target,
                                             platform::Vec4& derivative, float smoothTime);

  /// (1 − t)²·p0 + 2t(1 − t)·m + t²·p1.
  static platform::Vec3 GetQuadraticCoordinates(const platform::Vec3& p0, const platform::Vec3& m,
                                                const platform::Vec3& p1, float t);

  /// Mean of the objects' world positions; the list must not be empty.
  static platform::Vec3 CalculateCenterPoint(const std::vector<platform::Ref<platform::SceneObject>>& targets);

  /// Moves an interface element over a world point, as seen by the world
  /// camera and the interface camera of the interface root.
  static void AllignRectToWorldPoint(platform::RectTransform& element, const platform::Vec3& worldPosition);

  /// Seconds since 1970-01-01 00:00:00 UTC, with fraction.
  static double GetTimestamp();

  /// The text form of a timestamp that SecondsPassedFromTimestamp reads back.
  static std::string FormatTimestamp(double timestamp);
  /// Now minus the timestamp in `text` (negative for a time in the future).
  /// Text that is not a number is logged and counts as no time passed.
  static float SecondsPassedFromTimestamp(std::string_view text);

 private:
  static std::uint64_t FreshSeed() {
    platform::Random& source = platform::Random::Global();
    const std::uint64_t high = source.NextUInt();
    return (high << 32u) | source.NextUInt();
  }
};
