/*
 * Plays runs inside the test process and checks that everything told about a run agrees: its
 * record, its log, its summary row and the model's own stop tests. The PlayedRun tests take each
 * settings case in turn, play it from fixed seeds and compare the outcome with a second account of
 * the same run, either a replay through StopsAfter or another PlayRun. The PlaySweep test does the
 * same for a long cycle, with the record handed over by the sweep's finished hook. The last tests
 * start from hand-made lattices whose outcome is known exactly.
 */
#include "experiment/batch_run.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <sstream>

#include "experiment/run_tables.h"
#include "experiment/settings_table.h"
#include "experiment/sweep_plan.h"
#include "model/internal/round_end.h"
#include "model/log_lines.h"
#include "model/null_view.h"
#include "model/presets.h"
#include "model/run_state.h"
#include "model/seeds.h"

namespace vestrel {
namespace {

// PlayedRun sets this limit and StopsAfter must be given the same one, or the two would disagree
// on whether the limit ended the run.
constexpr int kLimit = 20;

// A newline at the end of the text adds no empty last line, so the number of lines can be compared
// with the number of rounds.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What the model's stop tests say after round r of the recorded series,
// the recorded rounds fed through CheckStop one by one.
unsigned StopsAfter(const RunRecord& record, int r, int limit) {
  auto state = std::make_unique<ModelState>();
  state->Lattice = record.finalLattice;  // only its size counts
  state->OpinionCount = static_cast<std::uint8_t>(record.params.opinionCount);
  // The run and the state outlive the loop, so whatever CheckStop keeps in them from earlier
  // rounds is there for the later ones. This is why the replay begins at round 1 and not at r.
  RunState run;
  run.MaxRounds = limit;
  NullView view;
  for (int round = 1; round <= r; ++round) {
    run.Round = round;
    run.Changes = record.series[round].changes;
    // The counts are indexed by opinion with a slot 0 in front. Copying from begin keeps each
    // count at its opinion's index.
    std::copy(record.series[round].population.begin(), record.series[round].population.end(),
              state->Population[1].begin());
    // Cleared each round, so that the result holds the reasons of round r alone.
    run.StopReasons = 0;
    CheckStop(*state, UpdateRule::Of(record.params), run, view);
  }
  return run.StopReasons;
}

// The size must be the one ModelParams has by default, since the tests that start from this
// lattice leave width and height alone.
LatticeGrid Uniform(Opinion opinion) { return LatticeGrid(50, 50, opinion); }

// The text names only settings that differ from their defaults, in a fixed order and not in the
// order they were set: the distance, changed here after the round limit, comes second.
TEST(RunSeed, DependsOnTheSettingsAwayFromTheirDefaultsAndTheReplicate) {
  const ModelParams defaults;
  EXPECT_EQ(PointText(defaults), "");
  ModelParams changed = defaults;
  UsePreset(changed, kPresets[2]);
  changed.rings = 12;
  changed.order = UpdateOrder::Synchronous;
  changed.roundLimit = 50;
  EXPECT_EQ(PointText(changed), "preset=4:3:3;rings=12;update=sync;round_limit=50");
  changed.distance = DistanceLaw::Nearest();
  changed.bounded = true;
  changed.selfActs = false;
  changed.accumulative = false;
  changed.width = 37;
  changed.height = 61;
  EXPECT_EQ(PointText(changed),
            "preset=4:3:3;distance=nb;edge=bounded;rings=12;self=removed;model=fraction;update=sync;round_limit=50;"
            "size=37x61");

  EXPECT_EQ(RunSeed(7, defaults, 3, false), DeriveSeed(7, "", 3));
  EXPECT_EQ(RunSeed(7, changed, 3, false), DeriveSeed(7, PointText(changed), 3));
  EXPECT_NE(RunSeed(7, changed, 3, false), RunSeed(7, defaults, 3, false));
  // With the last argument true the settings leave the seed alone, so both get the same one for
  // replicate 3 although their texts differ.
  EXPECT_EQ(RunSeed(7, changed, 3, true), RunSeed(7, defaults, 3, true));  // paired
}

// The change is a plain function pointer, so the lambdas below cannot capture anything. The name
// becomes part of the test's name and must be letters, digits or underscores.
struct SettingsCase {
  const char* name;
  void (*change)(ModelParams&);
};
// GoogleTest finds this by its name and prints the case's name in messages instead of the struct's
// bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class PlayedRun : public testing::TestWithParam<SettingsCase> {
 protected:
  PlayedRun() {
    // Set before the case's change, so a case could still choose another limit.
    settings.roundLimit = kLimit;
    GetParam().change(settings);
  }
  ModelParams settings;
};

TEST_P(PlayedRun, LogRecordAndStopAgree) {
  std::ostringstream log;
  const RunRecord record = PlayRun(settings, 12345, nullptr, &log);
  ASSERT_GE(record.rounds, 1);
  ASSERT_LE(record.rounds, kLimit);
  // Entry 0 is the start, so entry r is round r.
  ASSERT_EQ(record.series.size(), static_cast<std::size_t>(record.rounds) + 1);

  const auto lines = Lines(log.str());
  // The log has a line for the start, one for each round and the closing line. A run of 8 rounds
  // has 9 entries in its series and 10 lines.
  ASSERT_EQ(lines.size(), record.series.size() + 1);
  EXPECT_EQ(lines.front(), "0 : ");
  EXPECT_EQ(lines.back(), kEndOfJob);
  for (int r = 1; r <= record.rounds; ++r) EXPECT_EQ(lines[r], RoundLine(r, record.series[r].changes));

  for (std::size_t r = 0; r < record.series.size(); ++r) {
    const RoundRecord round = record.series[r];
    // Agents change opinion but are never lost or added: 37 x 61 must give 2257 in every round.
    EXPECT_EQ(std::accumulate(round.population.begin(), round.population.end(), 0), settings.width * settings.height);
  }
  // A reason in an earlier round would mean that the run played on past its stop.
  for (int r = 1; r < record.rounds; ++r) EXPECT_EQ(StopsAfter(record, r, kLimit), 0u) << "round " << r;
  EXPECT_EQ(record.stopReasons, StopsAfter(record, record.rounds, kLimit));
  EXPECT_EQ(record.seed, 12345u);
}

TEST_P(PlayedRun, SameSeedRepeatsTheRunAndAnotherSeedDoesNot) {
  const RunRecord first = PlayRun(settings, 99, nullptr, nullptr);
  const RunRecord again = PlayRun(settings, 99, nullptr, nullptr);
  const RunRecord other = PlayRun(settings, 100, nullptr, nullptr);
  EXPECT_EQ(first.finalLattice, again.finalLattice);
  EXPECT_EQ(first.stopReasons, again.stopReasons);
  ASSERT_EQ(first.series.size(), again.series.size());
  for (std::size_t r = 0; r < first.series.size(); ++r) {
    EXPECT_EQ(first.series[r].changes, again.series[r].changes);
    EXPECT_TRUE(std::ranges::equal(first.series[r].population, again.series[r].population)) << "round " << r;
  }
  // The starts are compared and not the ends, because runs from different seeds may well end in
  // the same consensus.
  EXPECT_FALSE(std::ranges::equal(first.series.front().population, other.series.front().population));
}

// The last round with a change, whatever round the stop test fired in.
TEST_P(PlayedRun, SettledIsTheLastRoundWithAChange) {
  const RunRecord record = PlayRun(settings, 77, nullptr, nullptr);
  // Stays 0 when no round changed anything.
  std::int32_t last = 0;
  for (int r = 1; r <= record.rounds; ++r)
    if (record.series[r].changes > 0) last = r;
  EXPECT_EQ(record.settled, last);
}

void ExpectSameRound(const RoundRecord& got, const RoundRecord& expected) {
  EXPECT_EQ(got.changes, expected.changes);
  EXPECT_TRUE(std::ranges::equal(got.population, expected.population));
}

// A run kept for its summary alone holds its start and last round only, and
// is otherwise the run that keeps every round, summary and all.
TEST_P(PlayedRun, WithoutEveryRoundKeepsTheStartAndTheLastRoundOnly) {
  RunExtras summaryOnly;
  summaryOnly.keepRounds = false;
  const RunRecord whole = PlayRun(settings, 77, nullptr, nullptr);
  const RunRecord bounded = PlayRun(settings, 77, nullptr, nullptr, false, 1, {}, summaryOnly);
  ASSERT_EQ(bounded.series.size(), 2u);
  ExpectSameRound(bounded.series.front(), whole.series.front());
  ExpectSameRound(bounded.series.back(), whole.series.back());
  EXPECT_EQ(bounded.rounds, whole.rounds);
  EXPECT_EQ(bounded.finalLattice, whole.finalLattice);
  // The rows can only match if no summary column needs the rounds between the start and the last
  // to be stored.
  EXPECT_EQ(CsvRows(SummaryColumns(), 1, bounded, false), CsvRows(SummaryColumns(), 1, whole, false));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, PlayedRun,
    testing::Values(SettingsCase{"Defaults", [](ModelParams&) {}},
                    SettingsCase{"Sync", [](ModelParams& s) { s.order = UpdateOrder::Synchronous; }},
                    SettingsCase{"NearestOnBoundedLattice",
                                 [](ModelParams& s) {
                                   s.distance = DistanceLaw::Nearest();
                                   s.bounded = true;
                                 }},
                    SettingsCase{"FractionNarrowWithoutSelf",
                                 [](ModelParams& s) {
                                   s.accumulative = false;
                                   s.rings = 12;
                                   s.selfActs = false;
                                   s.distance = DistanceLaw::Power(1);
                                 }},
                    SettingsCase{"FourOpinions", [](ModelParams& s) { UsePreset(s, kPresets[5]); }},
                    SettingsCase{"RectangleWithNineRings",
                                 [](ModelParams& s) {
                                   // The sides differ, so code that mixes up width and height
                                   // would show.
                                   s.width = 37;
                                   s.height = 61;
                                   s.rings = 9;
                                 }},
                    SettingsCase{"StripOnBoundedLattice",
                                 [](ModelParams& s) {
                                   s.width = 1;
                                   s.height = 300;
                                   s.bounded = true;
                                   s.order = UpdateOrder::Synchronous;
                                 }}),
    [](const auto& info) { return info.param.name; });

// A synchronous nearest-neighbour run on 12 x 12 that flips between two
// lattices from round 31 until its limit, played by a sweep that keeps its
// runs for their summary only: its record stays the same size however long
// it cycles, and its summary is the whole run's.
TEST(PlaySweep, ALongCycleKeptForItsSummaryHoldsTwoRounds) {
  ModelParams settings;
  settings.distance = DistanceLaw::Nearest();
  settings.order = UpdateOrder::Synchronous;
  settings.selfActs = false;
  settings.width = settings.height = 12;
  settings.roundLimit = 20000;
  constexpr std::uint64_t kSeed = 13533569779756780299u;  // a sweep of one run plays its base seed
  SweepPlan plan;
  plan.grid = Grid(settings, {});
  // Each call sets keepRounds on the shared plan before playing, so the two calls differ in that
  // alone.
  const auto played = [&plan](bool keepRounds) {
    plan.keepRounds = keepRounds;
    RunRecord record;
    SweepHooks hooks;
    // The hook moves the record out, so it outlives the sweep that made it.
    hooks.finished = [&](int, const ModelParams&, RunRecord& finished) { record = std::move(finished); };
    PlaySweep(plan, kSeed, {1, 1}, hooks);
    return record;
  };
  const RunRecord record = played(false);
  EXPECT_EQ(record.series.size(), 2u);
  EXPECT_EQ(record.rounds, 20000);
  // The limit is the only reason: flipping between two lattices is neither stable nor consensus,
  // and finding the cycle does not end the run.
  EXPECT_EQ(record.stopReasons, kStopLimit);
  EXPECT_EQ(record.cycle.period, 2);
  EXPECT_EQ(record.cycle.start, 31);
  // Every round of the cycle changes some agents, so the last round with a change is the last one
  // played.
  EXPECT_EQ(record.settled, 20000);
  const RunRecord whole = played(true);
  ASSERT_EQ(whole.series.size(), 20001u);
  EXPECT_EQ(CsvRows(SummaryColumns(), 1, record, false), CsvRows(SummaryColumns(), 1, whole, false));
}

TEST(PlayRun, UniformStartStopsAfterRoundOneBothStableAndInConsensus) {
  const LatticeGrid start = Uniform(2);
  ModelParams settings;
  settings.order = UpdateOrder::Synchronous;
  const RunRecord record = PlayRun(settings, 1, &start, nullptr);
  // One round and not none, because the stop tests first run after a round has been played.
  EXPECT_EQ(record.rounds, 1);
  EXPECT_EQ(record.stopReasons, kStopStable | kStopConsensus);
  EXPECT_EQ(record.finalLattice, start);
}

TEST(PlayRun, LoneDissenterIsWonOverInRoundOne) {
  LatticeGrid start = Uniform(1);
  start[17][33] = 2;
  ModelParams settings;
  settings.order = UpdateOrder::Synchronous;
  const RunRecord record = PlayRun(settings, 1, &start, nullptr);
  // The front of the series is the start, where the dissenter is still counted.
  EXPECT_EQ(record.series.front().population[2], 1);
  EXPECT_EQ(record.rounds, 1);
  EXPECT_EQ(record.series.back().changes, 1);
  // Not stable as well, unlike the uniform start: the dissenter's own change makes this round's
  // changes 1.
  EXPECT_EQ(record.stopReasons, kStopConsensus);
  EXPECT_EQ(record.finalLattice, Uniform(1));
}

}  // namespace
}  // namespace vestrel
