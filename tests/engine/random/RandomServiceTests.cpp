/*
 * Checks RandomService and the static Random facade in front of it. Services are built from fixed
 * seeds, so a failure repeats exactly. Results are judged by comparing two equally seeded
 * services, by the extremes seen over many draws, or by counting outcomes. The facade test lends
 * out a service from its own stack and takes it back before returning.
 */
#include "engine/random/Random.h"
#include "engine/random/RandomService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

namespace engine {
namespace {
// Advances the caller's generator, so a second call continues the sequence instead of repeating
// it.
std::vector<std::uint32_t> Draws(RandomService& random, int count) {
  std::vector<std::uint32_t> draws;
  for (int i = 0; i < count; ++i) draws.push_back(random.NextUInt32());
  return draws;
}

TEST(RandomServiceTests, MatchesThePublishedPcg32OutputAndRepeatsPerSeed) {
  RandomService random(42);
  // Literal values pin the exact sequence for seed 42; comparing two services alone would not
  // notice both changing together.
  EXPECT_EQ(Draws(random, 6),
            (std::vector<std::uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e}));

  RandomService a(7);
  RandomService b(7);
  const std::vector<std::uint32_t> first = Draws(a, 100);
  EXPECT_EQ(first, Draws(b, 100));
  // Seeding again rewinds a service that has already made 100 draws.
  a.Seed(7);
  EXPECT_EQ(first, Draws(a, 100));
  RandomService c(8);
  EXPECT_NE(first, Draws(c, 100));
}

// Both expected bounds are inclusive, even for Range: {-3, 3, false} expects -3 to 2. An empty or
// reversed range yields min, so {5, 3, false} expects 5 alone.
struct IntRangeCase {
  int min;
  int max;
  bool inclusive;
  int expectedLow;
  int expectedHigh;
};

TEST(RandomServiceTests, IntegerRangesKeepTheirBounds) {
  const IntRangeCase cases[] = {
      {0, 1, false, 0, 0},  {-3, 3, false, -3, 2}, {5, 5, false, 5, 5}, {5, 3, false, 5, 5},  {0, 1, true, 0, 1},
      {-2, 2, true, -2, 2}, {9, 9, true, 9, 9},    {9, 4, true, 9, 9},  {8, 14, true, 8, 14}, {72, 94, true, 72, 94},
  };
  RandomService random(1);
  for (const IntRangeCase& c : cases) {
    std::map<int, int> seen;
    // The widest case, 72 to 94, has 23 values, so each comes up about 174 times in 4000 draws and
    // a missing one is no accident.
    for (int i = 0; i < 4000; ++i) {
      const int v = c.inclusive ? random.RangeInclusive(c.min, c.max) : random.Range(c.min, c.max);
      ++seen[v];
    }
    SCOPED_TRACE(testing::Message() << (c.inclusive ? "inclusive " : "exclusive ") << c.min << ".." << c.max);
    // The map is sorted, so its ends are the lowest and highest draws; the size then proves there
    // are no gaps, as in 2 - (-3) + 1 = 6.
    EXPECT_EQ(seen.begin()->first, c.expectedLow);
    EXPECT_EQ(seen.rbegin()->first, c.expectedHigh);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.expectedHigh - c.expectedLow + 1));
  }

  for (int i = 0; i < 1000; ++i) {
    // The width of this range does not fit in an int, and the inclusive one has 2^32 values, one
    // more than 32 unsigned bits can hold.
    EXPECT_LT(random.Range(INT_MIN, INT_MAX), INT_MAX);
    const int any = random.RangeInclusive(INT_MIN, INT_MAX);
    EXPECT_GE(any, INT_MIN);
  }
}

