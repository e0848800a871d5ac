/*
 * Checks the texts made from a finished run: the summary row, the table with one row per round,
 * the stop reasons and the one-line report. No run is played; ThreeOpinionRun fills in a record by
 * hand and the tests change its settings or single fields. Most summary checks split header and
 * row and look a value up by column name, so they do not depend on column order. The checks of the
 * rounds table compare whole lines and therefore fix the order too.
 */
#include "experiment/reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

#include "experiment/run_tables.h"
#include "experiment/version.h"
#include "model/presets.h"
#include "model/run_state.h"

namespace vestrel {
namespace {

// Splits at every comma and knows no quoting, so it suits only tables whose values hold no comma.
// Empty fields are kept: "0,,1" and a newline give "0", "" and "1".
std::vector<std::string> Fields(const std::string& line) {
  EXPECT_TRUE(line.ends_with('\n')) << line;
  // Starts with one empty field, so back() is valid from the first character and a line with no
  // comma still gives one field.
  std::vector<std::string> fields{""};
  for (const char c : line.substr(0, line.size() - 1)) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Field `name` of a row, found by the header.
std::string Column(const std::string& header, const std::string& row, const std::string& name) {
  const auto names = Fields(header);
  const auto values = Fields(row);
  // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
  // function that returns a string.
  EXPECT_EQ(names.size(), values.size());
  const auto at = std::find(names.begin(), names.end(), name);
  // A missing column or a row of another width gives a marker text instead of an index past the
  // end; the caller's comparison then fails and shows the name.
  return at == names.end() || values.size() != names.size() ? "<no column " + name + ">" : values[at - names.begin()];
}

RunRecord ThreeOpinionRun(const ModelParams& params = {}) {
  RunRecord record;
  record.params = params;
  // The largest 64-bit unsigned value, which would come out wrong if it passed through a signed or
  // narrower type.
  record.seed = 18446744073709551615u;
  record.baseSeed = 12;
  record.rounds = 2;
  record.stopReasons = kStopStable | kStopConsensus;
  // Each entry is the number of changes in a round, then the populations, with opinion k at index
  // k and index 0 left out of the tables. The first entry is round 0, the start, so three entries
  // go with two rounds played. Each entry's populations add up to 2500, the default 50 x 50
  // agents.
  record.series.Add(0, std::array{0, 1000, 900, 600, 0});
  record.series.Add(40, std::array{0, 2400, 100, 0, 0});
  record.series.Add(100, std::array{0, 2500, 0, 0, 0});
  record.cycle = {1, 1};
  record.settled = 2;
  return record;
}

std::string SummaryHeader() { return CsvHeader(SummaryColumns()); }
// False gives the run's single row; the tests of the rounds table pass true and get a row for each
// entry of the series.
std::string SummaryRow(int run, const RunRecord& record) { return CsvRows(SummaryColumns(), run, record, false); }

// The reasons are bits that can be combined, and the text joins the names of those set with "+" in
// a fixed order, limit first.
TEST(StopText, NamesEveryReasonThatFired) {
  EXPECT_EQ(StopText(kStopLimit), "limit");
  EXPECT_EQ(StopText(kStopStable), "stable");
  EXPECT_EQ(StopText(kStopConsensus), "consensus");
  EXPECT_EQ(StopText(kStopStable | kStopConsensus), "stable+consensus");
  EXPECT_EQ(StopText(kStopLimit | kStopStable | kStopConsensus), "limit+stable+consensus");
  EXPECT_EQ(StopText(kStopCycle), "cycle");
  EXPECT_EQ(StopText(kStopLimit | kStopCycle), "limit+cycle");
}

// The settings differ from the defaults in the test below, so a column that printed a default
// instead of the record's value would fail. No statement sets a scope: in these tests 24 rings go
// with "wide", 12 with "narrow" and 7 with an empty field.
TEST(Summary, RowCarriesTheRunAndEverySetting) {
  ModelParams settings;
  UsePreset(settings, kPresets[1]);
  settings.distance = DistanceLaw::Nearest();
  settings.bounded = true;
  settings.rings = 12;
  settings.selfActs = false;
  settings.accumulative = false;
  settings.order = UpdateOrder::Synchronous;
  settings.roundLimit = 20;
  settings.width = 37;
  settings.height = 61;
  const std::string header = SummaryHeader();
  const std::string row = SummaryRow(3, ThreeOpinionRun(settings));
  const std::map<std::string, std::string> expected{{"run", "3"},          {"seed", "18446744073709551615"},
                                                    {"rounds", "2"},       {"stop", "stable+consensus"},
                                                    {"init1", "1000"},     {"init2", "900"},
                                                    {"init3", "600"},      {"init4", "0"},
                                                    {"final1", "2500"},    {"final2", "0"},
                                                    {"final3", "0"},       {"final4", "0"},
                                                    {"preset", "6:2:2"},   {"distance", "nb"},
                                                    {"edge", "bounded"},   {"scope", "narrow"},
                                                    {"self", "removed"},   {"model", "fraction"},
                                                    {"update", "sync"},    {"round_limit", "20"},
                                                    {"width", "37"},       {"height", "61"},
                                                    {"rings", "12"},       {"period", "1"},
                                                    {"cycle_start", "1"},  {"shares", "0.6:0.2:0.2"},
                                                    {"settled", "2"},      {"version", VersionText()},
                                                    {"clusters", "0"},     {"largest_cluster", "0"},
                                                    {"mean_cluster", "0"}, {"interface", "0"},
                                                    {"base_seed", "12"}};
  // Ties the list to the table: a column added to the summary fails here until it has an expected
  // value above.
  EXPECT_EQ(Fields(header).size(), expected.size());
  for (const auto& [name, value] : expected) EXPECT_EQ(Column(header, row, name), value) << name;
}

TEST(Summary, DefaultSettingsAreTheWindowDefaults) {
  const std::string row = SummaryRow(1, ThreeOpinionRun());
  const std::string header = SummaryHeader();
  const std::map<std::string, std::string> expected{
      {"preset", "6:4"},    {"distance", "4"},         {"edge", "torus"},   {"scope", "wide"},
      {"self", "included"}, {"model", "accumulative"}, {"update", "async"}, {"round_limit", "500"},
      {"width", "50"},      {"height", "50"},          {"rings", "24"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(Column(header, row, name), value) << name;
}

TEST(Summary, ARunEndingOutsideACycleHasPeriodZeroAndNoStart) {
  RunRecord record = ThreeOpinionRun();
  // An empty cycle means that the run did not end in one.
  record.cycle = {};
  const std::string row = SummaryRow(1, record);
  EXPECT_EQ(Column(SummaryHeader(), row, "period"), "0");
  // Left empty rather than 0, since round 0 is a real start for a run that repeats from the
  // beginning.
  EXPECT_EQ(Column(SummaryHeader(), row, "cycle_start"), "");
  // Besides the values, this fixes that period, cycle_start and shares stand side by side in that
  // order; 0.6:0.4 belongs to the default preset 6:4.
  EXPECT_TRUE(row.find(",0,,0.6:0.4,") != std::string::npos) << row;
}

TEST(Rounds, OneRowPerRoundFromTheStartWithTheRunsSettings) {
  EXPECT_EQ(CsvHeader(RoundsColumns(false)),
            "run,seed,round,changes,pop1,pop2,pop3,pop4,preset,distance,edge,scope,self,model,update,round_limit,"
            "width,height,rings,shares\n");
  ModelParams settings;
  UsePreset(settings, kPresets[2]);
  settings.order = UpdateOrder::Synchronous;
  settings.roundLimit = 20;
  settings.rings = 7;
  // The round number is the entry's place in the series, and the run's settings are repeated on
  // each row. The two commas after "torus" enclose the empty scope that goes with 7 rings.
  EXPECT_EQ(
      CsvRows(RoundsColumns(false), 2, ThreeOpinionRun(settings), true),
      "2,18446744073709551615,0,0,1000,900,600,0,4:3:3,4,torus,,included,accumulative,sync,20,50,50,7,0.4:0.3:0.3\n"
      "2,18446744073709551615,1,40,2400,100,0,0,4:3:3,4,torus,,included,accumulative,sync,20,50,50,7,0.4:0.3:0.3\n"
      "2,18446744073709551615,2,100,2500,0,0,0,4:3:3,4,torus,,included,accumulative,sync,20,50,50,7,0.4:0.3:0.3\n");
}

// A long run's table is written a row at a time, never held whole: each
// round's row is handed over alone, in round order.
TEST(Rounds, AreHandedOverARowAtATime) {
  const RunRecord record = ThreeOpinionRun();
  std::vector<std::string> rows;
  // Each row is copied into a string of its own, so the checks below do not rely on the view's
  // text outlasting the callback.
  WriteCsvRows(RoundsColumns(false), 2, record, true, [&](std::string_view row) { rows.emplace_back(row); });
  ASSERT_EQ(rows.size(), record.series.size());
  for (std::size_t round = 0; round < rows.size(); ++round) {
    const std::string& row = rows[round];
    // One newline, and that at the very end, means that the callback got exactly one whole row.
    EXPECT_EQ(std::count(row.begin(), row.end(), '\n'), 1) << row;
    EXPECT_EQ(row.back(), '\n') << row;
    // The comma after the round number closes the prefix, so round 1 could not be mistaken for
    // round 10.
    EXPECT_EQ(row.rfind("2,18446744073709551615," + std::to_string(round) + ",", 0), 0u) << row;
  }
}

// The record's last round with a change, whatever round the stop test
// fired in (batch_run_test holds the record to the rounds it played).
TEST(Summary, SettledIsTheRecordsLastRoundWithAChange) {
  // None of these values equals the 5 rounds played or round 2, the last with changes in the
  // series, so the column can match only by taking the record's own field.
  for (const std::int32_t settled : {0, 1, 3}) {
    RunRecord record = ThreeOpinionRun();
    record.rounds = 5;
    record.settled = settled;
    EXPECT_EQ(Column(SummaryHeader(), SummaryRow(1, record), "settled"), std::to_string(settled));
  }
}

// The last argument sets how many final populations are shown: the fourth is dropped, and three
// appear although the record's default preset 6:4 has two opinions.
TEST(RunLine, ShowsThePresetsOpinionsOnly) {
  EXPECT_EQ(RunLine(4, ThreeOpinionRun(), 3),
            "run 4 seed 18446744073709551615 rounds 2 stop stable+consensus final 2500 0 0");
}

}  // namespace
}  // namespace vestrel
