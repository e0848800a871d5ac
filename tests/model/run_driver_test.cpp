#include "model/run_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "model/log_lines.h"
#include "model/internal/round_end.h"
#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

// A seeded run from `start` (or a random lattice), played to its end.
struct PlayedRun {
  std::unique_ptr<ModelState> state = std::make_unique<ModelState>();
  RecordingView view;
  RunState run;

  PlayedRun(const ModelParams& settings, std::uint64_t seed, const LatticeGrid* start = nullptr,
            ModelState::InfluenceMethod method = ModelState::InfluenceMethod::Kernel) {
    state->Rng = Random::Seeded(seed);
    state->Method = method;
    Play(settings, start);
  }
  void Play(const ModelParams& settings, const LatticeGrid* start = nullptr) {
    RunDriver driver(*state, settings, view);
    if (start) driver.StartFrom(*start);
    driver.Run();
    run = driver.State();
  }
};

// Nearest neighbours without self-influence, updated synchronously: a
// checkerboard flips completely every round and never settles.
ModelParams Flipping() {
  ModelParams p;
  p.nearestOnly = true;
  p.selfActs = false;
  p.synchronous = true;
  return p;
}

TEST(RunDriver, FiftyRoundLimitLogsFiftyTwoLines) {
  ModelParams settings = Flipping();
  settings.roundLimit = 50;
  const LatticeGrid checkerboard = LatticeOf({"12", "21"});
  PlayedRun played(settings, 5, &checkerboard);

  const auto& log = played.view.log;
  ASSERT_EQ(log.size(), 52u);
  EXPECT_EQ(log.front(), "0 : ");
  EXPECT_EQ(log[1], "1 : 2500  ");
  EXPECT_EQ(log[50], "50 : 2500  ");
  EXPECT_EQ(log.back(), "Normal End of Job");
  EXPECT_EQ(played.run.StopReasons, kStopLimit);
  EXPECT_EQ(played.run.Round, 50);
  EXPECT_EQ(played.view.iterationCalls, 50L * kCellCount);
  EXPECT_EQ(played.view.chartRounds.size(), 50u);
  EXPECT_EQ(played.view.chartRounds.back(), 50);
  EXPECT_EQ(played.view.tally[1], 1250);
}

TEST(RunDriver, SynchronousRoundsRedrawEveryCellOnceAtTheRoundEnd) {
  ModelParams settings = Flipping();
  settings.roundLimit = 2;
  const LatticeGrid checkerboard = LatticeOf({"12", "21"});
  PlayedRun played(settings, 6, &checkerboard);
  const auto& drawn = played.view.drawnCells;
  ASSERT_EQ(drawn.size(), 2u * kCellCount);
  for (int round = 0; round < 2; ++round) {
    std::set<std::pair<int, int>> cells(drawn.begin() + round * kCellCount, drawn.begin() + (round + 1) * kCellCount);
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(kCellCount));
  }
  EXPECT_FALSE(std::is_sorted(drawn.begin(), drawn.begin() + kCellCount)) << "cells are drawn in visiting order";
  EXPECT_EQ(played.state->Lattice, checkerboard) << "two flips restore the start";
}

TEST(RunDriver, AsynchronousRoundsDrawEachCellAsItIsUpdated) {
  ModelParams settings;
  settings.roundLimit = 1;
  PlayedRun played(settings, 7);
  EXPECT_EQ(played.view.drawnCells.size(), static_cast<std::size_t>(kCellCount));
  EXPECT_EQ(std::set(played.view.drawnCells.begin(), played.view.drawnCells.end()).size(),
            static_cast<std::size_t>(kCellCount));
  // Each cell is drawn in the iteration that updated it, not later.
  std::vector<std::int32_t> iterations(kCellCount);
  std::iota(iterations.begin(), iterations.end(), 1);
  EXPECT_EQ(played.view.iterationAtDraw, iterations);
}

TEST(RunDriver, StopTestsEndTheRunAfterTheRoundInWhichTheyFire) {
  ModelParams nearest;
  nearest.nearestOnly = true;
  LatticeGrid oneDissenter = LatticeOf({"1"});
  oneDissenter[30][12] = 2;
  struct Case {
    const char* name;
    LatticeGrid start;
    unsigned reasons;
    const char* lastRoundLine;
  };
  for (const Case& c : {Case{"halves are stable", LatticeOf({std::string(25, '1') + std::string(25, '2')}), kStopStable, "1 : 0  "},
                        Case{"consensus with a change", oneDissenter, kStopConsensus, "1 : 1  "},
                        Case{"consensus from the start", LatticeOf({"2"}), kStopStable | kStopConsensus, "1 : 0  "}}) {
    PlayedRun played(nearest, 9, &c.start);
    EXPECT_EQ(played.run.Round, 1) << c.name;
    EXPECT_EQ(played.run.StopReasons, c.reasons) << c.name;
    ASSERT_EQ(played.view.log.size(), 3u) << c.name;
    EXPECT_EQ(played.view.log[1], c.lastRoundLine) << c.name;
  }
}

