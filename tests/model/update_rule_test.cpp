// Update rules: the draws an update takes, and whole runs of every rule held
// to a literal loop that updates one agent after another in the visiting
// order, drawing as it goes, with no split over threads and no kernel.

#include "model/internal/update_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "model/run_driver.h"
#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

UpdateRule RuleOf(bool synchronous, double noise, int opinionCount = 3) {
  ModelParams p;
  p.order = synchronous ? UpdateOrder::Synchronous : UpdateOrder::Asynchronous;
  p.noise = noise;
  p.opinionCount = opinionCount;
  return UpdateRule::Of(p);
}

TEST(UpdateRule, DrawsOnTiesAndWithAnyNoise) {
  const LeaderMask one = 0b010, tied = 0b011;
  EXPECT_FALSE(RuleOf(false, 0).Draws(one));
  EXPECT_TRUE(RuleOf(false, 0).Draws(tied));
  EXPECT_TRUE(RuleOf(true, 1e-9).Draws(one));
  EXPECT_TRUE(RuleOf(true, 1).Draws(one));

  // Without noise a clear leader takes no draw; with it, one real.
  Random rng = Random::Seeded(4), same = Random::Seeded(4);
  EXPECT_EQ(RuleOf(false, 0).Choose(one, 1, rng), 2);
  EXPECT_EQ(rng.Next(), same.Next());
  Random noisy = Random::Seeded(4), expected = Random::Seeded(4);
  const Opinion chosen = RuleOf(false, 0.5).Choose(one, 1, noisy);
  EXPECT_EQ(chosen, expected.Real() < 0.5 ? expected.Below(3) + 1 : 2);
  EXPECT_EQ(noisy.Next(), expected.Next()) << "one real, then one opinion when the noise strikes";
}

