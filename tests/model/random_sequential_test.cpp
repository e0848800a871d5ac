// Random-sequential rounds: W x H updates of agents drawn uniformly with
// repetition, and the stop test that a round which need not visit every
// agent calls for.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "model/internal/round_end.h"
#include "model/run_driver.h"
#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

ModelParams RandomSequential(ModelParams p = {}) {
  p.order = UpdateOrder::RandomSequential;
  return p;
}

// Each round is exactly W x H updates, each drawn as it plays; how often an
// agent is drawn in a round follows the binomial law of W x H draws of
// chance 1 / (W x H): about e^-1 of the agents are never drawn in a round.
TEST(RandomSequential, ARoundDrawsWTimesHAgentsUniformlyWithRepetition) {
  ModelParams params = RandomSequential();
  params.noise = 1.0;  // every update draws, so the run never settles
  constexpr int kRounds = 40;
  params.roundLimit = kRounds;
  ModelState state;
  state.Rng = Random::Seeded(31);
  RecordingView view;
  RunDriver(state, params, view, view).Run();
  ASSERT_EQ(view.chartRounds.size(), static_cast<std::size_t>(kRounds));
  ASSERT_EQ(view.drawnCells.size(), static_cast<std::size_t>(kRounds) * kCellCount);

  const double n = kCellCount;
  std::map<int, double> observed;  // visits in a round -> share of the agents, over every round
  std::vector<int> visitsOverTheRun(kCellCount + 1, 0);
  for (int round = 0; round < kRounds; ++round) {
    std::vector<int> visits(kCellCount + 1, 0);
    for (int i = 0; i < kCellCount; ++i) {
      const std::size_t at = static_cast<std::size_t>(round) * kCellCount + i;
      ASSERT_EQ(view.iterationAtDraw[at], i + 1) << "each agent is drawn in the iteration that updates it";
      const auto [x, y] = view.drawnCells[at];
      visits[x + (y - 1) * kSide] += 1;
    }
    for (int s = 1; s <= kCellCount; ++s) {
      observed[visits[s]] += 1.0 / (n * kRounds);
      visitsOverTheRun[s] += visits[s];
    }
  }
  for (int k = 0; k <= 3; ++k) {
    // The binomial chance of k draws of one agent among n draws.
    const double expected = std::exp(std::lgamma(n + 1) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1) -
                                     k * std::log(n) + (n - k) * std::log1p(-1 / n));
    EXPECT_NEAR(observed[k], expected, 5 * std::sqrt(expected * (1 - expected) / (n * kRounds)))
        << "share of the agents drawn " << k << " times in a round";
  }
  // Over 40 rounds an agent goes undrawn with chance e^-40: every cell,
  // the first and the last among them, can be drawn.
  for (int s = 1; s <= kCellCount; ++s) EXPECT_GT(visitsOverTheRun[s], 0) << "cell " << s;
}

// Halves of the two opinions, which nearest neighbours keep, and one agent
// of opinion 2 inside the half of 1s, which turns.
LatticeGrid HalvesWithADissenter() {
  LatticeGrid lattice = LatticeOf({std::string(25, '1') + std::string(25, '2')});
  lattice[12][30] = 2;
  return lattice;
}

// A round that misses the one agent that would change changes nothing, yet
// the lattice is not stable: the run goes on until that agent turns, and
// ends as stable at the first quiet round after.
TEST(RandomSequential, AQuietRoundEndsTheRunOnlyAtAFixedPoint) {
  ModelParams params = RandomSequential();
  params.distance = DistanceLaw::Nearest();
  const LatticeGrid start = HalvesWithADissenter();
  LatticeGrid settled = start;
  settled[12][30] = 1;
  int quietRoundsBeforeTheTurn = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    ModelState state;
    state.Rng = Random::Seeded(seed);
    RecordingView view;
    std::vector<int> changes;
    view.onRoundEnded = [&](const ModelState&, const RunState& run) {
      if (run.Round > 0) changes.push_back(run.Changes);
    };
    RunDriver driver(state, params, view, view);
    driver.StartFrom(start);
    driver.Run();
    const RunState& run = driver.State();
    EXPECT_EQ(run.StopReasons, kStopStable) << "seed " << seed;
    EXPECT_EQ(state.Lattice, settled) << "seed " << seed;
    // Quiet rounds, the round of the one change, and one quiet round.
    ASSERT_GE(changes.size(), 2u) << "seed " << seed;
    std::vector<int> expected(changes.size(), 0);
    expected[expected.size() - 2] = 1;
    EXPECT_EQ(changes, expected) << "seed " << seed;
    quietRoundsBeforeTheTurn += static_cast<int>(changes.size()) - 2;
  }
  EXPECT_GT(quietRoundsBeforeTheTurn, 0) << "no seed missed the dissenter in a round: the test shows nothing";
}