TEST(CheckStop, TwoQuietRoundsInARowStopTheRun) {
  struct Case {
    std::vector<int> changes;
    int stopsAfter;  // 0: still running after the last round
  };
  for (const Case& c : {Case{{0}, 1}, Case{{5, 0}, 0}, Case{{5, 0, 0}, 3}, Case{{5, 0, 3, 0, 0}, 5}, Case{{1, 1, 1}, 0}}) {
    ModelState state;
    state.Lattice = LatticeGrid(kSide, kSide, 1);
    state.Population[1][1] = 2000;
    state.Population[1][2] = 500;
    RunState run;
    run.MaxRounds = 100;
    RecordingView view;
    int stoppedAt = 0;
    for (int changes : c.changes) {
      run.Round += 1;
      run.Changes = changes;
      CheckStop(state, run, view);
      if (run.StopRequested && stoppedAt == 0) stoppedAt = run.Round;
    }
    EXPECT_EQ(stoppedAt, c.stopsAfter) << "after " << testing::PrintToString(c.changes);
    EXPECT_EQ(view.log.back(), RoundLine(run.Round, c.changes.back()));
  }
}

TEST(RoundLine, ShowsRoundSeparatorChangesAndTwoBlanks) {
  EXPECT_EQ(RoundStartLine(0), "0 : ");
  EXPECT_EQ(RoundLine(12, 37), "12 : 37  ");
}

// A driver over a seeded model with the default settings, for stepping a run by hand.
struct SeededDriver {
  explicit SeededDriver(std::uint64_t seed) { state->Rng = Random::Seeded(seed); }
  std::unique_ptr<ModelState> state = std::make_unique<ModelState>();
  ModelParams settings;
  RecordingView view;
  RunDriver driver{*state, settings, view};
};

TEST(RunDriver, InitRunClearsCountersBeforeTheNewTalliesAndLeavesTheBottomRowForRoundOne) {
  SeededDriver seeded(3);
  auto& [state, settings, view, driver] = seeded;
  driver.ReadRunSettings();
  driver.InitRun();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"ClearCounters", "ShowInitialTally", "ShowInitialTally", "StrategyMap",
                                                  "DrawMap", "ProcessFrame"}));
  EXPECT_EQ(view.tallyCalls, 0);
  EXPECT_EQ(state->Population[1][1] + state->Population[1][2], kCellCount);
  EXPECT_EQ(view.log, std::vector<std::string>{"0 : "});
  driver.PlayRound();
  EXPECT_EQ(view.tallyCalls, 2);
  EXPECT_EQ(view.tally[1] + view.tally[2], kCellCount);
}

TEST(RunDriver, ShuffleOrderIsAFreshPermutationEveryRound) {
  SeededDriver seeded(10);
  RunDriver& driver = seeded.driver;
  driver.InitRun();
  driver.ShuffleOrder();
  const auto first = driver.State().VisitOrder;
  std::vector<int> sorted(first.begin() + 1, first.end());
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < kCellCount; ++i) ASSERT_EQ(sorted[i], i + 1);
  driver.ShuffleOrder();
  EXPECT_NE(driver.State().VisitOrder, first);
}

TEST(RunDriver, AFewerOpinionRunKeepsTheMissingOpinionsAtZero) {
  ModelParams fourOpinions;
  UsePreset(fourOpinions, 5);  // "4:4:1:1"
  fourOpinions.roundLimit = 3;
  PlayedRun played(fourOpinions, 21);
  ASSERT_GT(played.state->Population[1][3] + played.state->Population[1][4], 0);

  ModelParams twoOpinions;
  twoOpinions.roundLimit = 3;
  int rounds = 0;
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
  ModelParams settings;
  PlayedRun a(settings, 1234), b(settings, 1234), c(settings, 1235);
  EXPECT_EQ(a.view.log, b.view.log);
  EXPECT_EQ(a.state->Lattice, b.state->Lattice);
  EXPECT_NE(a.state->Lattice, c.state->Lattice);
}

TEST(RunDriver, SynchronousResultDoesNotDependOnTheVisitingOrder) {
  // Exponent 4 with self-influence leaves no exact ties here, so two orders
  // (two seeds) from one start must give the same lattice.
  ModelParams settings;
  settings.synchronous = true;
  settings.roundLimit = 2;
  const LatticeGrid start = PlayedRun(ModelParams{}, 40).state->Lattice;  // any settled-looking lattice
  ModelState fresh;
  fresh.Rng = Random::Seeded(41);
  RecordingView view;
  DefaultValues(fresh, settings, view);
  const LatticeGrid randomStart = fresh.Lattice;
  for (const LatticeGrid* from : {&start, &randomStart}) {
    PlayedRun a(settings, 100, from), b(settings, 200, from);
    EXPECT_EQ(a.state->Lattice, b.state->Lattice);
  }
}

// Whole seeded runs are identical with the kernel and with the ring scan:
// same log (change counts), same lattice, same random stream afterwards.
TEST(RunDriver, KernelAndRingScanGiveIdenticalRunsForEverySetting) {
  int combination = 0;
  for (const Settings& settings : AllInfluenceSettings()) {
    ++combination;
    ModelParams s = ParamsOf(settings);
    UsePreset(s, combination % static_cast<int>(kOpinionPresets.size()));
    s.roundLimit = 3;
    PlayedRun kernel(s, 500 + combination, nullptr, ModelState::InfluenceMethod::Kernel);
    PlayedRun scan(s, 500 + combination, nullptr, ModelState::InfluenceMethod::RingScan);
    ASSERT_EQ(kernel.view.log, scan.view.log) << "combination " << combination;
    ASSERT_EQ(kernel.state->Lattice, scan.state->Lattice) << "combination " << combination;
    ASSERT_EQ(kernel.state->Rng.Next(), scan.state->Rng.Next()) << "combination " << combination;
  }
}

}  // namespace
}  // namespace vestrel
