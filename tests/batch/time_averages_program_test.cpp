// The runner's time averages (--measure-from), worked out again from the
// rounds its other tables write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "csv_rows.h"
#include "run_program.h"
#include "scratch_dir.h"

namespace vestrel {
namespace {

using Row = std::map<std::string, std::string>;

// The rows of a CSV file by their columns' names; a field left out at a row's end is empty.
std::vector<Row> NamedRows(const std::string& csv) {
  std::vector<Row> rows;
  for (const auto& fields : Rows(csv)) {
    Row row = Named(csv, fields);
    std::istringstream header(Lines(csv).at(0));
    // try_emplace adds only the names that Named did not supply, so values already read stay, and
    // later at() calls find every column of the header.
    for (std::string name; std::getline(header, name, ',');) row.try_emplace(name, "");
    rows.push_back(row);
  }
  return rows;
}

// What a run's rounds from `from` on average to, from their populations and clusters.
struct Expected {
  // The doubles are running sums while rounds are read; the test divides them by `rounds` only
  // once that is above zero.
  int rounds = 0;
  double m = 0, m2 = 0, m4 = 0, surviving = 0, clusters = 0;
  std::vector<double> shares;
};

// `name` becomes the end of the test's name, so gtest needs it unique and made of letters, digits
// and underscores.
struct Case {
  const char* name;
  int from;
  std::vector<std::string> args;
};

class TimeAverages : public testing::TestWithParam<Case> {};

TEST_P(TimeAverages, AreTheMeansOfTheRoundsTheOtherTablesWrite) {
  ScratchDir dir;
  std::vector<std::string> args = GetParam().args;
  args.insert(args.end(),
              {"--seed", "5", "--runs", "3", "--quiet", "--measure-from", std::to_string(GetParam().from), "--summary",
               dir.Path("s.csv"), "--csv", dir.Path("r.csv"), "--observables", "--populations", dir.Path("p.csv")});
  const Outcome run = RunProgram(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Row> summary = NamedRows(dir.Read("s.csv"));
  const std::vector<Row> rounds = NamedRows(dir.Read("r.csv"));
  ASSERT_EQ(summary.size(), 3u);

  // Each run's and round's counts, largest first.
  std::map<std::pair<std::string, int>, std::vector<int>> counts;
  // Fields 0, 1 and 3 are the run, the round and one population; the rows of one run and round
  // gather under one key.
  for (const auto& fields : Rows(dir.Read("p.csv")))
    counts[{fields.at(0), std::stoi(fields.at(1))}].push_back(std::stoi(fields.at(3)));
  // With the largest first, front() gives m below, and shares are summed by rank rather than by
  // opinion: share1 is the largest group's, whichever opinion holds it that round.
  for (auto& [round, populations] : counts) std::ranges::sort(populations, std::greater<>());

  int measuredRuns = 0;
  for (const Row& result : summary) {
    // Round 0's rows fix how many shares the run has; the sums below index each later round's
    // counts up to that number.
    const int opinions = static_cast<int>(counts.at({result.at("run"), 0}).size());
    const double agents = std::stod(result.at("width")) * std::stod(result.at("height"));
    Expected expected;
    expected.shares.assign(static_cast<std::size_t>(opinions), 0.0);
    for (const Row& round : rounds) {
      if (round.at("run") != result.at("run")) continue;
      const std::vector<int>& count = counts.at({round.at("run"), std::stoi(round.at("round"))});
      const double m = count.front() / agents;
      // The rounds table's own m and surviving are the round's.
      EXPECT_EQ(std::stod(round.at("m")), m);
      // Rounds before `from` are checked against the populations too, since the skip comes only
      // after this line.
      EXPECT_EQ(std::stoi(round.at("surviving")), std::ranges::count_if(count, [](int n) { return n > 0; }));
      if (std::stoi(round.at("round")) < GetParam().from) continue;
      ++expected.rounds;
      expected.m += m;
      expected.m2 += m * m;
      expected.m4 += m * m * m * m;
      expected.surviving += std::stod(round.at("surviving"));
      expected.clusters += std::stod(round.at("clusters"));
      for (int k = 0; k < opinions; ++k) expected.shares[static_cast<std::size_t>(k)] += count[k] / agents;
    }
    EXPECT_EQ(std::stoi(result.at("measured_rounds")), expected.rounds);
    // Both ends count: 20 rounds measured from 5 give 20 - 5 + 1 = 16. A run that stopped at round
    // 3 would give -1, hence the floor of 0.
    EXPECT_EQ(expected.rounds, std::max(0, std::stoi(result.at("rounds")) - GetParam().from + 1));
    std::map<std::string, double> want;
    if (expected.rounds > 0) {
      ++measuredRuns;
      const double r = expected.rounds;
      const double m = expected.m / r, m2 = expected.m2 / r, m4 = expected.m4 / r;
      // chi and binder are worked out from the run's averages, not averaged round by round. If m
      // were 1 in every round, chi would be 0 and binder 1 - 1/3 = 2/3.
      want = {{"m_mean", m},
              {"m2_mean", m2},
              {"m4_mean", m4},
              {"chi", agents * (m2 - m * m)},
              {"binder", 1 - m4 / (3 * m2 * m2)},
              {"surviving_mean", expected.surviving / r},
              {"clusters_mean", expected.clusters / r}};
      for (int k = 0; k < opinions; ++k)
        want["share" + std::to_string(k + 1) + "_mean"] = expected.shares[static_cast<std::size_t>(k)] / r;
    }
    // `want` stays empty for a run with no measured round, so this loop then checks nothing.
    for (const auto& [name, value] : want) {
      ASSERT_NE(result.at(name), "") << name;
      // The tables' sums are exact; these of doubles, nearly.
      EXPECT_NEAR(std::stod(result.at(name)), value, 1e-12 * std::max(1.0, agents * std::abs(value))) << name;
    }
    // A run that ended before the first measured round has no averages.
    if (expected.rounds == 0) {
      for (const auto& [name, text] : result)
        if (name.ends_with("_mean") || name == "chi" || name == "binder") {
          EXPECT_EQ(text, "") << name;
        }
    }
  }
  // Runs last at most 20 rounds, so a start at 21 must measure none, while an earlier start must
  // measure at least one run; otherwise the averages would pass without being compared.
  EXPECT_EQ(measuredRuns > 0, GetParam().from <= 20);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TimeAverages,
    testing::Values(Case{"FromTheFirstRound", 1, {"--size", "14", "--rings", "3", "--rounds", "20"}},
                    Case{"FromTheMiddleOfSynchronousFractionRuns",
                         5,
                         {"--size", "14x11", "--rings", "2", "--rounds", "20", "--sync", "--fraction", "--noise",
                          "0.02"}},
                    Case{"FromPastTheRunsEnd", 21, {"--size", "14", "--rings", "3", "--rounds", "20"}},
                    Case{"OfManyOpinions",
                         3,
                         {"--size", "12", "--rings", "2", "--rounds", "20", "--shares", "3:2:2:1:1:1", "--noise",
                          "0.05", "--edge"}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The summary and the rounds table of runs that measure begin with the
// bytes of the same runs' tables without: only columns are added.
TEST(TimeAverages, AddColumnsToTheTablesAndChangeNothingElse) {
  ScratchDir dir;
  // Each call writes the same two files again, so the lines are read and returned before the next
  // call replaces them.
  const auto tables = [&](const std::vector<std::string>& more) {
    std::vector<std::string> args{"--seed",          "2",     "--runs",         "4",  "--size",  "16",
                                  "--rings",         "3",     "--rounds",       "15", "--quiet", "--summary",
                                  dir.Path("s.csv"), "--csv", dir.Path("r.csv")};
    args.insert(args.end(), more.begin(), more.end());
    const Outcome run = RunProgram(args);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // lambda returns one.
    EXPECT_EQ(run.status, 0) << run.err;
    return std::pair{Lines(dir.Read("s.csv")), Lines(dir.Read("r.csv"))};
  };
  const auto [summary, rounds] = tables({});
  const auto [measured, measuredRounds] = tables({"--measure-from", "3", "--jobs", "3"});
  // Equal lengths are asserted first because the loops below index both tables by one counter.
  ASSERT_EQ(measured.size(), summary.size());
  ASSERT_EQ(measuredRounds.size(), rounds.size());
  // rfind from position 0 finds only a prefix. The added comma makes the last old field match
  // whole, so 12 cannot pass for 1, and demands at least one new column, in the header as well.
  for (std::size_t i = 0; i < summary.size(); ++i) EXPECT_EQ(measured[i].rfind(summary[i] + ",", 0), 0u) << i;
  for (std::size_t i = 0; i < rounds.size(); ++i) EXPECT_EQ(measuredRounds[i].rfind(rounds[i] + ",", 0), 0u) << i;
  // One job or three, the same bytes.
  EXPECT_EQ(tables({"--measure-from", "3", "--jobs", "1"}), std::pair(measured, measuredRounds));
}

}  // namespace
}  // namespace vestrel
