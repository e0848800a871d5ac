/*
 * Plays whole simulation runs on seeded states and checks what a recording view saw of them: the
 * log, the cells drawn, the calls made and the reasons for stopping. Runs go through a driver that
 * takes the state, the parameters and the view, which is passed twice because it fills two of the
 * driver's roles. A lattice handed over before the run replaces the random start. Tests that look
 * inside a run hang a hook on the view or override its polling, and those that compare runs give
 * both the same seed, so a difference must come from the setting under test.
 */
#include "model/run_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "model/internal/round_end.h"
#include "model/log_lines.h"
#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

// A seeded run from `start` (or a random lattice), played to its end.
struct PlayedRun {
  std::unique_ptr<ModelState> state = std::make_unique<ModelState>();
  RecordingView view;
  RunState run;
  PlayOptions options;

  // Seeds the generator before playing, so the start, the visiting orders and the later draws all
  // follow from `seed`.
  PlayedRun(const ModelParams& params, std::uint64_t seed, const LatticeGrid* start = nullptr,
            PlayOptions::Influences influences = PlayOptions::Influences::Kernel)
      : options{influences} {
    state->Rng = Random::Seeded(seed);
    Play(params, start);
  }
  // May be called again on the same object: the generator goes on from where the last run left it
  // and the view keeps its records, while `run` is overwritten.
  void Play(const ModelParams& params, const LatticeGrid* start = nullptr) {
    // The driver lives only for this call, so its final state is kept in `run` before it goes.
    RunDriver driver(*state, params, view, view, options);
    if (start) driver.StartFrom(*start);
    driver.Run();
    run = driver.State();
  }
};

// Nearest neighbours without self-influence, updated synchronously: a
// checkerboard flips completely every round and never settles.
ModelParams Flipping() {
  ModelParams p;
  p.distance = DistanceLaw::Nearest();
  // Each cell of a checkerboard has four neighbours of the other opinion. Its own vote has no say
  // here, and the synchronous order keeps a neighbour's flip from showing within the round, so all
  // 2500 cells change at once.
  p.selfActs = false;
  p.order = UpdateOrder::Synchronous;
  return p;
}

TEST(RunDriver, FiftyRoundLimitLogsFiftyTwoLines) {
  ModelParams params = Flipping();
  params.roundLimit = 50;
  const LatticeGrid checkerboard = LatticeOf({"12", "21"});
  PlayedRun played(params, 5, &checkerboard);

  const auto& log = played.view.log;
  // One line for the start, 50 for the rounds and one for the end make 52, so the line at index n
  // belongs to round n.
  ASSERT_EQ(log.size(), 52u);
  EXPECT_EQ(log.front(), "0 : ");
  EXPECT_EQ(log[1], "1 : 2500  ");
  EXPECT_EQ(log[50], "50 : 2500  ");
  EXPECT_EQ(log.back(), "Normal End of Job");
  EXPECT_EQ(played.run.StopReasons, kStopLimit);
  EXPECT_EQ(played.run.Round, 50);
  // The long factor keeps the product, 125,000, in the type of the counter.
  EXPECT_EQ(played.view.iterationCalls, 50L * kCellCount);
  EXPECT_EQ(played.view.chartRounds.size(), 50u);
  EXPECT_EQ(played.view.chartRounds.back(), 50);
  // Every flip swaps two equal halves, so each opinion still holds 1250 of the 2500 cells.
  EXPECT_EQ(played.view.tally[1], 1250);
}