// With noise P among n opinions an agent takes its leader with chance
// 1 - P + P / n and each other opinion with chance P / n; a tie is settled
// first, as without noise.
TEST(UpdateRule, NoiseTakesEveryOpinionUniformly) {
  struct Case {
    double noise;
    LeaderMask leaders;
    std::vector<double> chances;  // opinions 1..n
  };
  const Case cases[] = {{0.2, 0b001, {0.8 + 0.2 / 3, 0.2 / 3, 0.2 / 3}},
                        {1.0, 0b100, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
                        {0.3, 0b011, {0.35 + 0.1, 0.35 + 0.1, 0.1}}};
  constexpr int kTrials = 40000;
  for (const Case& c : cases) {
    const UpdateRule rule = RuleOf(false, c.noise);
    Random rng = Random::Seeded(77);
    std::vector<int> taken(4, 0);
    for (int i = 0; i < kTrials; ++i) ++taken[rule.Choose(c.leaders, 3, rng)];
    for (int k = 1; k <= 3; ++k) {
      const double p = c.chances[static_cast<std::size_t>(k - 1)];
      EXPECT_NEAR(taken[k] / double{kTrials}, p, 5 * std::sqrt(p * (1 - p) / kTrials))
          << "noise " << c.noise << ", opinion " << k;
    }
  }
}

// Every round of a run, as the lattice after it and the changes it counted.
struct Rounds {
  std::vector<LatticeGrid> lattices;  // after the start, then after each round
  std::vector<int> changes;           // of each round
  std::uint64_t next = 0;             // the generator's next output after the run
};

Rounds Played(const ModelParams& params, PlayOptions::Influences method, int threads) {
  ModelState state;
  state.Rng = Random::Seeded(11);
  RecordingView view;
  Rounds rounds;
  view.onRoundEnded = [&](const ModelState& s, const RunState& run) {
    rounds.lattices.push_back(s.Lattice);
    if (run.Round > 0) rounds.changes.push_back(run.Changes);
  };
  RunDriver(state, params, view, view, {method, threads}).Run();
  rounds.next = state.Rng.Next();
  return rounds;
}

// The same rounds by the rules' words alone: a visiting order of ten
// passes of random swaps, then each agent in turn reading the live lattice
// (asynchronous) or the round's start (synchronous) by the ring scan, and
// taking what the rule chooses; or (random-sequential) no visiting order,
// but W x H times an agent drawn uniformly, then its update on the live
// lattice.
Rounds Literal(const ModelParams& params, int roundCount) {
  ModelState state;
  state.Rng = Random::Seeded(11);
  RecordingView view;
  DefaultValues(state, params, view);
  const Neighbourhood neighbourhood = Neighbourhood::Of(params);
  const UpdateRule rule = UpdateRule::Of(params);
  const int cells = state.Lattice.CellCount();
  Rounds rounds;
  rounds.lattices.push_back(state.Lattice);
  std::vector<int> order(static_cast<std::size_t>(cells) + 1);
  const bool randomSequential = rule.order == UpdateRule::Order::RandomSequential;
  for (int round = 1; round <= roundCount; ++round) {
    const LatticeGrid start = state.Lattice;
    std::iota(order.begin(), order.end(), 0);
    for (std::int64_t swap = 0; !randomSequential && swap < std::int64_t{10} * cells; ++swap) {
      const std::uint32_t a = state.Rng.Below(static_cast<std::uint32_t>(cells));
      const std::uint32_t b = state.Rng.Below(static_cast<std::uint32_t>(cells));
      std::swap(order[1 + a], order[1 + b]);
    }
    int changes = 0;
    for (int i = 1; i <= cells; ++i) {
      const int s =
          randomSequential ? 1 + static_cast<int>(state.Rng.Below(static_cast<std::uint32_t>(cells))) : order[i];
      const int x = state.Lattice.XOf(s), y = state.Lattice.YOf(s);
      const LatticeGrid& source = rule.Synchronous() ? start : state.Lattice;
      const Opinion chosen =
          rule.Choose(RingScanLeadersAt(state, neighbourhood, source, x, y), state.Lattice[x][y], state.Rng);
      changes += chosen != state.Lattice[x][y];
      state.Lattice[x][y] = chosen;
    }
    rounds.lattices.push_back(state.Lattice);
    rounds.changes.push_back(changes);
  }
  rounds.next = state.Rng.Next();
  return rounds;
}

int Differing(const LatticeGrid& a, const LatticeGrid& b) {
  int n = 0;
  for (int x = 1; x <= a.Width(); ++x)
    for (int y = 1; y <= a.Height(); ++y) n += a[x][y] != b[x][y];
  return n;
}

TEST(UpdateRule, EveryRuleOnAnyThreadsPlaysTheLiteralRounds) {
  for (const UpdateOrder order : {UpdateOrder::Asynchronous, UpdateOrder::Synchronous, UpdateOrder::RandomSequential})
    for (const double noise : {0.0, 0.05, 1.0})
      for (const DistanceLaw law : {DistanceLaw::Nearest(), DistanceLaw::Power(2)})
        for (const auto method : {PlayOptions::Influences::Kernel, PlayOptions::Influences::RingScan}) {
          ModelParams params;
          params.width = 23;
          params.height = 19;
          params.rings = 4;
          params.distance = law;
          params.order = order;
          params.noise = noise;
          params.roundLimit = 6;
          UsePreset(params, kPresets[2]);
          for (const int threads : {1, 2, 7}) {
            const std::string what = Describe(params) + " noise " + std::to_string(noise) +
                                     (method == PlayOptions::Influences::Kernel ? " kernel " : " ring scan ") +
                                     std::to_string(threads) + " threads";
            const Rounds played = Played(params, method, threads);
            const int roundCount = static_cast<int>(played.changes.size());
            const Rounds literal = Literal(params, roundCount);
            ASSERT_EQ(played.changes, literal.changes) << what;
            for (int round = 0; round <= roundCount; ++round)
              ASSERT_EQ(played.lattices[round], literal.lattices[round]) << what << ", round " << round;
            ASSERT_EQ(played.next, literal.next) << what;
            // A round's changes are exactly the agents that differ from the
            // round before; random-sequential rounds may change an agent twice.
            for (int round = 1; round <= roundCount; ++round) {
              const int differing = Differing(played.lattices[round - 1], played.lattices[round]);
              if (order == UpdateOrder::RandomSequential)
                ASSERT_GE(played.changes[round - 1], differing) << what << ", round " << round;
              else
                ASSERT_EQ(played.changes[round - 1], differing) << what << ", round " << round;
            }
          }
        }
}

}  // namespace
}  // namespace vestrel
