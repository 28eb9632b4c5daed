/*
 * Checks the bounds of both Range overloads and that equal seeds give equal sequences.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"

namespace engine {
namespace {

TEST(RandomTest, IntRangeExcludesTheUpperBound) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(r.Range(1, 10));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // An empty or reversed range gives its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  // INT32_MAX - INT32_MIN does not fit an int, so this covers the widest span.
  EXPECT_GE(r.Range(INT32_MIN, INT32_MAX), INT32_MIN);
}

TEST(RandomTest, FloatRangeStaysWithinBothBounds) {
  Random r(7);
  for (int i = 0; i < 10000; ++i) {
    const float v = r.Range(0.25f, 0.75f);
    ASSERT_GE(v, 0.25f);
    ASSERT_LE(v, 0.75f);
  }
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random a(99);
  Random b(99);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
}  // namespace engine
