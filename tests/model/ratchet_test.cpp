// A start of an opinion an agent, and the ratchet: an opinion no agent
// holds any more is never taken again, so at a temperature a run can end in
// consensus.

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "model/initial.h"
#include "model/input_error.h"
#include "model/internal/heat_bath.h"
#include "model/internal/leaders.h"
#include "model/run_driver.h"
#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

// Starts lattices with a different opinion on each agent, then tests that start, its parameter
// errors, and runs with and without the ratchet. The choice functions are tested directly on
// paired random streams. The whole-run tests go through Populations, which plays a seeded run and
// gathers one population row per round end, and SomeOpinionReturns searches those rows for a zero
// followed by a positive count. Running the same parameters and seed with the ratchet off serves
// as the control.
ModelParams Distinct(int width, int height, ModelParams p = {}) {
  p.width = width;
  p.height = height;
  p.start = StartKind::Distinct;
  // Comes after the size and start kind are set, since the opinion count of a distinct start
  // follows from them.
  SettleStart(p);
  return p;
}

TEST(DistinctStart, EveryAgentHoldsTheOpinionOfItsIndexWithoutADraw) {
  const ModelParams params = Distinct(7, 5, {.rings = 2});
  ModelState state;
  state.Rng = Random::Seeded(3);
  RecordingView view;
  DefaultValues(state, params, view);
  EXPECT_EQ(state.OpinionCount, 35);
  // Opinions are numbered along x first: cell (3, 2) holds 3 + (2 - 1) * 7 = 10, and the last cell
  // (7, 5) holds 35.
  for (int x = 1; x <= 7; ++x)
    for (int y = 1; y <= 5; ++y) ASSERT_EQ(state.Lattice[x][y], x + (y - 1) * 7) << x << "," << y;
  for (int k = 1; k <= 35; ++k) EXPECT_EQ(state.Tally[k], 1) << k;
  // A fresh stream from the same seed gives the same next value only while the state's stream has
  // not advanced.
  Random untouched = Random::Seeded(3);
  EXPECT_EQ(state.Rng.Next(), untouched.Next()) << "a distinct start draws nothing";
}