TEST(RunDriver, SynchronousRoundsRedrawEveryCellOnceAtTheRoundEnd) {
  ModelParams params = Flipping();
  params.roundLimit = 2;
  const LatticeGrid checkerboard = LatticeOf({"12", "21"});
  PlayedRun played(params, 6, &checkerboard);
  const auto& drawn = played.view.drawnCells;
  ASSERT_EQ(drawn.size(), 2u * kCellCount);
  for (int round = 0; round < 2; ++round) {
    // Each round takes its own slice of 2500 draws. A cell drawn twice would collapse in the set
    // and leave it short, so a full set means that each cell was drawn exactly once.
    std::set<std::pair<int, int>> cells(drawn.begin() + round * kCellCount, drawn.begin() + (round + 1) * kCellCount);
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(kCellCount));
  }
  // Draws made by walking the lattice in order would come out sorted; a shuffled visiting order
  // practically never does.
  EXPECT_FALSE(std::is_sorted(drawn.begin(), drawn.begin() + kCellCount)) << "cells are drawn in visiting order";
  EXPECT_EQ(played.state->Lattice, checkerboard) << "two flips restore the start";
}

TEST(RunDriver, AsynchronousRoundsDrawEachCellAsItIsUpdated) {
  ModelParams params;
  params.roundLimit = 1;
  PlayedRun played(params, 7);
  EXPECT_EQ(played.view.drawnCells.size(), static_cast<std::size_t>(kCellCount));
  // The parentheses matter: with braces the set would be deduced to hold the two iterators instead
  // of the cells between them.
  EXPECT_EQ(std::set(played.view.drawnCells.begin(), played.view.drawnCells.end()).size(),
            static_cast<std::size_t>(kCellCount));
  // Each cell is drawn in the iteration that updated it, not later.
  std::vector<std::int32_t> iterations(kCellCount);
  // Expected values are 1 to 2500: the nth draw must happen during the nth iteration.
  std::iota(iterations.begin(), iterations.end(), 1);
  EXPECT_EQ(played.view.iterationAtDraw, iterations);
}

TEST(RunDriver, StopTestsEndTheRunAfterTheRoundInWhichTheyFire) {
  ModelParams nearest;
  nearest.distance = DistanceLaw::Nearest();
  // The single 2 is outvoted by its four neighbours, while each of them still sees a majority of
  // 1s whatever the visiting order. Round 1 therefore makes exactly one change and ends in
  // consensus, without counting as stable.
  LatticeGrid oneDissenter = LatticeOf({"1"});
  oneDissenter[30][12] = 2;
  struct Case {
    const char* name;
    LatticeGrid start;
    unsigned reasons;
    const char* lastRoundLine;
  };
  // In the halves, a cell on the border has three neighbours of its own opinion against one, so
  // nothing moves. The last case meets both tests at once, which is why its reasons are combined
  // as bits.
  for (const Case& c :
       {Case{"halves are stable", LatticeOf({std::string(25, '1') + std::string(25, '2')}), kStopStable, "1 : 0  "},
        Case{"consensus with a change", oneDissenter, kStopConsensus, "1 : 1  "},
        Case{"consensus from the start", LatticeOf({"2"}), kStopStable | kStopConsensus, "1 : 0  "}}) {
    PlayedRun played(nearest, 9, &c.start);
    EXPECT_EQ(played.run.Round, 1) << c.name;
    EXPECT_EQ(played.run.StopReasons, c.reasons) << c.name;
    // Three lines are the start, round 1 and the end, so no second round was played.
    ASSERT_EQ(played.view.log.size(), 3u) << c.name;
    EXPECT_EQ(played.view.log[1], c.lastRoundLine) << c.name;
  }
}

TEST(RunDriver, AtATemperatureOnlyTheRoundLimitEndsTheRun) {
  // A lattice of one opinion, where the leader never changes: at a low
  // temperature it stays so for round after round, but the run goes on.
  ModelParams cold;
  cold.temperature = 1e-3;
  cold.roundLimit = 6;
  const LatticeGrid consensus = LatticeOf({"1"});
  for (UpdateOrder order : {UpdateOrder::Asynchronous, UpdateOrder::Synchronous, UpdateOrder::RandomSequential}) {
    cold.order = order;
    PlayedRun played(cold, 3, &consensus);
    EXPECT_EQ(played.run.Round, 6) << static_cast<int>(order);
    EXPECT_EQ(played.run.StopReasons, kStopLimit) << static_cast<int>(order);
    // A full count shows that no agent switched. Without a temperature the same start would have
    // stopped after round 1, as stable and in consensus.
    EXPECT_EQ(played.state->Population[1][1], kCellCount) << static_cast<int>(order);
  }
}

