// Random: determinism per seed, the reference generator output, bounds and
// the shape of the point distributions.
#include "platform/math/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

TEST(RandomTest, MatchesReferencePcg32) {
  // The reference implementation's demo output for pcg32_srandom_r(42, 54).
  Random rng(42u, 54u);
  // These are exact words, so a change to the seeding or the output step fails here even if the
  // new stream is just as random.
  const std::array<std::uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  for (std::uint32_t e : expected) EXPECT_EQ(rng.NextUInt(), e);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random a(12345);
  Random b(12345);
  // Mixing the kinds of draw also checks that each takes the same number of raw values from both
  // generators. If one took more, the next NextUInt would already differ.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(a.NextUInt(), b.NextUInt()) << i;
    ASSERT_EQ(a.Range(0, 100), b.Range(0, 100)) << i;
    ASSERT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f)) << i;
    const Vec2 pa = a.InsideUnitCircle();
    const Vec2 pb = b.InsideUnitCircle();
    ASSERT_EQ(pa.x, pb.x);
    ASSERT_EQ(pa.y, pb.y);
  }
}

TEST(RandomTest, SeedRestartsTheSequence) {
  Random rng(7);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 50; ++i) first.push_back(rng.NextUInt());
  // Reseeding comes after 50 draws, so it has to replace a state that has moved on.
  rng.Seed(7);
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(rng.NextUInt(), first[i]) << i;
  EXPECT_EQ(rng.InitialSeed(), 7u);
}

TEST(RandomTest, DifferentSeedsDiffer) {
  Random a(1);
  Random b(2);
  int same = 0;
  // Each equal pair adds 1. Two unrelated 32-bit words match about once in 2^32, so the limit of 3
  // leaves ample room for chance.
  for (int i = 0; i < 100; ++i) same += a.NextUInt() == b.NextUInt();
  EXPECT_LT(same, 3);
}

TEST(RandomTest, DefaultConstructedIsSeedZero) {
  Random a;
  Random b(0);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(a.NextUInt(), b.NextUInt());
}

TEST(RandomTest, IntRangeExcludesUpperBound) {
  Random rng(99);
  std::array<int, 3> counts{};
  for (int i = 0; i < 30000; ++i) {
    const int v = rng.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++counts[static_cast<std::size_t>(v)];
  }
  // The standard deviation of each count is sqrt(30000 * 1/3 * 2/3), about 82, so 500 is roughly
  // six deviations.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);  // about a third each
  for (int i = 0; i < 1000; ++i) {
    const int v = rng.Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 2);
  }
}

TEST(RandomTest, IntRangeEmptyOrReversedGivesMin) {
  Random rng(5);
  EXPECT_EQ(rng.Range(5, 5), 5);
  EXPECT_EQ(rng.Range(5, 2), 5);
  EXPECT_EQ(rng.Range(-1, -8), -1);
  // A width of one leaves 4 as the only possible result.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(rng.Range(4, 5), 4);
}

TEST(RandomTest, IntRangeCoversTheFullIntRange) {
  Random rng(11);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width is 2^32 - 1, which does not fit in an int, so computing max - min in signed
    // arithmetic would overflow.
    const int v = rng.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeIsClosed) {
  Random rng(3);
  for (int i = 0; i < 10000; ++i) {
    const float v = rng.Range(1.0f, 2.0f);
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 2.0f);
    const float r = rng.Range(3.0f, -1.0f);  // reversed ends
    ASSERT_GE(r, -1.0f);
    ASSERT_LE(r, 3.0f);
  }
  // Equal ends must give that value exactly, without a rounding error from the interpolation.
  EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, ValueReachesBothEnds) {
  // Value() has 2^24 + 1 equally likely steps, 0 and 1 among them: with a
  // fixed seed both turn up well within the cap.
  Random rng(2024);
  bool zero = false;
  bool one = false;
  // A float total would stall near 2^24, where adding 0.5 or less is rounded away, and the loop
  // can run past that many draws.
  double sum = 0.0;
  long long n = 0;
  // Each end is expected once in about 16.8 million draws. The cap is about 24 times that, and the
  // loop stops as soon as both have been seen.
  for (; n < 400'000'000LL && !(zero && one); ++n) {
    const float v = rng.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    zero |= v == 0.0f;
    one |= v == 1.0f;
    sum += v;
  }
  EXPECT_TRUE(zero);
  EXPECT_TRUE(one);
  EXPECT_NEAR(sum / static_cast<double>(n), 0.5, 1e-3);
}

TEST(RandomTest, InsideUnitCircleIsUniformInTheDisc) {
  Random rng(8);
  const int n = 40000;
  int inner = 0;  // within radius 1/2: a quarter of the area
  Vec2 mean(0);
  for (int i = 0; i < n; ++i) {
    const Vec2 p = rng.InsideUnitCircle();
    ASSERT_LE(glm::length(p), 1.0f);
    // A radius drawn uniformly would put half the points in here instead of a quarter, crowding
    // the centre.
    inner += glm::length(p) <= 0.5f;
    mean += p;
  }
  // The standard deviation of this share is about 0.0022, so the tolerance is more than four
  // deviations.
  EXPECT_NEAR(inner / static_cast<double>(n), 0.25, 0.01);
  EXPECT_NEAR(mean.x / n, 0.0, 0.01);
  EXPECT_NEAR(mean.y / n, 0.0, 0.01);
}

TEST(RandomTest, InsideUnitSphereIsUniformInTheBall) {
  Random rng(9);
  const int n = 40000;
  int inner = 0;  // within radius 1/2: an eighth of the volume
  for (int i = 0; i < n; ++i) {
    const Vec3 p = rng.InsideUnitSphere();
    ASSERT_LE(glm::length(p), 1.0f);
    // The radius has to grow as the cube root of a uniform value. The square root that suits a
    // disc would put a quarter of the points in here.
    inner += glm::length(p) <= 0.5f;
  }
  EXPECT_NEAR(inner / static_cast<double>(n), 0.125, 0.01);
}

TEST(RandomTest, OnUnitSphereIsUniformOnTheSurface) {
  Random rng(10);
  const int n = 40000;
  int cap = 0;  // z > 1/2: a quarter of the surface
  Vec3 mean(0);
  for (int i = 0; i < n; ++i) {
    const Vec3 p = rng.OnUnitSphere();
    ASSERT_NEAR(glm::length(p), 1.0f, 1e-6f);
    // On a sphere z is uniform over -1 to 1, so the part above 1/2 is 0.5 / 2 = 1/4.
    cap += p.z > 0.5f;
    mean += p;
  }
  EXPECT_NEAR(cap / static_cast<double>(n), 0.25, 0.01);
  EXPECT_NEAR(glm::length(mean) / n, 0.0, 0.02);
}

TEST(RandomTest, GlobalIsOneSeedableInstance) {
  Random& global = Random::Global();
  EXPECT_EQ(&global, &Random::Global());
  // This changes state shared by the whole process: later users in the same run continue from this
  // seed unless they set their own.
  global.Seed(77);
  Random local(77);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Random::Global().Range(0, 1000), local.Range(0, 1000));
  EXPECT_EQ(Random::Global().InitialSeed(), 77u);
}

}  // namespace
}  // namespace platform
