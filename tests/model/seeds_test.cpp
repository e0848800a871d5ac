#include "model/seeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vestrel {
namespace {

TEST(DeriveSeed, NoTwoInputsOfALargeSampleShareASeed) {
  const std::vector<std::string> points{"",
                                        "preset=4:3:3",
                                        "preset=4:3:3;rings=12",
                                        "rings=12;preset=4:3:3",
                                        "distance=2",
                                        "distance=2;edge=bounded",
                                        "update=sync",
                                        "round_limit=50",
                                        "a",
                                        "a\\0",
                                        "size=120x120",
                                        "size=37x61;rings=9"};
  std::vector<std::uint64_t> seeds;
  for (std::uint64_t base : {0ull, 1ull, 2ull, 3ull, 7ull, 42ull, 1ull << 63, ~0ull})
    for (const std::string& point : points)
      for (std::uint64_t replicate = 1; replicate <= 20000; ++replicate)
        seeds.push_back(DeriveSeed(base, point, replicate));
  const std::size_t drawn = seeds.size();
  std::sort(seeds.begin(), seeds.end());
  seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
  EXPECT_EQ(seeds.size(), drawn);
}

// The seeds of two base seeds used to be each other's runs with the numbers
// permuted: run 4 of base 1 was run 7 of base 2.
TEST(DeriveSeed, SweepsOfNeighbouringBaseSeedsShareNoRun) {
  std::vector<std::uint64_t> first, second;
  for (std::uint64_t r = 1; r <= 30; ++r) {
    first.push_back(DeriveSeed(1, "", r));
    second.push_back(DeriveSeed(2, "", r));
  }
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  std::vector<std::uint64_t> shared;
  std::set_intersection(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(shared));
  EXPECT_TRUE(shared.empty());
}

TEST(DeriveSeed, EveryInputBitMovesAboutHalfTheOutputBits) {
  // A weak mix would leave most output bits alone when one input bit flips.
  const std::uint64_t seed = DeriveSeed(12345, "distance=2", 9);
  int flipped = 0, trials = 0;
  for (int bit = 0; bit < 64; ++bit) {
    flipped += std::popcount(seed ^ DeriveSeed(12345 ^ (1ull << bit), "distance=2", 9));
    flipped += std::popcount(seed ^ DeriveSeed(12345, "distance=2", 9 ^ (1ull << bit)));
    trials += 2;
  }
  const double mean = static_cast<double>(flipped) / trials;  // 32 expected, sd of the mean about 0.35
  EXPECT_NEAR(mean, 32.0, 2.0);
}

// Pinned: the published seeds of every sweep depend on these values, which
// an independent implementation of the hash (in Python) computed.
TEST(DeriveSeed, KnownAnswers) {
  EXPECT_EQ(DeriveSeed(1, "", 1), 12565747201195996169u);
  EXPECT_EQ(DeriveSeed(7, "preset=4:3:3;rings=12", 30), 13453656593978409099u);
}

}  // namespace
}  // namespace vestrel
