// Synchronous rounds split over threads: the leaders of a round's start and
// whole seeded runs, round by round, are the same on any number of threads
// as on one, whatever the lattice, the neighbourhood and the method.

#include "model/round_threads.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/internal/round_leaders.h"
#include "model/null_view.h"
#include "model/run_driver.h"
#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

using Method = PlayOptions::Influences;

constexpr int kThreadCounts[] = {2, 3, 7};

struct SyncCase {
  const char* name;
  int width, height;
  bool bounded;
  DistanceLaw distance;
  int rings;
  int preset;  // index in kPresets
  bool selfActs;
  Method method;
  bool ties;  // whether the start holds cells with tied leaders
};
void PrintTo(const SyncCase& c, std::ostream* out) { *out << c.name; }

ModelParams ParamsOf(const SyncCase& c) {
  ModelParams p{.width = c.width,
                .height = c.height,
                .rings = c.rings,
                .distance = c.distance,
                .bounded = c.bounded,
                .selfActs = c.selfActs,
                .order = UpdateOrder::Synchronous,
                .roundLimit = 8};
  UsePreset(p, kPresets[c.preset]);
  return p;
}

// Everything a run shows: its log, the lattice and population after the
// start and every round, and where its random stream is at each round end.
struct Played {
  std::vector<std::string> log;
  std::vector<LatticeGrid> lattices;
  std::vector<std::vector<std::int32_t>> populations;
  std::vector<std::uint64_t> nexts;
  std::size_t orderSize = 0;  // of the visiting order the run ends with
};

// A view that shows no update, as the runner's and the module's: it keeps
// only the log.
class QuietView final : public NullView {
 public:
  void AppendLog(std::string_view line) override { log.emplace_back(line); }
  std::vector<std::string> log;
};

// Plays the case on `threads` threads, for a view that shows each update
// (the window's) or, `quiet`, one that shows none.
Played Play(const SyncCase& c, int threads, bool quiet = false) {
  ModelState state;
  state.Rng = Random::Seeded(static_cast<std::uint64_t>(c.width * 1000 + c.height));
  RecordingView view;
  QuietView quietView;
  Played played;
  view.onRoundEnded = [&](const ModelState& s, const RunState&) {
    played.lattices.push_back(s.Lattice);
    played.populations.push_back(s.Population[1]);
    Random stream = s.Rng;
    played.nexts.push_back(stream.Next());
  };
  const ModelParams params = ParamsOf(c);
  RunDriver driver(state, params, quiet ? static_cast<RunView&>(quietView) : view, view, {c.method, threads});
  driver.Run();
  played.log = quiet ? quietView.log : view.log;
  played.orderSize = driver.State().VisitOrder.size();
  return played;
}

void ExpectSamePlay(const Played& played, const Played& one, const std::string& how) {
  EXPECT_EQ(played.log, one.log) << how;
  ASSERT_EQ(played.lattices.size(), one.lattices.size()) << how;
  for (std::size_t round = 0; round < one.lattices.size(); ++round) {
    EXPECT_EQ(played.lattices[round], one.lattices[round]) << "round " << round << ", " << how;
    EXPECT_EQ(played.populations[round], one.populations[round]) << "round " << round << ", " << how;
    EXPECT_EQ(played.nexts[round], one.nexts[round]) << "the draws differ after round " << round << ", " << how;
  }
}

class SplitRound : public testing::TestWithParam<SyncCase> {};

TEST_P(SplitRound, EveryRoundIsTheOneThreadRunsOnAnyThreads) {
  const Played one = Play(GetParam(), 1);
  ASSERT_GE(one.lattices.size(), 3u) << "the run should play at least two rounds";
  for (const int threads : kThreadCounts)
    ExpectSamePlay(Play(GetParam(), threads), one, std::to_string(threads) + " threads");
}

// For a view that shows no update, a round whose start leaves no update
// drawing plays only the visiting order's draws, and a round that leaves
// some plays their swaps after all: the rounds and the stream are the
// window's.
TEST_P(SplitRound, QuietRoundsAreTheShownOnesOnAnyThreads) {
  const Played shown = Play(GetParam(), 1);
  for (const int threads : {1, 2, 7})
    ExpectSamePlay(Play(GetParam(), threads, true), shown, std::to_string(threads) + " threads, quiet");
}