TEST(CheckStop, TwoQuietRoundsInARowStopTheRun) {
  struct Case {
    std::vector<int> changes;
    int stopsAfter;  // 0: still running after the last round
  };
  // A quiet first round is enough by itself, as {0} shows. Later, one quiet round is not: {5, 0}
  // runs on and {5, 0, 0} stops after 3. In {5, 0, 3, 0, 0} the change of 3 breaks the row, so the
  // stop waits for round 5. Few changes are not quiet, as {1, 1, 1} shows.
  for (const Case& c :
       {Case{{0}, 1}, Case{{5, 0}, 0}, Case{{5, 0, 0}, 3}, Case{{5, 0, 3, 0, 0}, 5}, Case{{1, 1, 1}, 0}}) {
    ModelState state;
    state.Lattice = LatticeGrid(kSide, kSide, 1);
    // Two opinions keep agents, so consensus cannot be what stops the run; the limit of 100 rounds
    // is out of reach too.
    state.Population[1][1] = 2000;
    state.Population[1][2] = 500;
    RunState run;
    run.MaxRounds = 100;
    RecordingView view;
    int stoppedAt = 0;
    for (int changes : c.changes) {
      run.Round += 1;
      run.Changes = changes;
      CheckStop(state, UpdateRule{}, run, view);
      // Keeps the first round that asked for a stop, since the request may still stand in later
      // rounds.
      if (run.StopRequested && stoppedAt == 0) stoppedAt = run.Round;
    }
    EXPECT_EQ(stoppedAt, c.stopsAfter) << "after " << testing::PrintToString(c.changes);
    // The round's line is the last one even when a stop was requested: the check itself does not
    // write the closing line of the job.
    EXPECT_EQ(view.log.back(), RoundLine(run.Round, c.changes.back()));
  }
}

TEST(RoundLine, ShowsRoundSeparatorChangesAndTwoBlanks) {
  // The start has no change count yet, so its line ends after the separator.
  EXPECT_EQ(RoundStartLine(0), "0 : ");
  EXPECT_EQ(RoundLine(12, 37), "12 : 37  ");
}

TEST(RunDriver, InitRunClearsCountersBeforeTheNewTalliesAndLeavesTheBottomRowForRoundOne) {
  ModelParams params;
  params.roundLimit = 1;
  auto state = std::make_unique<ModelState>();
  state->Rng = Random::Seeded(3);
  RecordingView view;
  int starts = 0;
  view.onRoundEnded = [&](const ModelState& s, const RunState& run) {
    // The hook also fires after round 1; only the call for round 0, with the start on show, is
    // checked here.
    if (run.Round > 0) return;
    ++starts;
    // The exact sequence is compared, so clearing the counters after either initial tally, which
    // would wipe it, fails the test.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"ClearCounters", "ShowInitialTally", "ShowInitialTally",
                                                    "StrategyMap", "DrawMap", "ProcessFrame"}));
    EXPECT_EQ(view.tallyCalls, 0);
    EXPECT_EQ(s.Population[1][1] + s.Population[1][2], kCellCount);
    EXPECT_EQ(view.log, std::vector<std::string>{"0 : "});
  };
  RunDriver(*state, params, view, view).Run();
  // Expectations inside a hook that never ran would pass unnoticed, so its calls are counted.
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(view.tallyCalls, 2);
  EXPECT_EQ(view.tally[1] + view.tally[2], kCellCount);
}

