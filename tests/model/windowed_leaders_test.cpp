// Asynchronous rounds whose leaders are found a window of the visiting order
// at a time on several threads: every round gives the lattice, the changes
// and the random stream that one thread's updates give, whatever the rule,
// the lattice's shape and the threads.

#include "model/internal/windowed_leaders.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "model/initial.h"
#include "model/internal/influence.h"
#include "model/internal/update.h"
#include "model/presets.h"
#include "tests/model/recording_view.h"

namespace vestrel {
namespace {

struct WindowCase {
  const char* name;
  ModelParams params;
};
// GoogleTest calls this when it prints a parameter, so a failure shows the case's name instead of
// the bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

// A fresh visiting order of `cells` cells, 1-based, from `rng`.
std::vector<std::int32_t> OrderOf(int cells, Random& rng) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(cells) + 1);
  std::iota(order.begin(), order.end(), 0);
  // Walks down from the last place, swapping each with one drawn from places 1 to i, itself
  // included, so that uniform draws make all orders equally likely. For 3 cells it draws from
  // 1..3, then from 1..2. Slot 0 keeps its 0 and takes no part, so order[n] is the n-th cell
  // visited.
  for (int i = cells; i > 1; --i) std::swap(order[i], order[1 + rng.Below(static_cast<std::uint32_t>(i))]);
  return order;
}

// What some asynchronous rounds leave: the lattice and changes of each
// round, and where the run's random stream goes on.
struct Rounds {
  std::vector<LatticeGrid> lattices;
  std::vector<std::int64_t> changes;
  std::uint64_t next = 0;
};

// More than one, so that later rounds start from the lattice and kernel that earlier updates left
// behind, and an error there can still surface.
constexpr int kRounds = 3;

// kRounds rounds of `params` from the same seeded start, the orders drawn
// from a generator of their own; with `threads` > 0 the leaders come from
// windows found on that many threads.
Rounds Play(const ModelParams& params, int threads) {
  ModelState state;
  state.Rng = Random::Seeded(11);
  RecordingView view;
  DefaultValues(state, params, view);
  const Neighbourhood neighbourhood = Neighbourhood::Of(params);
  const UpdateRule rule = UpdateRule::Of(params);
  EXPECT_TRUE(KernelServes(state));
  // Kept apart from state.Rng, which then serves just the start and the updates: its next output
  // after the last round shows whether the updates took a different number of draws.
  Random orders = Random::Seeded(5);
  const int cells = state.Lattice.CellCount();
  Rounds rounds;
  for (int round = 0; round < kRounds; ++round) {
    const std::vector<std::int32_t> order = OrderOf(cells, orders);
    RunState run;
    std::unique_ptr<WindowedLeaders> windows;
    // Built directly rather than through WindowedLeaders::For, which turns down a million agents
    // on four threads in the last test; the cases here have at most 24000. A new object for each
    // round goes with that round's new order.
    if (threads > 0) windows = std::make_unique<WindowedLeaders>(state, neighbourhood, threads);
    for (run.Iteration = 1; run.Iteration <= cells; ++run.Iteration) {
      // Has to come before the update of the same iteration, so that the leaders of the cell about
      // to be visited are there when UpdateFromWindow takes them.
      if (windows) windows->Ahead(order.data(), run.Iteration, cells);
      run.CellX = state.Lattice.XOf(order[run.Iteration]);
      run.CellY = state.Lattice.YOf(order[run.Iteration]);
      if (windows)
        UpdateFromWindow(state, rule, run, *windows);
      else
        UpdateCell(state, neighbourhood, rule, run);
    }
    rounds.lattices.push_back(state.Lattice);
    rounds.changes.push_back(run.Changes);
  }
  rounds.next = state.Rng.Next();
  return rounds;
}

class WindowedRound : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowedRound, EveryRoundIsTheOneThreadsOnAnyThreads) {
  const ModelParams& params = GetParam().params;
  const Rounds one = Play(params, 0);
  // If no agent changed, leaders found ahead could never go stale, and the comparison below would
  // prove little.
  ASSERT_GT(one.changes.front(), 0) << "the first round should change some agents";
  // One thread still goes through the windows, since only 0 turns them off; it separates faults of
  // the windows from faults of the threading.
  for (const int threads : {1, 2, 7}) {
    const Rounds windowed = Play(params, threads);
    for (int round = 0; round < kRounds; ++round) {
      EXPECT_EQ(windowed.lattices[round], one.lattices[round])
          << "round " << round + 1 << ", " << threads << " threads";
      EXPECT_EQ(windowed.changes[round], one.changes[round]) << "round " << round + 1 << ", " << threads << " threads";
    }
    EXPECT_EQ(windowed.next, one.next) << "the draws differ on " << threads << " threads";
  }
}