TEST(RandomServiceTests, EmptyRangesTakeNoDraw) {
  // Both start from one seed, so the last comparison fails if any call in between consumed a draw.
  RandomService used(3);
  RandomService untouched(3);
  EXPECT_EQ(used.Range(4, 4), 4);
  EXPECT_EQ(used.RangeInclusive(4, 1), 4);
  std::vector<int> single{1};
  used.Shuffle(single);
  EXPECT_EQ(used.Pick(std::vector<int>{}), 0);
  EXPECT_EQ(used.NextUInt32(), untouched.NextUInt32());
}

TEST(RandomServiceTests, RealRangesIncludeBothBoundsInEitherOrder) {
  RandomService random(11);
  // Each starts at the opposite end, so the first draw replaces both.
  float low = 1.0f;
  float high = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
    const float forward = random.Range(0.3f, 0.5f);
    ASSERT_GE(forward, 0.3f);
    ASSERT_LE(forward, 0.5f);
    const float reversed = random.Range(0.5f, -2.0f);
    ASSERT_GE(reversed, -2.0f);
    ASSERT_LE(reversed, 0.5f);
  }
  // About 20 of 20000 uniform draws fall within 0.001 of either end.
  EXPECT_LT(low, 0.001f);
  EXPECT_GT(high, 0.999f);
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomServiceTests, ShuffleIsAUniformPermutation) {
  RandomService random(5);
  std::vector<int> items(50);
  std::iota(items.begin(), items.end(), 0);
  std::vector<int> shuffled = items;
  random.Shuffle(shuffled);
  // An unchanged order has a chance of 1 in 50!, and sorting back shows that nothing was lost or
  // doubled.
  EXPECT_NE(shuffled, items);
  std::vector<int> sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, items);

  // Every order of three elements equally often (a biased swap rule misses or favours some).
  std::map<std::vector<int>, int> orders;
  constexpr int trials = 6000;
  for (int i = 0; i < trials; ++i) {
    std::vector<int> three{0, 1, 2};
    random.Shuffle(three);
    ++orders[three];
  }
  ASSERT_EQ(orders.size(), 6u);
  for (const auto& [order, count] : orders) {
    // Each order is expected 6000 / 6 = 1000 times, so the limits are 800 and 1200, about seven
    // standard deviations away.
    EXPECT_GT(count, trials / 6 * 8 / 10);
    EXPECT_LT(count, trials / 6 * 12 / 10);
  }
}

TEST(RandomServiceTests, PointsLieInsideOrOnTheUnitShapes) {
  RandomService random(9);
  bool outerHalfSeen = false;
  for (int i = 0; i < 2000; ++i) {
    const Vector2 disc = random.InsideUnitCircle();
    ASSERT_LE(disc.SqrMagnitude(), 1.0f);
    const Vector3 ball = random.InsideUnitSphere();
    ASSERT_LE(ball.SqrMagnitude(), 1.0f);
    // A squared length of 0.25 is half the radius; seven eighths of a ball's volume lies beyond
    // it.
    outerHalfSeen = outerHalfSeen || ball.SqrMagnitude() > 0.25f;
    const Vector3 direction = random.OnUnitSphere();
    ASSERT_NEAR(direction.Magnitude(), 1.0f, 1e-5f);
  }
  EXPECT_TRUE(outerHalfSeen);
}

TEST(RandomServiceTests, FacadeForwardsToTheCurrentService) {
  RandomService installed(21);
  RandomService reference(21);
  // The facade keeps this address, so it must be cleared before the local service goes out of
  // scope.
  Random::SetCurrent(&installed);
  EXPECT_EQ(&Random::Current(), &installed);
  // The reference has to make the same calls in the same order to stay in step.
  EXPECT_EQ(Random::Range(0, 1000), reference.Range(0, 1000));
  std::vector<int> items{1, 2, 3, 4};
  std::vector<int> expected = items;
  Random::Shuffle(items);
  reference.Shuffle(expected);
  EXPECT_EQ(items, expected);
  Random::SetCurrent(nullptr);
  EXPECT_NE(&Random::Current(), &installed);
}
}  // namespace
}  // namespace engine