TEST(RunDriver, ShuffleOrderIsAFreshPermutationEveryRound) {
  ModelParams params = Flipping();
  params.roundLimit = 2;
  // The flipping checkerboard cannot settle, so the run is sure to reach its second round and draw
  // a second order.
  const LatticeGrid checkerboard = LatticeOf({"12", "21"});
  auto state = std::make_unique<ModelState>();
  state->Rng = Random::Seeded(10);
  RecordingView view;
  std::vector<std::vector<std::int32_t>> orders;
  view.onRoundEnded = [&](const ModelState&, const RunState& run) {
    // Copied out, because the next round draws its order anew. Round 0 plays no updates and is
    // skipped.
    if (run.Round > 0) orders.emplace_back(run.VisitOrder.begin(), run.VisitOrder.end());
  };
  RunDriver driver(*state, params, view, view);
  driver.StartFrom(checkerboard);
  driver.Run();
  ASSERT_EQ(orders.size(), 2u);
  for (const auto& order : orders) {
    // Slot 0 of the order is not part of it: the cell numbers, 1 to 2500, start at slot 1.
    std::vector<int> sorted(order.begin() + 1, order.end());
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < kCellCount; ++i) ASSERT_EQ(sorted[i], i + 1);
  }
  EXPECT_NE(orders[0], orders[1]);
}

// Polled while the first round draws its visiting order, before any
// update plays.
class ShuffleWatchingView final : public RecordingView {
 public:
  // Adds one for each poll that comes in round 1 while no iteration has been counted.
  void Poll() override { busyBeforeUpdates += round == 1 && iterationCalls == 0; }
  int busyBeforeUpdates = 0;
};

TEST(RunDriver, ALargeShuffleLetsTheHostLookForAStopAndDrawsWhatBelowWould) {
  ModelParams params;
  params.width = params.height = 400;  // 1,600,000 swaps: more than one stretch of them
  params.rings = 3;
  params.roundLimit = 1;
  auto state = std::make_unique<ModelState>();
  state->Rng = Random::Seeded(5);
  ShuffleWatchingView view;
  Random before = Random::Seeded(0);
  std::vector<std::int32_t> order;
  view.onRoundEnded = [&](const ModelState& s, const RunState& run) {
    // Copies the generator after the start has made its draws and before round 1 makes any. The
    // replay below depends on this point, and the seed 0 given above is overwritten here.
    if (run.Round == 0) before = s.Rng;
    if (run.Round == 1) order.assign(run.VisitOrder.begin(), run.VisitOrder.end());
  };
  RunDriver(*state, params, view, view).Run();
  EXPECT_GE(view.busyBeforeUpdates, 1);
  const int cells = params.width * params.height;
  std::vector<std::int32_t> expected(static_cast<std::size_t>(cells) + 1);
  std::iota(expected.begin() + 1, expected.end(), 1);
  for (int i = 0; i < 10 * cells; ++i) {
    // Replays the shuffle from the identity order: ten swaps per cell, each with two draws. The
    // first draw must go to `a`, and declaring both in one statement guarantees that order. Draws
    // begin at 0 and slots at 1, so a draw of 0 means slot 1 and one of 159,999 the last slot.
    const std::uint32_t a = before.Below(cells), b = before.Below(cells);
    std::swap(expected[1 + a], expected[1 + b]);
  }
  // Must hold before the comparison, which reads as many elements from `expected` as `order` has.
  ASSERT_EQ(order.size(), expected.size());
  EXPECT_TRUE(std::equal(order.begin() + 1, order.end(), expected.begin() + 1)) << "the order's draws changed";
}