ModelParams Of(int width, int height, int rings) { return {.width = width, .height = height, .rings = rings}; }

ModelParams Bounded(ModelParams p) {
  p.bounded = true;
  return p;
}

// The last three shapes are thinner than their neighbourhoods: with 8 rings an agent in the single
// row sees at most 17 cells, itself included; on the lattice 3 wide, 1 ring already spans the full
// width; and on the one 2 wide, 6 rings always reach both columns.
INSTANTIATE_TEST_SUITE_P(Cases, WindowedRound,
                         testing::Values(WindowCase{"default_rule", Of(120, 120, 24)},
                                         WindowCase{"narrow_reach_many_windows", Of(160, 150, 3)},
                                         WindowCase{"noise",
                                                    [] {
                                                      ModelParams p = Of(100, 100, 6);
                                                      // Any noise makes every update draw, clear leader or
                                                      // not, so the random stream is tested at each cell.
                                                      p.noise = 0.05;
                                                      return p;
                                                    }()},
                                         WindowCase{"fraction_size_three_opinions",
                                                    [] {
                                                      ModelParams p = Of(90, 110, 5);
                                                      // Each sum is then divided by the square root of its
                                                      // opinion's head count, so a neighbour's change
                                                      // moves the influences through the counts as well as
                                                      // the sums.
                                                      p.accumulative = false;
                                                      UsePreset(p, kPresets[2]);
                                                      return p;
                                                    }()},
                                         WindowCase{"bounded_flat_ties",
                                                    [] {
                                                      ModelParams p = Bounded(Of(100, 90, 4));
                                                      // With exponent 0 distance no longer lowers a
                                                      // neighbour's weight, so equal sums are common, and
                                                      // each tie costs a draw that must fall at the same
                                                      // place in the stream.
                                                      p.distance = DistanceLaw::Power(0);
                                                      return p;
                                                    }()},
                                         WindowCase{"nearest_four_opinions",
                                                    [] {
                                                      ModelParams p = Of(120, 100, 1);
                                                      p.distance = DistanceLaw::Nearest();
                                                      UsePreset(p, kPresets[5]);
                                                      return p;
                                                    }()},
                                         WindowCase{"euclidean",
                                                    [] {
                                                      ModelParams p = Of(80, 80, 5);
                                                      p.metric = Metric::Euclidean;
                                                      return p;
                                                    }()},
                                         WindowCase{"strengths",
                                                    [] {
                                                      ModelParams p = Of(70, 70, 3);
                                                      // Drawn from state.Rng after the start, so every
                                                      // play of this case has the same strengths. Its 4900
                                                      // agents are well within the 512 x 512 for which the
                                                      // kernel still sums strengths.
                                                      p.strengths = StrengthKind::Uniform;
                                                      return p;
                                                    }()},
                                         WindowCase{"thin_bounded_row", Bounded(Of(9000, 1, 8))},
                                         WindowCase{"thin_torus_column", Of(3, 5000, 1)},
                                         WindowCase{"two_rows_bounded", Bounded(Of(2, 4000, 6))}),
                         [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// Where windows would gain nothing or cannot serve, the round plays as one
// thread plays it.
TEST(WindowedLeaders, OnlyLargeLatticesOnThreadsWithLeadersFromTheKernel) {
  ModelParams params = Of(3000, 3000, 2);
  ModelState state;
  state.Rng = Random::Seeded(1);
  RecordingView view;
  DefaultValues(state, params, view);
  const Neighbourhood neighbourhood = Neighbourhood::Of(params);
  // Captures the state by reference, so a later change to its kernel shows in the answer. Only the
  // rule is made from `p`; the neighbourhood stays that of `params`.
  const auto windowed = [&](const ModelParams& p, int threads) {
    return WindowedLeaders::For(state, neighbourhood, UpdateRule::Of(p), threads) != nullptr;
  };
  EXPECT_TRUE(windowed(params, 4));
  EXPECT_FALSE(windowed(params, 2)) << "two threads";
  ModelParams heat = params;
  heat.temperature = 1.0;
  EXPECT_FALSE(windowed(heat, 4)) << "a heat bath chooses from every influence";
  // Left until after the other checks on this state, because it alters the kernel they share; the
  // small lattice below has a state of its own.
  state.Kernel->LeaveToTheRingScan(true);
  SyncInfluence(state, neighbourhood, state.Lattice);
  EXPECT_FALSE(windowed(params, 4)) << "the ring scan";

  ModelParams small = Of(1000, 1000, 2);
  ModelState smallState;
  smallState.Rng = Random::Seeded(1);
  DefaultValues(smallState, small, view);
  EXPECT_FALSE(WindowedLeaders::For(smallState, Neighbourhood::Of(small), UpdateRule::Of(small), 4))
      << "a small lattice";
}

}  // namespace
}  // namespace vestrel
