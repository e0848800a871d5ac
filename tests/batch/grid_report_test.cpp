/*
 * Checks the statistics and the text table that sum up finished runs by grid point. The
 * RunningStats tests use numbers whose deviations can be worked out by hand. The GridReport tests
 * build records with Finished instead of playing a model, pass them to Add under a grid point's
 * index, and read Table() back. Cells reduces that text to words for comparing values, while
 * ColumnsLineUp needs the raw text because it checks positions.
 */
#include "batch/grid_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "model/presets.h"
#include "model/run_state.h"

namespace vestrel {
namespace {

// The squared deviations from the mean 5 are 9, 1, 1, 1, 0, 0, 4 and 16, which sum to 32; the
// sample form divides by 8 - 1 = 7.
TEST(RunningStats, MeanAndSampleStandardDeviation) {
  RunningStats stats;
  EXPECT_EQ(stats.Sd(), 0.0);
  for (const double x : {2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0}) stats.Add(x);
  EXPECT_EQ(stats.Count(), 8);
  EXPECT_DOUBLE_EQ(stats.Mean(), 5.0);
  EXPECT_DOUBLE_EQ(stats.Sd(), std::sqrt(32.0 / 7.0));
}

// The deviations from 1e9 + 10 are -6, -3, 3 and 6, so their squares sum to 90. Squares of the
// values themselves are near 1e18, where neighbouring doubles lie 128 apart, so a method that
// subtracted such sums would lose the 90.
TEST(RunningStats, KeepsItsPrecisionFarFromZero) {
  RunningStats stats;
  for (const double x : {1e9 + 4, 1e9 + 7, 1e9 + 13, 1e9 + 16}) stats.Add(x);
  EXPECT_DOUBLE_EQ(stats.Sd(), std::sqrt(90.0 / 3.0));
}

// Counts in `final` are indexed by opinion, with slot 0 left at zero. A positive period puts the
// cycle's start that many rounds before the end: 50 rounds with period 2 give {2, 48}.
RunRecord Finished(int rounds, unsigned stops, std::array<std::int32_t, 5> final, std::int32_t period = 0) {
  RunRecord record;
  record.rounds = rounds;
  record.stopReasons = stops;
  record.cycle = {period, period > 0 ? rounds - period : 0};
  // The empty entry goes in first so that `final` is the last one in the series.
  record.series.Add(0, {});
  record.series.Add(0, final);
  return record;
}

// Splitting at whitespace drops an empty cell altogether, so later cells of that row move one
// index to the left.
std::vector<std::vector<std::string>> Cells(const std::string& table) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    rows.emplace_back();
    for (std::string word; words >> word;) rows.back().push_back(word);
  }
  return rows;
}

TEST(GridReport, OneRowPerGridPointThatRan) {
  ModelParams twoOpinions, threeOpinions, unplayed, larger;
  UsePreset(threeOpinions, kPresets[2]);  // 4:3:3
  threeOpinions.roundLimit = 50;
  twoOpinions.roundLimit = 50;
  unplayed.roundLimit = 20;
  larger.width = 100;
  larger.height = 30;
  larger.rings = 9;
  GridReport report;                                                               // point 2, unplayed, gets no row
  // Points are added as 3, 0, 1 but expected back as 0, 1, 3, so the rows follow the index and not
  // the order of arrival.
  report.Add(3, larger, Finished(4, kStopStable, {0, 2700, 300, 0, 0}));           // shares of 3000 agents
  report.Add(0, twoOpinions, Finished(10, kStopStable, {0, 2000, 500, 0, 0}, 1));  // settled: not cycling
  report.Add(0, twoOpinions, Finished(20, kStopStable | kStopConsensus, {0, 2500, 0, 0, 0}, 1));
  report.Add(0, twoOpinions, Finished(50, kStopLimit, {0, 1500, 1000, 0, 0}, 2));
  report.Add(1, threeOpinions, Finished(7, kStopConsensus, {0, 0, 2500, 0, 0}));

  const auto cells = Cells(report.Table());
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0], (std::vector<std::string>{"preset",    "distance",    "edge",        "scope",       "self",
                                                "model",     "update",      "round_limit", "width",       "height",
                                                "rings",     "runs",        "rounds_mean", "rounds_sd",   "share1_mean",
                                                "share1_sd", "share2_mean", "share2_sd",   "share3_mean", "share3_sd",
                                                "limit",     "stable",      "consensus",   "cycling"}));
  // Rounds 10, 20 and 50 have mean 80 / 3 = 26.67 and deviation sqrt(866.67 / 2) = 20.82. The
  // first shares are 0.8, 1.0 and 0.6 of 2500 agents. One run can count under several reasons, as
  // the second does under stable and consensus; only period 2 counts as cycling.
  EXPECT_EQ(cells[1], (std::vector<std::string>{"6:4",   "4",     "torus",  "wide",   "included", "accumulative",
                                                "async", "50",    "50",     "50",     "24",       "3",
                                                "26.67", "20.82", "0.8000", "0.2000", "0.2000",   "0.2000",
                                                "-",     "-",     "1",      "2",      "1",        "1"}));
  // A single run has no sample deviation, so those cells hold "-"; a share of 0.0000 is an opinion
  // that exists but has no agents left.
  EXPECT_EQ(cells[2], (std::vector<std::string>{"4:3:3",  "4",  "torus",  "wide", "included", "accumulative",
                                                "async",  "50", "50",     "50",   "24",       "1",
                                                "7.00",   "-",  "0.0000", "-",    "1.0000",   "-",
                                                "0.0000", "-",  "0",      "0",    "1",        "0"}));
  // No scope word for 9 rings: the row has one cell fewer.
  EXPECT_EQ(cells[3], (std::vector<std::string>{
                          "6:4",  "4", "torus",  "included", "accumulative", "async", "500", "100", "30", "9", "1",
                          "4.00", "-", "0.9000", "-",        "0.1000",       "-",     "-",   "-",   "0",  "1", "0",
                          "0"}));
}

TEST(GridReport, ColumnsLineUp) {
  GridReport report;
  report.Add(0, ModelParams{}, Finished(123456, kStopLimit, {0, 2500, 0, 0, 0}));
  std::istringstream lines(report.Table());
  std::string header, row;
  std::getline(lines, header);
  std::getline(lines, row);
  EXPECT_EQ(header.find("rounds_mean"), row.find("123456.00"));
  // The position after the row's last space is where its last cell starts, which also requires
  // that no blanks trail the row.
  EXPECT_EQ(header.find("cycling"), row.rfind(' ') + 1);
}

}  // namespace
}  // namespace vestrel
