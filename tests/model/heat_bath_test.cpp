// The heat bath's choice at a social temperature, and the early choice
// from bounds on the influences that the kernel makes before the sums.

#include "model/internal/heat_bath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/internal/early_heat_bath.h"

namespace vestrel {
namespace {

// How often each of opinions 1..3 is taken in `draws` seeded choices.
std::array<int, 4> Frequencies(const double (&influence)[4], double temperature, int draws) {
  Random rng = Random::Seeded(11);
  std::array<int, 4> taken{};
  for (int i = 0; i < draws; ++i) ++taken[HeatBathChoice(influence, 3, temperature, rng)];
  return taken;
}

TEST(HeatBath, TakesEachOpinionWithItsBoltzmannChance) {
  const double influence[4] = {0.0, 1.0, 0.0, 0.5};
  constexpr int kDraws = 200000;
  for (const double temperature : {0.25, 1.0, 4.0}) {
    const std::array<int, 4> taken = Frequencies(influence, temperature, kDraws);
    double total = 0.0;
    for (int k = 1; k <= 3; ++k) total += std::exp(influence[k] / temperature);
    for (int k = 1; k <= 3; ++k) {
      const double chance = std::exp(influence[k] / temperature) / total;
      const double spread = std::sqrt(kDraws * chance * (1 - chance));
      EXPECT_NEAR(taken[k], kDraws * chance, 5 * spread) << "T " << temperature << ", opinion " << k;
    }
  }
}

TEST(HeatBath, ColdChoosesTheLeaderAndSplitsTiesEvenly) {
  const double leader[4] = {0.0, 0.2, 3.0, 0.0};
  EXPECT_EQ(Frequencies(leader, 1e-3, 1000)[2], 1000);
  const double tied[4] = {0.0, 2.0, 2.0, 1.0};
  const std::array<int, 4> taken = Frequencies(tied, 1e-6, 20000);
  EXPECT_EQ(taken[3], 0);
  EXPECT_NEAR(taken[1], 10000, 5 * std::sqrt(5000.0));
  // An infinite influence (a steep law's own weight) leads, and draws stay defined.
  const double infinite[4] = {0.0, HUGE_VAL, 1.0, HUGE_VAL};
  const std::array<int, 4> both = Frequencies(infinite, 2.0, 1000);
  EXPECT_EQ(both[2], 0);
  EXPECT_EQ(both[1] + both[3], 1000);
}

TEST(HeatBath, DrawsAtTheEndsTakeTheFirstAndTheLastOpinion) {
  const double even[3] = {0.0, 1.0, 1.0};
  EXPECT_EQ(HeatBathPick(even, 2, 1.0, 0.0), 1);
  EXPECT_EQ(HeatBathPick(even, 2, 1.0, std::nextafter(1.0, 0.0)), 2);
}

// The early choice is only made where every influence within the bounds
// gives the same opinion: against the exact choice for influences drawn
// within the bounds, it is never wrong, and with narrow bounds it mostly
// decides.
TEST(CertainPick, NeverDiffersFromTheExactChoiceWithinItsBounds) {
  Random rng = Random::Seeded(5);
  int decided = 0, trials = 0;
  for (int n = 2; n <= kCountedOpinions; ++n)
    for (int i = 0; i < 20000; ++i, ++trials) {
      const double temperature = 0.05 + 3 * rng.Real();
      const double below = temperature * 0.05 * rng.Real(), above = temperature * 0.45 * rng.Real();
      double sum[kCountedOpinions + 1] = {}, exact[kCountedOpinions + 1] = {};
      for (int k = 1; k <= n; ++k) {
        sum[k] = 4 * rng.Real();
        exact[k] = sum[k] - below + (below + above) * rng.Real();
      }
      // Some exact influences at the bounds themselves.
      if (i % 7 == 0) exact[1] = sum[1] + above;
      if (i % 11 == 0) exact[n] = sum[n] - below;
      const double u = rng.Real();
      const Opinion early = CertainPick(sum, below, above, n, temperature, u);
      if (early == 0) continue;
      ++decided;
      ASSERT_EQ(early, HeatBathPick(exact, n, temperature, u)) << "n " << n << ", T " << temperature << ", u " << u;
    }
  EXPECT_GT(decided, trials / 2);
}

TEST(CertainPick, LeavesBoundsWiderThanTheTemperatureOpen) {
  const double sum[3] = {0.0, 5.0, 0.0};
  EXPECT_EQ(CertainPick(sum, 0.0, 3.0, 2, 1.0, 0.01), 0);
  EXPECT_EQ(CertainPick(sum, 0.0, 0.01, 2, 1.0, 0.01), 1);
}

}  // namespace
}  // namespace vestrel