// A round's start on several threads: the snapshot; each cell's leaders as
// the literal ring scan finds them one by one, ties included; every cell
// with one leader holding it, and the tied ones left as they were for the
// draws; the visiting order's work run meanwhile.
TEST_P(SplitRound, RoundStartIsTheRingScansOnAnyThreads) {
  const SyncCase& c = GetParam();
  const ModelParams params = ParamsOf(c);
  const Neighbourhood neighbourhood = Neighbourhood::Of(params);
  RecordingView view;
  for (const int threads : {1, 2, 3, 7}) {
    ModelState state;
    state.Rng = Random::Seeded(5);
    state.Kernel->LeaveToTheRingScan(c.method == Method::RingScan);
    DefaultValues(state, params, view);
    const LatticeGrid start = state.Lattice;
    LargeTable<LeaderMask> leaders;
    bool drewOrder = false;
    const RoundStartCounts counts = StartSynchronousRound(
        state, neighbourhood, UpdateRule::Of(params), threads, leaders, [&] { drewOrder = true; }, [] {});
    EXPECT_TRUE(drewOrder);
    ASSERT_EQ(state.Snapshot, start);
    ASSERT_EQ(leaders.size(), static_cast<std::size_t>(start.CellCount()) + 1);
    int tied = 0, changed = 0;
    for (int s = 1; s <= start.CellCount(); ++s) {
      const int x = start.XOf(s), y = start.YOf(s);
      const std::string where =
          "cell " + std::to_string(x) + "," + std::to_string(y) + ", " + std::to_string(threads) + " threads";
      ASSERT_EQ(leaders[s], RingScanLeadersAt(state, neighbourhood, start, x, y)) << where;
      const bool tie = std::popcount(leaders[s]) > 1;
      tied += tie;
      const Opinion now = state.Lattice[x][y];
      ASSERT_EQ(now, tie ? start[x][y] : std::countr_zero(leaders[s]) + 1) << where;
      changed += now != start[x][y];
    }
    EXPECT_EQ(counts.changes, changed) << threads << " threads";
    EXPECT_EQ(counts.drawing, tied) << threads << " threads";
    EXPECT_EQ(tied > 0, c.ties) << tied << " cells tied";
  }
}

