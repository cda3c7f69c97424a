// The seeded random source: whole-number ranges exclude their top, float ranges include both ends.
#include <gtest/gtest.h>

#include <set>

#include "engine/app/Harness.h"
#include "engine/core/Random.h"

namespace {

TEST(Random, WholeNumbersExcludeTheUpperBoundAndFloatsReachBothEnds) {
  eng::Harness h;
  std::set<int> seen;
  // With 2000 draws from three values a missing one is practically impossible, so the comparison
  // checks both that 3 never came and that 0, 1 and 2 did.
  for (int i = 0; i < 2000; ++i) seen.insert(eng::Random::Range(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(eng::Random::Range(5, 5), 5);
  // An empty or reversed range gives its first bound.
  EXPECT_EQ(eng::Random::Range(5, 2), 5);
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    const float f = eng::Random::Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  // About 20 of the 200000 draws should fall this close to each end.
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1 - 1e-4f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  std::vector<int> a, b;
  eng::Harness::Options seven;
  seven.seed = 7;
  {
    // A fresh harness restarts the sequence from the seed.
    eng::Harness h(seven);
    for (int i = 0; i < 10; ++i) a.push_back(eng::Random::Range(0, 1000));
  }
  {
    eng::Harness h(seven);
    for (int i = 0; i < 10; ++i) b.push_back(eng::Random::Range(0, 1000));
  }
  EXPECT_EQ(a, b);
}

}  // namespace
