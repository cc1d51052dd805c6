#include "platform/math/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace platform {
namespace {

// PCG32's LCG multiplier; the increment (2 * stream + 1) picks the stream.
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;

constexpr double kTwoPi = 6.283185307179586476925;

}  // namespace

void Random::Seed(std::uint64_t seed, std::uint64_t stream) {
  seed_ = seed;
  increment_ = (stream << 1u) | 1u;
  state_ = 0;
  NextUInt();
  state_ += seed;
  NextUInt();
}

std::uint32_t Random::NextUInt() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  // Output permutation: xorshift the high bits down, then a rotation chosen
  // by the top 5 bits.
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t Random::NextBelow(std::uint32_t bound) {
  if (bound == 0) return 0;
  // Multiply-and-shift, rejecting the few low products that would bias it.
  std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * bound;
  auto low = static_cast<std::uint32_t>(m);
  if (low < bound) {
    const std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextUInt()) * bound;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32u);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Unsigned arithmetic wraps, so the span is right even for the full range.
  const std::uint32_t span = static_cast<std::uint32_t>(maxExclusive) - static_cast<std::uint32_t>(minInclusive);
  return static_cast<int>(static_cast<std::uint32_t>(minInclusive) + NextBelow(span));
}

float Random::Value() {
  constexpr std::uint32_t kSteps = 1u << 24u;  // floats k / 2^24 are exact
  return static_cast<float>(NextBelow(kSteps + 1u)) * (1.0f / static_cast<float>(kSteps));
}

float Random::Range(float min, float max) {
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * Value();
  float f = static_cast<float>(v);
  if (f < lo) f = lo;
  if (f > hi) f = hi;
  return f;
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {  // rejection from the square: accepts pi/4 of the draws
    const Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {  // rejection from the cube: accepts pi/6 of the draws
    const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

Vec3 Random::OnUnitSphere() {
  // Archimedes: the height is uniform on a sphere, and so is the longitude.
  const double z = 2.0 * Value() - 1.0;
  const double phi = kTwoPi * Value();
  const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
  return Vec3(static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)),
              static_cast<float>(z));
}

Random& Random::Global() {
  static Random global([] {
    std::random_device device;
    const std::uint64_t fromDevice = (static_cast<std::uint64_t>(device()) << 32u) | device();
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    return fromDevice ^ ticks;
  }());
  return global;
}

}  // namespace platform
