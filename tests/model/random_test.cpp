#include "model/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace vestrel {
namespace {

// Expected values come from an independent model of SplitMix64 seeding and
// xoshiro256**; they pin the stream so a seeded run is the same everywhere.
TEST(Random, SeededStreamIsFixed) {
  Random rng = Random::Seeded(42);
  EXPECT_EQ(rng.Next(), 0x15780b2e0c2ec716ull);
  EXPECT_EQ(rng.Next(), 0x6104d9866d113a7eull);
  EXPECT_EQ(rng.Next(), 0xae17533239e499a1ull);

  Random bounded = Random::Seeded(42);
  for (std::uint32_t expected : {209u, 118u, 947u, 1065u, 1700u, 565u}) EXPECT_EQ(bounded.Below(2500), expected);

  Random reals = Random::Seeded(7);
  for (double expected : {0.7005764821796896, 0.2787512294737843, 0.8396274618764198})
    EXPECT_DOUBLE_EQ(reals.Real(), expected);
}

// Restores the draw path a test found when it ends.
class EveryDrawPath : public testing::TestWithParam<DrawPath> {
 protected:
  void SetUp() override { UseDrawPath(GetParam()); }
  void TearDown() override { UseDrawPath(before_); }

 private:
  DrawPath before_ = CurrentDrawPath();
};

TEST_P(EveryDrawPath, PairsDrawWhatBelowsDraw) {
  // n near 2^31 rejects about half the products, so redraws come in every
  // position and across blocks; an odd Below first leaves a spare half, and
  // an odd count of outputs leaves one after the pairs. 50,000 pairs span
  // a dozen blocks.
  for (std::uint32_t n : {1u, 2u, 3u, 2500u, 1000000u, 0x80000001u, 0xC0000000u, 0xFFFFFFFEu, 0xFFFFFFFFu})
    for (int lead : {0, 1})
      for (std::int64_t pairs : {1, 1000, 5000, 20000, 50000}) {
        Random paired = Random::Seeded(n + static_cast<std::uint64_t>(pairs)), singles = paired;
        for (int i = 0; i < lead; ++i) EXPECT_EQ(paired.Below(n), singles.Below(n));
        std::int64_t seen = 0;
        paired.ForEachPairBelow(n, pairs, [&](std::uint32_t first, std::uint32_t second) {
          ++seen;
          ASSERT_EQ(first, singles.Below(n)) << "n " << n << " pair " << seen;
          ASSERT_EQ(second, singles.Below(n)) << "n " << n << " pair " << seen;
        });
        EXPECT_EQ(seen, pairs);
        // The stream goes on where the serial draws leave it, in halves and whole.
        EXPECT_EQ(paired.Next32(), singles.Next32()) << "n " << n << ", " << pairs << " pairs";
        EXPECT_EQ(paired.Next32(), singles.Next32()) << "n " << n << ", " << pairs << " pairs";
        EXPECT_EQ(paired.Real(), singles.Real()) << "n " << n << ", " << pairs << " pairs";
      }
}

// What `ahead` hears changes nothing `use` sees, and each value it hears is
// a draw that `use` sees later.
TEST_P(EveryDrawPath, LookingAheadHearsDrawsToComeAndChangesNone) {
  for (std::uint32_t n : {2500u, 1000000u, 0x80000001u})
    for (int lead : {0, 1}) {
      Random plain = Random::Seeded(n), looking = Random::Seeded(n);
      for (int i = 0; i < lead; ++i) EXPECT_EQ(plain.Below(n), looking.Below(n));
      std::vector<std::uint32_t> used, usedLooking, heard;
      plain.ForEachPairBelow(n, 20000, [&](std::uint32_t a, std::uint32_t b) { used.insert(used.end(), {a, b}); });
      looking.ForEachPairBelow(
          n, 20000,
          [&](std::uint32_t a, std::uint32_t b) {
            usedLooking.insert(usedLooking.end(), {a, b});
          },
          [&](std::uint32_t value) { heard.push_back(value); });
      EXPECT_EQ(usedLooking, used) << "n " << n;
      EXPECT_EQ(looking.Next(), plain.Next()) << "n " << n;
      // Blocks with redraws (n near 2^31) are taken value by value, unheard,
      // and the serial form makes no blocks.
      if (n < 0x80000000u && GetParam() != DrawPath::Serial) {
        EXPECT_GT(heard.size(), used.size() / 2) << "n " << n;
      }
      std::multiset<std::uint32_t> toCome(used.begin(), used.end());
      for (const std::uint32_t value : heard) {
        const auto found = toCome.find(value);
        ASSERT_NE(found, toCome.end()) << "n " << n << ": heard " << value << ", never drawn";
        toCome.erase(found);
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Random, EveryDrawPath, testing::ValuesIn(DrawPathsHere()),
                         [](const testing::TestParamInfo<DrawPath>& info) { return NameOf(info.param); });

TEST(Random, DrawsTakeTheWidestPathHere) {
  const std::vector<DrawPath> here = DrawPathsHere();
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(here.front(), DrawPath::Serial);
  EXPECT_EQ(CurrentDrawPath(), here.back());
#if defined(__x86_64__) && defined(__linux__)
  EXPECT_GE(here.size(), 2u) << "an x86-64 build draws in SSE2 lanes at least";
#endif
}

TEST(Random, SeededGeneratorIgnoresClockReseeds) {
  Random a = Random::Seeded(5), b = Random::Seeded(5);
  a.ReseedFromClock();
  EXPECT_EQ(a.Next(), b.Next());
  EXPECT_TRUE(a.IsSeeded());
}

TEST(Random, ClockReseedsStartNewStreams) {
  Random a = Random::Clocked();
  Random b = a;
  b.ReseedFromClock();
  EXPECT_FALSE(b.IsSeeded());
  EXPECT_NE(a.Next(), b.Next());
}

TEST(Random, BoundedDrawsAreInRangeAndUniform) {
  // Chi-square over 10 cells with 100,000 draws: 9 degrees of freedom, and
  // 27.9 is the 0.1 % critical value, for a fixed seed.
  Random rng = Random::Seeded(99);
  std::array<int, 10> cells{};
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    const std::uint32_t v = rng.Below(10);
    ASSERT_LT(v, 10u);
    ++cells[v];
  }
  double chiSquare = 0;
  for (int c : cells) chiSquare += std::pow(c - kDraws / 10.0, 2) / (kDraws / 10.0);
  EXPECT_LT(chiSquare, 27.9);

  for (int i = 0; i < 1000; ++i) EXPECT_EQ(rng.Below(1), 0u);
}

TEST(Random, RealsAreInTheHalfOpenUnitInterval) {
  Random rng = Random::Seeded(3);
  double sum = 0;
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    const double r = rng.Real();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    sum += r;
  }
  // Mean of U[0,1): standard error 0.29 / sqrt(n) ~ 0.0009; allow six of them.
  EXPECT_NEAR(sum / kDraws, 0.5, 0.0055);
}

}  // namespace
}  // namespace vestrel