const DistanceLaw kNearest = DistanceLaw::Nearest();
const DistanceLaw kSquare = DistanceLaw::Power(2);
const DistanceLaw kFlat = DistanceLaw::Power(0);
const DistanceLaw kDefault = DistanceLaw::Power(4);

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitRound,
    testing::Values(
        // name, width, height, bounded, distance, rings, preset, self, method, ties
        SyncCase{"window_default", 50, 50, false, kDefault, 24, 0, true, Method::Kernel, false},
        SyncCase{"rectangle_distance_2_bounded", 61, 37, true, kSquare, 9, 2, true, Method::Kernel, false},
        SyncCase{"nearest_even_neighbourhood", 40, 30, false, kNearest, 1, 0, false, Method::Kernel, true},
        SyncCase{"nearest_four_opinions_bounded", 33, 47, true, kNearest, 1, 5, true, Method::Kernel, true},
        SyncCase{"flat_three_opinions", 45, 45, false, kFlat, 4, 1, false, Method::Kernel, true},
        SyncCase{"ring_scan_distance_2", 23, 29, false, kSquare, 6, 5, false, Method::RingScan, false},
        SyncCase{"ring_scan_nearest_bounded", 20, 20, true, kNearest, 1, 0, false, Method::RingScan, true},
        SyncCase{"fewer_cells_than_threads", 3, 2, true, kSquare, 3, 2, false, Method::Kernel, true},
        SyncCase{"one_row", 64, 1, true, kFlat, 2, 0, false, Method::Kernel, true},
        // Counts in blocks, whose columns the round's threads build apart.
        SyncCase{"counts_in_blocks", 230, 210, false, kDefault, 24, 0, true, Method::Kernel, false},
        SyncCase{"counts_in_blocks_bounded", 250, 300, true, kSquare, 9, 2, true, Method::Kernel, false},
        // Copies of the lattice in several stretches of columns.
        SyncCase{"copies_in_stretches", 530, 520, false, kSquare, 3, 0, true, Method::Kernel, false},
        SyncCase{"weights_past_the_kernel", 30, 30, false, DistanceLaw::Power(1000.5), 5, 4, false, Method::Kernel,
                 true}),
    [](const testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

// The window's default run, synchronous, never ties: quiet, it never lays
// out the visiting order, and it plays the rounds the window shows.
TEST(SplitRound, AQuietRunWithoutATieNeverLaysOutTheOrder) {
  const SyncCase tieFree{"window_default", 50, 50, false, kDefault, 24, 0, true, Method::Kernel, false};
  for (const int threads : {1, 3}) {
    const Played quiet = Play(tieFree, threads, true);
    ASSERT_GE(quiet.lattices.size(), 3u) << "the run should play at least two rounds";
    EXPECT_EQ(quiet.orderSize, 0u) << threads << " threads";
    ExpectSamePlay(quiet, Play(tieFree, threads), std::to_string(threads) + " threads");
  }
}

// Hooks whose poll throws once the run plays.
class StoppingView final : public RecordingView {
 public:
  void Poll() override { throw std::runtime_error("stopped"); }
};

// Hooks whose poll throws from its given call of the rounds on.
class LateStoppingView final : public RecordingView {
 public:
  explicit LateStoppingView(int pollsBeforeTheStop) : pollsLeft_(pollsBeforeTheStop) {
    onRoundEnded = [this](const ModelState&, const RunState&) { started_ = true; };
  }
  void Poll() override {
    if (started_ && pollsLeft_-- <= 0) throw std::runtime_error("stopped");
  }

 private:
  bool started_ = false;  // the start has ended
  int pollsLeft_;
};

// A stop at any poll of the first rounds' starts, while the lattice is
// copied and the kernel's counts are built in parts on the round's threads
// or the leaders found, ends the run with the host's error.
TEST(SplitRound, AStopWhileTheCountsAreBuiltEndsTheRunOnAnyThreads) {
  ModelParams params;
  params.width = 600;
  params.height = 500;
  params.order = UpdateOrder::Synchronous;
  for (const int threads : {1, 2, 7})
    for (const int polls : {0, 1, 2, 5, 12, 40}) {
      ModelState state;
      state.Rng = Random::Seeded(3);
      LateStoppingView view(polls);
      EXPECT_THROW(RunDriver(state, params, view, view, {.threads = threads}).Run(), std::runtime_error)
          << threads << " threads, " << polls << " polls";
    }
}

TEST(SplitRound, AStopWhileLeadersAreWorkedOutEndsTheRunOnAnyThreads) {
  ModelParams params;
  params.order = UpdateOrder::Synchronous;
  for (const int threads : {1, 2, 7}) {
    ModelState state;
    state.Rng = Random::Seeded(3);
    StoppingView view;
    EXPECT_THROW(RunDriver(state, params, view, view, {.threads = threads}).Run(), std::runtime_error)
        << threads << " threads";
    EXPECT_EQ(view.log.size(), 1u) << "no round may end after the stop";
  }
}

TEST(DefaultRoundThreads, OneOnSmallLatticesAndTheCoresGivenOnLargeOnes) {
  EXPECT_EQ(DefaultRoundThreads(50 * 50, 8), 1);
  EXPECT_EQ(DefaultRoundThreads(1000 * 1000, 8), 8);
  EXPECT_EQ(DefaultRoundThreads(1000 * 1000, 1), 1);
  EXPECT_EQ(DefaultRoundThreads(1000 * 1000, 0), 1) << "a share of no cores is still one thread";
  EXPECT_GE(HardwareThreads(), 1);
  EXPECT_LE(HardwareThreads(), kMostRoundThreads);
}

}  // namespace
}  // namespace vestrel