TEST(DistinctStart, NeedsAnOpinionCountForEveryAgent) {
  struct Case {
    ModelParams params;
    const char* message;
  };
  ModelParams miscounted = Distinct(10, 10);
  miscounted.opinionCount = 99;
  // 256 x 256 is 65536, one agent over the limit, and 1 x 1 is one under the minimum of 2.
  const Case cases[] = {
      {Distinct(256, 256),
       "a distinct start gives each of the 256 x 256 agents an opinion of its own, which needs 2 to "
       "65535 agents"},
      {Distinct(1, 1, {.rings = 1, .bounded = true}),
       "a distinct start gives each of the 1 x 1 agents an opinion of its own, which needs 2 to 65535 agents"},
      {miscounted, "a distinct start of 10 x 10 agents holds 100 opinions, not 99"},
  };
  for (const Case& c : cases) {
    try {
      CheckParams(c.params);
      ADD_FAILURE() << c.message;
    } catch (const InputError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // 255 x 257 is exactly 65535, the largest size accepted.
  EXPECT_NO_THROW(CheckParams(Distinct(255, 257, {.rings = 3})));
}

// The choices with a ratchet look only at the opinions held, and with every
// opinion held take the same opinions and the same draws as without.
TEST(Ratchet, ChoicesTakeOnlyTheOpinionsHeld) {
  const std::array<double, 6> influence{0, 2.0, 2.0, 1.5, 2.0, 0.25};  // opinions 1, 2 and 4 tie
  // Index 0 is unused, as opinions count from 1. In the first table opinions 1 and 4 have no
  // holders, although they tie for the lead.
  const std::array<std::int32_t, 6> some{0, 0, 7, 3, 0, 1}, all{0, 1, 1, 1, 1, 1};
  const HeldOpinion held{some.data()}, everyone{all.data()};
  // Streams a and b advance in step, without and with the table; the restricted choices draw from
  // rng so they cannot disturb that pairing.
  Random a = Random::Seeded(8), b = Random::Seeded(8), rng = Random::Seeded(9);
  std::set<int> led, bathed, uniform;
  for (int i = 0; i < 2000; ++i) {
    led.insert(PickLeader(influence.data(), 5, rng, held));
    bathed.insert(HeatBathChoice(influence.data(), 5, 0.7, rng, held));
    uniform.insert(PickUniformly(5, rng, held));
    ASSERT_EQ(PickLeader(influence.data(), 5, b, everyone), PickLeader(influence.data(), 5, a));
    ASSERT_EQ(HeatBathChoice(influence.data(), 5, 0.7, b, everyone), HeatBathChoice(influence.data(), 5, 0.7, a));
    ASSERT_EQ(PickUniformly(5, b, everyone), PickUniformly(5, a));
  }
  EXPECT_EQ(led, (std::set<int>{2})) << "of the tied leaders only opinion 2 is held";
  EXPECT_EQ(bathed, (std::set<int>{2, 3, 5}));
  EXPECT_EQ(uniform, (std::set<int>{2, 3, 5}));
  // With three leaders tied the unrestricted call gives 0, while the table leaves opinion 2 alone
  // in front.
  EXPECT_EQ(SoleLeader(influence.data(), 5, held), 2);
  EXPECT_EQ(SoleLeader(influence.data(), 5), 0);
  // Equal next values show that both streams also used the same number of draws.
  EXPECT_EQ(a.Next(), b.Next());
}

// Each round's population table, from a whole run of `params` seeded by `seed`.
std::vector<std::vector<std::int32_t>> Populations(const ModelParams& params, std::uint64_t seed,
                                                   std::vector<std::string>* log = nullptr) {
  ModelState state;
  state.Rng = Random::Seeded(seed);
  RecordingView view;
  std::vector<std::vector<std::int32_t>> rounds;
  view.onRoundEnded = [&](const ModelState& s, const RunState&) {
    // Entry 0 is copied too, so that a row's index stays the opinion's number.
    rounds.emplace_back(s.Population[1].begin(), s.Population[1].begin() + params.opinionCount + 1);
  };
  RunDriver(state, params, view, view).Run();
  if (log != nullptr) *log = view.log;
  return rounds;
}

// Whether an opinion that no agent held at some round's end is held at a later one.
bool SomeOpinionReturns(const std::vector<std::vector<std::int32_t>>& rounds) {
  // Comparing neighbouring rows is enough, because a return must pass from zero to positive
  // between two of them. A loss and return inside one round goes unseen.
  for (std::size_t r = 1; r < rounds.size(); ++r)
    for (std::size_t k = 1; k < rounds[r].size(); ++k)
      if (rounds[r][k] > 0 && rounds[r - 1][k] == 0) return true;
  return false;
}

TEST(Ratchet, AnOpinionThatDiesOutNeverReturnsInAnyOrder) {
  for (const UpdateOrder order : {UpdateOrder::Asynchronous, UpdateOrder::Synchronous, UpdateOrder::RandomSequential}) {
    ModelParams params = Distinct(8, 8, {.rings = 2});
    params.order = order;
    params.temperature = 1.5;
    params.noise = 0.05;
    params.roundLimit = 30;
    const auto free = Populations(params, 41);
    params.ratchet = true;
    const auto ratcheted = Populations(params, 41);
    // Without this control, a ratcheted run with no returns could just mean that these settings
    // never cause one.
    EXPECT_TRUE(SomeOpinionReturns(free)) << "without the ratchet the heat bath and the noise bring opinions back";
    EXPECT_FALSE(SomeOpinionReturns(ratcheted)) << static_cast<int>(order);
    ASSERT_FALSE(ratcheted.empty());
    // All 64 opinions start with one agent, so a smaller count proves that some had the chance to
    // return.
    EXPECT_LT(std::count_if(ratcheted.back().begin() + 1, ratcheted.back().end(), [](std::int32_t n) { return n > 0; }),
              64)
        << "some opinions die out";
  }
}

TEST(Ratchet, ConsensusEndsARunAtATemperature) {
  ModelParams params = Distinct(6, 6, {.rings = 1, .allAgents = true, .bounded = true});
  params.law = LawForm::OnePlus;
  params.distance = DistanceLaw::Power(2);
  params.temperature = 0.3;
  params.roundLimit = 400;
  params.ratchet = true;
  std::vector<std::string> log;
  const auto rounds = Populations(params, 5, &log);
  // A full run gives 401 rows, the start and 400 rounds.
  ASSERT_LT(rounds.size(), 401u) << "the run ends before its round limit";
  // One opinion holding all 36 agents is consensus on a 6 x 6 lattice.
  EXPECT_EQ(std::count(rounds.back().begin() + 1, rounds.back().end(), 36), 1) << "in consensus";
  params.ratchet = false;
  params.roundLimit = 60;
  EXPECT_EQ(Populations(params, 5).size(), 61u) << "without the ratchet only the round limit ends it";
}

}  // namespace
}  // namespace vestrel