// Polls before the start is shown (round 0), while the start fills the
// lattice and builds the kernel's tables; a host may stop at any of them.
class StartWatchingView final : public RecordingView {
 public:
  // A type of its own, so that the test can tell this stop from any other exception.
  struct Stop {};
  void Poll() override {
    // Counts before it may throw, so the poll that stops the start is included.
    pollsInTheStart += !started;
    if (stopAtFirstPoll) throw Stop{};
  }
  void RoundEnded(const ModelState& state, const RunState& run) override {
    // The first call comes for round 0, when the start is complete; from then on polls are no
    // longer counted. The base class still records the round.
    started = true;
    RecordingView::RoundEnded(state, run);
  }
  bool stopAtFirstPoll = false;
  bool started = false;
  int pollsInTheStart = 0;
};

TEST(RunDriver, ALargeStartLetsTheHostStopItAndAStoppedStartChangesNoLaterRun) {
  ModelParams params;
  params.width = 1100;  // lattice, records and counts of more than a stretch each
  params.height = 1000;
  params.rings = 2;
  params.roundLimit = 1;
  auto state = std::make_unique<ModelState>();
  StartWatchingView stopping;
  stopping.stopAtFirstPoll = true;
  // The exception leaves `state` partly set up, and the next run takes over that same object.
  EXPECT_THROW(RunDriver(*state, params, stopping, stopping).Run(), StartWatchingView::Stop);
  EXPECT_FALSE(stopping.started) << "the stop came only after the start";

  StartWatchingView view, fresh;
  // Seeding again cancels the draws of the stopped start, so only something else left behind in
  // the state could make this run differ from the fresh one.
  state->Rng = Random::Seeded(8);
  RunDriver(*state, params, view, view).Run();
  EXPECT_GE(view.pollsInTheStart, 3);
  auto freshState = std::make_unique<ModelState>();
  freshState->Rng = Random::Seeded(8);
  RunDriver(*freshState, params, fresh, fresh).Run();
  EXPECT_EQ(view.log, fresh.log);
  EXPECT_EQ(state->Lattice, freshState->Lattice);
}

TEST(RunDriver, AFewerOpinionRunKeepsTheMissingOpinionsAtZero) {
  ModelParams fourOpinions;
  UsePreset(fourOpinions, *FindPreset("4:4:1:1"));
  fourOpinions.roundLimit = 3;
  PlayedRun played(fourOpinions, 21);
  // Without survivors among opinions 3 and 4, finding them at zero later would prove nothing.
  ASSERT_GT(played.state->Population[1][3] + played.state->Population[1][4], 0);

  ModelParams twoOpinions;
  twoOpinions.roundLimit = 3;
  int rounds = 0;
  // Set after the first run, so it checks the second one while it is being played, not just at its
  // end.
  played.view.onDrawProcess = [&](std::int32_t) {
    ++rounds;
    EXPECT_EQ(played.state->Population[1][3], 0);
    EXPECT_EQ(played.state->Population[1][4], 0);
  };
  played.Play(twoOpinions);
  EXPECT_GT(rounds, 0);
  // The log keeps the first run's lines and continues below them.
  const auto& log = played.view.log;
  EXPECT_EQ(std::count(log.begin(), log.end(), "0 : "), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string(kEndOfJob)), 2);
}

TEST(RunDriver, SeededRunsRepeatExactly) {
  ModelParams params;
  PlayedRun a(params, 1234), b(params, 1234), c(params, 1235);
  EXPECT_EQ(a.view.log, b.view.log);
  EXPECT_EQ(a.state->Lattice, b.state->Lattice);
  // A different seed must lead elsewhere; otherwise the equalities above could hold for runs that
  // ignore their seed.
  EXPECT_NE(a.state->Lattice, c.state->Lattice);
}