// AtFixedPoint holds exactly where no update can change its agent: its own
// opinion the sole leader and no draw, for masks and for runs of more
// opinions than a mask holds.
TEST(RandomSequential, AFixedPointIsWhereNoUpdateCanChangeItsAgent) {
  ModelParams nearest = RandomSequential();
  nearest.distance = DistanceLaw::Nearest();
  ModelParams withoutSelf = nearest;
  withoutSelf.selfActs = false;
  ModelParams noisy = nearest;
  noisy.noise = 1e-9;
  ModelParams tenOpinions = nearest;
  tenOpinions.opinionCount = 10;
  tenOpinions.shares.assign(10, 0.1);
  // Bands of ten opinions, five columns each.
  LatticeGrid bands(kSide, kSide);
  for (int x = 1; x <= kSide; ++x)
    for (int y = 1; y <= kSide; ++y) bands[x][y] = static_cast<Opinion>((x - 1) / 5 + 1);
  LatticeGrid bandsWithADissenter = bands;
  bandsWithADissenter[23][40] = 9;
  const LatticeGrid halves = LatticeOf({std::string(25, '1') + std::string(25, '2')});

  struct Case {
    const char* name;
    const ModelParams& params;
    LatticeGrid lattice;
    bool fixed;
  };
  const Case cases[] = {
      {"halves", nearest, halves, true},
      {"halves with a dissenter", nearest, HalvesWithADissenter(), false},
      {"halves with noise", noisy, halves, false},
      {"stripes held by the agents themselves", nearest, LatticeOf({"12"}), true},
      {"stripes tied without self-influence", withoutSelf, LatticeOf({"12"}), false},
      {"bands of ten opinions", tenOpinions, bands, true},
      {"bands of ten opinions with a dissenter", tenOpinions, bandsWithADissenter, false},
  };
  for (const Case& c : cases) {
    auto state = MakeState(c.params, c.lattice);
    const LatticeGrid before = state->Lattice;
    const Random rngBefore = state->Rng;
    int tested = 0;
    EXPECT_EQ(AtFixedPoint(*state, Neighbourhood::Of(c.params), UpdateRule::Of(c.params), [&] { ++tested; }), c.fixed)
        << c.name;
    EXPECT_EQ(tested == kCellCount, c.fixed) << c.name << ": every agent tested at a fixed point, fewer elsewhere";
    EXPECT_EQ(state->Lattice, before) << c.name << ": the test changes nothing";
    Random rng = rngBefore;
    EXPECT_EQ(state->Rng.Next(), rng.Next()) << c.name << ": the test draws nothing";
  }
}

// The test of a fixed point polls the host as the updates do: with the
// literal ring scan, after every update and after every agent tested, so
// that a stop need not wait for a large lattice's test.
TEST(RandomSequential, TheTestOfAFixedPointPollsTheHost) {
  struct PollingView : RecordingView {
    void Poll() override { ++polls; }
    int polls = 0;
  };
  ModelParams params = RandomSequential();
  params.distance = DistanceLaw::Nearest();
  const LatticeGrid halves = LatticeOf({std::string(25, '1') + std::string(25, '2')});
  ModelState state;
  state.Rng = Random::Seeded(3);
  PollingView view;
  RunDriver driver(state, params, view, view, {PlayOptions::Influences::RingScan});
  driver.StartFrom(halves);
  driver.Run();
  ASSERT_EQ(driver.State().Round, 1);
  ASSERT_EQ(driver.State().StopReasons, kStopStable);
  EXPECT_EQ(view.polls, 2 * kCellCount) << "a poll after each of the round's updates and each agent's test";
}

}  // namespace
}  // namespace vestrel
