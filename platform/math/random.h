// Random: a small, seedable, deterministic random source.
//
// Models: the PCG32 generator (64-bit linear congruential state, permuted
// 32-bit output), written here; every mapping to ranges, floats and points is
// done by hand, so one seed gives the same sequence on every compiler,
// standard library and platform. A default-constructed Random uses seed 0.
// Random::Global() is the process-wide instance the game draws from; it starts
// from a seed taken from the system at first use (see InitialSeed()), and the
// executable's --seed option calls Random::Global().Seed(n) to make a run
// repeatable.
// Use: Random rng(42); int lane = rng.Range(0, 3); float f = rng.Range(0.5f, 2.0f).
// Does not: lock (use Global() from the main thread only), or serve
// cryptographic needs.
#pragma once

#include <cstdint>

#include "platform/math/types.h"

namespace platform {

class Random {
 public:
  /// The stream used unless one is named (any value works; streams with
  /// different numbers give unrelated sequences for the same seed).
  static constexpr std::uint64_t kDefaultStream = 721347520444481703ULL;

  Random() { Seed(0); }
  explicit Random(std::uint64_t seed, std::uint64_t stream = kDefaultStream) {
    Seed(seed, stream);
  }

  /// Restarts the sequence; the same seed (and stream) gives the same sequence.
  /// Matches the reference PCG32 seeding (pcg32_srandom_r(seed, stream)).
  void Seed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);
  /// The seed last passed to Seed() (or the constructor).
  std::uint64_t InitialSeed() const { return seed_; }

  /// A uniform 32-bit value (the raw generator output).
  std::uint32_t NextUInt();
  /// Uniform in [0, bound); 0 when bound is 0. Unbiased.
  std::uint32_t NextBelow(std::uint32_t bound);

  /// Uniform integer in [minInclusive, maxExclusive); minInclusive when
  /// maxExclusive <= minInclusive. Covers the full int range without overflow.
  int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [min, max], both ends included; min and max may come in
  /// either order.
  float Range(float min, float max);
  /// Uniform in [0, 1], both ends included (steps of 2^-24).
  float Value();

  /// Uniform point in the disc of radius 1 (length <= 1).
  Vec2 InsideUnitCircle();
  /// Uniform point in the ball of radius 1 (length <= 1).
  Vec3 InsideUnitSphere();
  /// Uniform direction on the sphere of radius 1 (length 1 within float error).
  Vec3 OnUnitSphere();

  /// The process-wide instance; main thread only.
  static Random& Global();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 1;  // odd
  std::uint64_t seed_ = 0;
};

}  // namespace platform