TEST(RunDriver, SynchronousResultDoesNotDependOnTheVisitingOrder) {
  // Exponent 4 with self-influence leaves no exact ties here, so two orders
  // (two seeds) from one start must give the same lattice.
  ModelParams params;
  params.order = UpdateOrder::Synchronous;
  params.roundLimit = 2;
  const LatticeGrid start = PlayedRun(ModelParams{}, 40).state->Lattice;  // any settled-looking lattice
  ModelState fresh;
  fresh.Rng = Random::Seeded(41);
  RecordingView view;
  // Fills the lattice at random without playing a round, so the test covers a disordered start as
  // well as one that a whole run has shaped.
  DefaultValues(fresh, params, view);
  const LatticeGrid randomStart = fresh.Lattice;
  for (const LatticeGrid* from : {&start, &randomStart}) {
    // With the start given, the two seeds change only the draws made during the rounds, such as
    // the visiting order.
    PlayedRun a(params, 100, from), b(params, 200, from);
    EXPECT_EQ(a.state->Lattice, b.state->Lattice);
  }
}

// Whole seeded runs are identical with the kernel and with the ring scan:
// same log (change counts), same lattice, same random stream afterwards.
TEST(RunDriver, KernelAndRingScanGiveIdenticalRunsForEverySetting) {
  int combination = 0;
  for (const ModelParams& params : AllInfluenceParams()) {
    ++combination;
    ModelParams s = params;
    // The presets take turns over the combinations, so the settings are not tried with a single
    // mix of agents.
    UsePreset(s, kPresets[combination % kPresets.size()]);
    s.roundLimit = 3;
    PlayedRun kernel(s, 500 + combination, nullptr, PlayOptions::Influences::Kernel);
    PlayedRun scan(s, 500 + combination, nullptr, PlayOptions::Influences::RingScan);
    ASSERT_EQ(kernel.view.log, scan.view.log) << "combination " << combination;
    ASSERT_EQ(kernel.state->Lattice, scan.state->Lattice) << "combination " << combination;
    // Draws one more number from each generator: equal values show that both runs consumed the
    // stream alike, which equal lattices alone would not.
    ASSERT_EQ(kernel.state->Rng.Next(), scan.state->Rng.Next()) << "combination " << combination;
  }
}

// Exponents off the window's list, including steep ones whose far rings
// weigh almost nothing (or, past the doubles' range, nothing, when the
// ring scan serves the kernel's runs) and flat ones whose rings weigh
// almost the same: the kernel's runs stay the ring scan's, with and
// without self-influence (without it, the outer rings' weights alone lead).
TEST(RunDriver, KernelAndRingScanGiveIdenticalRunsForAnyExponent) {
  const double exponents[] = {0.001, 0.1, 0.5, 1.5, 2.25, 3.7, 8, 12.5, 30, 64, 64.5, 100, 310, 1000.5};
  int combination = 0;
  for (const double exponent : exponents)
    for (int mask = 0; mask < 32; ++mask) {
      ++combination;
      ModelParams s;
      s.width = s.height = 30;
      // Each bit of the mask switches one setting, which makes 32 mixes per exponent and 448 in
      // all. Mask 13, for example, is 1 + 4 + 8: 14 rings, a torus, not accumulative, synchronous,
      // with self-influence. Fourteen rings are the most that a torus 30 wide allows.
      s.rings = mask & 1 ? 14 : 5;
      s.bounded = mask & 2;
      s.accumulative = !(mask & 4);
      s.order = mask & 8 ? UpdateOrder::Synchronous : UpdateOrder::Asynchronous;
      s.selfActs = !(mask & 16);
      s.distance = DistanceLaw::Power(exponent);
      UsePreset(s, kPresets[combination % kPresets.size()]);
      s.roundLimit = 4;
      // Both runs share the seed, so they begin with the same random lattice and differ only in
      // how influences are computed.
      PlayedRun kernel(s, 900 + combination, nullptr, PlayOptions::Influences::Kernel);
      PlayedRun scan(s, 900 + combination, nullptr, PlayOptions::Influences::RingScan);
      ASSERT_EQ(kernel.view.log, scan.view.log) << "exponent " << exponent << " mask " << mask;
      ASSERT_EQ(kernel.state->Lattice, scan.state->Lattice) << "exponent " << exponent << " mask " << mask;
    }
}

}  // namespace
}  // namespace vestrel
