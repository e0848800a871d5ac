/*
 * Feeds TimeAverages populations and cluster counts round by round and holds its averages against
 * values worked out by hand, against the same rounds in reverse, and against what PlayRun gathers
 * itself. The order parameter m of a round is the largest opinion's share of the agents.
 * Populations are indexed by opinion from 1, with slot 0 a placeholder. All flattens the averages
 * into one vector, so that two accumulators can be compared exactly in a single check.
 */
#include "experiment/time_averages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "experiment/batch_run.h"
#include "model/params.h"
#include "model/random.h"

namespace vestrel {
namespace {

// Every average of `averages`, in a fixed order, for comparing bit for bit.
std::vector<double> All(const TimeAverages& averages, int opinions) {
  // The number of rounds is left out, so tests that care about it check it separately. A NaN here
  // makes two vectors unequal, even when both hold it in the same place.
  std::vector<double> all{averages.M(),      averages.M2(),        averages.M4(),      averages.Susceptibility(),
                          averages.Binder(), averages.Surviving(), averages.Clusters()};
  for (int rank = 1; rank <= opinions; ++rank) all.push_back(averages.Share(rank));
  return all;
}

// One population repeated for a number of rounds; its counts add up to the agents, so the largest
// count over the agents is m.
struct Constant {
  const char* name;
  std::int64_t agents;
  std::vector<std::int32_t> population;  // index 0 unused
  int rounds;
};

class ConstantOrderParameter : public testing::TestWithParam<Constant> {};

// A constant m has no spread: chi = 0 and U = 1 - m^4 / (3 m^4) = 2/3.
TEST_P(ConstantOrderParameter, HasNoSusceptibilityAndABinderCumulantOfTwoThirds) {
  const Constant& series = GetParam();
  // Slot 0 is no opinion, so {0, 70, 30} means two opinions.
  const int opinions = static_cast<int>(series.population.size()) - 1;
  TimeAverages averages(opinions, series.agents);
  for (int round = 0; round < series.rounds; ++round) averages.Add(series.population, 3);
  const double m = static_cast<double>(*std::max_element(series.population.begin() + 1, series.population.end())) /
                   static_cast<double>(series.agents);
  EXPECT_EQ(averages.Rounds(), series.rounds);
  // Exact equality: summing the same round many times and dividing must not drift, which adding up
  // rounded shares could do.
  EXPECT_EQ(averages.M(), m);
  EXPECT_DOUBLE_EQ(averages.M2(), m * m);
  EXPECT_DOUBLE_EQ(averages.M4(), m * m * m * m);
  EXPECT_EQ(averages.Susceptibility(), 0.0);
  EXPECT_NEAR(averages.Binder(), 2.0 / 3.0, 1e-15);
  EXPECT_EQ(averages.Clusters(), 3.0);
}

INSTANTIATE_TEST_SUITE_P(
    Series, ConstantOrderParameter,
    testing::Values(Constant{"SevenTenths", 100, {0, 70, 30}, 50}, Constant{"AThirdOfEach", 300, {0, 100, 100, 100}, 7},
                    // Fourth powers of 2^24 over many rounds need more than 64 bits.
                    Constant{"ConsensusOnTheLargestLattice", kMaxAgents, {0, 0, kMaxAgents}, 1000}),
    [](const testing::TestParamInfo<Constant>& info) { return info.param.name; });

TEST(TimeAverages, OfTwoAlternatingStatesHaveTheirSpread) {
  // m = 0.6 and 0.8 in turn among 100 agents: <m^2> - <m>^2 = 0.01.
  TimeAverages averages(2, 100);
  // Even rounds hold 40 and 60, odd rounds 80 and 20, so the lead passes between the opinions. m
  // follows the larger count, not a fixed opinion: 0.6, then 0.8.
  for (int round = 0; round < 10; ++round) averages.Add(std::array{0, round % 2 ? 80 : 40, round % 2 ? 20 : 60}, 1);
  EXPECT_DOUBLE_EQ(averages.M(), 0.7);
  EXPECT_DOUBLE_EQ(averages.M2(), 0.5);
  EXPECT_DOUBLE_EQ(averages.M4(), (0.6 * 0.6 * 0.6 * 0.6 + 0.8 * 0.8 * 0.8 * 0.8) / 2);
  EXPECT_DOUBLE_EQ(averages.Susceptibility(), 1.0);  // 100 * 0.01
  // The fourth moment is (0.1296 + 0.4096) / 2 = 0.2696 and the squared second moment is 0.5 * 0.5
  // = 0.25.
  EXPECT_NEAR(averages.Binder(), 1 - 0.2696 / (3 * 0.25), 1e-15);
}

TEST(TimeAverages, RankTheSharesOfEachRoundAndCountTheSurvivors) {
  TimeAverages averages(4, 10);
  // Shares average by rank, not by opinion: rank 2 takes opinion 4 here and opinion 1 in the next
  // round, giving (3 + 4) / 20 = 0.35. Three opinions survive in both rounds, though not the same
  // three.
  averages.Add(std::array{0, 2, 5, 0, 3}, 7);  // ranked 5, 3, 2, 0
  averages.Add(std::array{0, 4, 1, 5, 0}, 4);  // ranked 5, 4, 1, 0
  EXPECT_DOUBLE_EQ(averages.Share(1), 0.5);
  EXPECT_DOUBLE_EQ(averages.Share(2), 0.35);
  EXPECT_DOUBLE_EQ(averages.Share(3), 0.15);
  EXPECT_EQ(averages.Share(4), 0.0);
  EXPECT_EQ(averages.Share(5), 0.0);  // an opinion the runs lack
  EXPECT_EQ(averages.M(), averages.Share(1));
  EXPECT_EQ(averages.Surviving(), 3.0);
  EXPECT_EQ(averages.Clusters(), 5.5);
}

TEST(TimeAverages, OfNoRoundAreMissing) {
  const TimeAverages averages(3, 10);
  EXPECT_EQ(averages.Rounds(), 0);
  for (const double average : All(averages, 3)) EXPECT_TRUE(std::isnan(average));
}

// Exact sums: the same bits in any order of the rounds.
TEST(TimeAverages, DependOnTheRoundsAloneNotOnTheirOrder) {
  constexpr std::int64_t kAgents = 999'983;
  std::vector<std::array<std::int32_t, 4>> rounds;
  Random rng = Random::Seeded(17);
  for (int round = 0; round < 2000; ++round) {
    const auto first = static_cast<std::int32_t>(rng.Below(static_cast<std::uint32_t>(kAgents)));
    // The first draw is below kAgents, so this bound is at least 1, and the remainder left for the
    // third opinion is at least 1 too.
    const auto second = static_cast<std::int32_t>(rng.Below(static_cast<std::uint32_t>(kAgents - first)));
    rounds.push_back({0, first, second, static_cast<std::int32_t>(kAgents - first - second)});
  }
  TimeAverages forward(3, kAgents), backward(3, kAgents);
  for (std::size_t r = 0; r < rounds.size(); ++r) {
    forward.Add(rounds[r], static_cast<std::int32_t>(r));
    // The cluster count is the round's own index, so it must travel with its population when the
    // order is reversed.
    backward.Add(rounds[rounds.size() - 1 - r], static_cast<std::int32_t>(rounds.size() - 1 - r));
  }
  EXPECT_EQ(All(forward, 3), All(backward, 3));
  // Guards against a trivial pass: the rounds really do differ in m.
  EXPECT_GT(forward.Susceptibility(), 0.0);
}

// A run measures the end states of its rounds from the first measured on,
// its clusters the same whether it keeps every round's observables or not.
TEST(TimeAverages, OfARunAreThoseOfItsRecordedRounds) {
  ModelParams params;
  params.width = 17;
  params.height = 13;
  params.rings = 3;
  params.noise = 0.05;
  params.roundLimit = 12;
  params.opinionCount = 3;
  params.shares = {0.5, 0.3, 0.2};
  RunExtras extras;
  // Measuring starts at round 4 and includes it, so rounds 4 to 12 give 12 - 4 + 1 = 9 measured
  // rounds.
  extras.measureFrom = 4;
  const RunRecord plain = PlayRun(params, 9, nullptr, nullptr, false, 1, {}, extras);
  extras.observeRounds = true;
  const RunRecord observed = PlayRun(params, 9, nullptr, nullptr, false, 1, {}, extras);
  // Must stop the test on failure, because the loop below indexes the series and observables up to
  // round 12.
  ASSERT_EQ(observed.rounds, 12);
  TimeAverages expected(3, 17 * 13);
  for (std::size_t round = 4; round <= 12; ++round)
    expected.Add(observed.series[round].population, observed.observables[round].clusters);
  EXPECT_EQ(observed.averages.Rounds(), 9);
  EXPECT_EQ(All(observed.averages, 3), All(expected, 3));
  EXPECT_EQ(All(plain.averages, 3), All(expected, 3));
  // Without the measure, none.
  EXPECT_EQ(PlayRun(params, 9, nullptr, nullptr).averages.Rounds(), 0);
}

}  // namespace
}  // namespace vestrel
