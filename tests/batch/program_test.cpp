// The built vestrel-batch, run as a user would run it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "csv_rows.h"
#include "experiment/lattice_file.h"
#include "model/random.h"
#include "run_program.h"
#include "scratch_dir.h"
#include "tests/model/flood_fill.h"

namespace vestrel {
namespace {

// Summary columns, by their place in the header.
enum SummaryColumn {
  kRun,
  kSeed,
  kRounds,
  kStop,
  kInit1,
  kInit2,
  // Places 6 and 7 belong to the starting counts of opinions 3 and 4, which tests reach as kInit1
  // + 2 and kInit1 + 3. The enumerator has to jump to 8 to stay in step with the header.
  kFinal1 = 8,
  kFinal2,
  // Places 10 and 11 are skipped for the same reason: they hold the final counts of opinions 3 and
  // 4.
  kPreset = 12,
  kDistance,
  kEdge,
  kScope,
  kSelf,
  kModel,
  kUpdate,
  kRoundLimit,
  kWidth,
  kHeight,
  kRings,
  kPeriod,
  kCycleStart,
  kShares,
  kSettled,
  kClusters,
  kLargestCluster,
  kMeanCluster,
  kInterface,
  kVersion,
  kBaseSeed
};
// The columns from preset to rings, 22 - 12 + 1 = 11, stand side by side in the summary and, in
// the same order, near the end of a rounds table row. A settings column added between them is
// counted by itself.
constexpr int kSettingsColumns = kRings - kPreset + 1;
// Rounds table columns.
enum RoundsColumn { kRoundsRun, kRoundsSeed, kRound, kChanges, kPop1, kPop2 };

// A 50 by 50 lattice of one opinion as file text, optionally with one cell changed. Cells count
// from 1, so the default x of 0 means that no cell differs. Each text line is 50 digits and a line
// end, 51 characters, on which the offsets in the BadInputs test rest.
std::string LatticeText(Opinion fill, int x = 0, int y = 0, Opinion other = 0) {
  LatticeGrid lattice(50, 50, fill);
  if (x > 0) lattice[x][y] = other;
  return FormatLattice(lattice);
}

TEST(Program, SeedSevenPrintsACompleteRunLog) {
  ScratchDir dir;
  const Outcome run = RunProgram({"--seed", "7", "--summary", dir.Path("s.csv"), "--csv", dir.Path("r.csv")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto log = Lines(run.out);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "0 : ");
  EXPECT_EQ(log.back(), "Normal End of Job");

  const auto summary = Rows(dir.Read("s.csv"));
  const auto rounds = Rows(dir.Read("r.csv"));
  ASSERT_EQ(summary.size(), 1u);
  const int n = std::stoi(summary[0][kRounds]);
  // The log has a line for round 0, one for each of the n rounds and the closing line, hence n +
  // 2. The rounds table also starts with round 0 but has no closing row, hence n + 1, so index r
  // means round r in both.
  ASSERT_EQ(log.size(), static_cast<std::size_t>(n) + 2);
  ASSERT_EQ(rounds.size(), static_cast<std::size_t>(n) + 1);
  for (int r = 1; r <= n; ++r) EXPECT_EQ(log[r], std::to_string(r) + " : " + rounds[r][kChanges] + "  ");

  // It stopped at the limit or by one of the other tests, and not earlier.
  const std::string& stop = summary[0][kStop];
  // 500 is the round limit when no --rounds is given. The stop field can join several reasons with
  // a plus sign, so the test searches it for the word and does not compare the whole field.
  EXPECT_EQ(stop.find("limit") != std::string::npos, n == 500) << stop;
  EXPECT_NE(stop, "");
  // Two rounds in a row without a change mean that the run has settled. The loop ends before n
  // because the last round may itself be the second quiet one; an earlier pair would show that the
  // run went on too long.
  for (int r = 1; r < n; ++r)
    EXPECT_FALSE(rounds[r][kChanges] == "0" && rounds[r - 1][kChanges] == "0") << "settled at round " << r;
}

TEST(Program, SameArgumentsGiveTheSameOutput) {
  ScratchDir first, second;
  std::vector<Outcome> runs;
  // Each pass writes the same file names into its own folder, so the two folders can be compared
  // as maps from name to contents.
  for (const ScratchDir* dir : {&first, &second})
    runs.push_back(RunProgram({"--seed", "7", "--runs", "3", "--rounds", "20", "--summary", dir->Path("s.csv"), "--csv",
                               dir->Path("r.csv"), "--final", dir->Path("f.txt")}));
  ASSERT_EQ(runs[0].status, 0) << runs[0].err;
  EXPECT_EQ(runs[0].out, runs[1].out);
  EXPECT_EQ(first.Files(), second.Files());
  // Without this count two runs that wrote no files at all would compare as equal.
  EXPECT_EQ(first.Files().size(), 3u);
  // A single run without output files prints its round log and not the run lines of a sweep, so it
  // is compared separately.
  EXPECT_EQ(RunProgram({"--seed", "7"}).out, RunProgram({"--seed", "7"}).out);
}

// The flags that give one run the settings a summary row names, each value
// as the row writes it.
std::vector<std::string> SettingsFlags(const std::map<std::string, std::string>& row) {
  std::vector<std::string> flags{"--distance", row.at("distance"),
                                 "--edge",     row.at("edge"),
                                 "--self",     row.at("self"),
                                 "--model",    row.at("model"),
                                 "--update",   row.at("update"),
                                 "--rounds",   row.at("round_limit"),
                                 "--size",     row.at("width") + "x" + row.at("height")};
  // The preset field is empty when the shares match no preset, and then the shares themselves have
  // to be passed. Otherwise the preset's name is enough.
  if (row.at("preset").empty())
    flags.insert(flags.end(), {"--shares", row.at("shares")});
  else
    flags.insert(flags.end(), {"--preset", row.at("preset")});
  // Scope works the same way: it is empty for a ring count without a name, such as 6, while 12
  // rings appear as narrow. The two flags exclude each other, so just one may be passed.
  if (row.at("scope").empty())
    flags.insert(flags.end(), {"--rings", row.at("rings")});
  else
    flags.insert(flags.end(), {"--scope", row.at("scope")});
  // The noise column is there only when the sweep was given noise, so its absence has to leave the
  // flag out.
  if (row.contains("noise")) flags.insert(flags.end(), {"--noise", row.at("noise")});
  return flags;
}

// The parameter is the part of the command line that spans the grid; the test itself adds the
// seed, the replicates, the jobs and the summary file.
class SweepRows : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(SweepRows, EveryRunOfASweepRepeatsAloneFromItsSeedAndSettings) {
  ScratchDir dir;
  std::vector<std::string> args = GetParam();
  // Two jobs let runs overlap in time, while the checks below still expect the printed lines and
  // the table rows in run order.
  args.insert(args.end(), {"--seed", "11", "--runs", "2", "--jobs", "2", "--summary", dir.Path("all.csv")});
  const Outcome batch = RunProgram(args);
  ASSERT_EQ(batch.status, 0) << batch.err;
  const auto rows = Rows(dir.Read("all.csv"));
  const auto lines = Lines(batch.out);
  ASSERT_GE(rows.size(), 8u);
  // Standard output goes on after the run lines with a blank line and the report, so there are
  // more lines than rows.
  ASSERT_GE(lines.size(), rows.size());
  for (const auto& row : rows) {
    // The final populations of every opinion the run has (two or three here).
    const std::string line = "run " + row[kRun] + " seed " + row[kSeed] + " rounds " + row[kRounds] + " stop " +
                             row[kStop] + " final " + row[kFinal1] + " " + row[kFinal2];
    const std::string& printed = lines[std::stoi(row[kRun]) - 1];
    // A run of two opinions ends its line after the second count, and one of three opinions adds
    // the next column. Accepting either form spares the test from working out the number of
    // opinions.
    EXPECT_TRUE(printed == line || printed == line + " " + row[kFinal2 + 1]) << printed;

    // Named pairs the header's names with the fields of one row, so the flags do not depend on
    // where a column stands.
    auto flags = SettingsFlags(Named(dir.Read("all.csv"), row));
    flags.insert(flags.end(), {"--seed", row[kSeed], "--summary", dir.Path("one.csv")});
    const Outcome alone = RunProgram(flags);
    ASSERT_EQ(alone.status, 0) << alone.err;
    auto repeated = Named(dir.Read("one.csv"), Rows(dir.Read("one.csv")).at(0));
    EXPECT_EQ(repeated["run"], "1");
    EXPECT_EQ(repeated["base_seed"], row[kSeed]);  // alone, a run's seed is the base seed
    // Run number and base seed are the two fields that rightly differ between a sweep and a run
    // played alone. They are set to the sweep's values after being checked, so that the whole rows
    // can be compared at once.
    repeated["run"] = row[kRun];
    repeated["base_seed"] = row[kBaseSeed];
    // A run without noise has no noise column: its table is an earlier version's.
    if (const auto all = Named(dir.Read("all.csv"), row); all.contains("noise") && all.at("noise") == "0")
      repeated["noise"] = "0";
    EXPECT_EQ(repeated, Named(dir.Read("all.csv"), row));
  }
  // A set drops duplicates, so equal sizes prove that no two runs of the sweep share a seed.
  std::set<std::string> seeds;
  for (const auto& row : rows) seeds.insert(row[kSeed]);
  EXPECT_EQ(seeds.size(), rows.size());
}

// With two replicates the first sweep has 2 x 2 x 2 x 2 = 16 runs and the second 3 x 2 x 2 x 2 =
// 24, both above the 8 rows the test asks for. A new sweep has to keep to two or three opinions,
// which is all the check of the printed line allows for.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, SweepRows,
    testing::Values(std::vector<std::string>{"--rounds", "20,30", "--distance", "2,4", "--edge", "off,on"},
                    // Numbers the tables write in scientific form, and shares of more than 15 digits.
                    std::vector<std::string>{"--noise", "0,0.00001,0.2", "--update", "async,sync", "--shares",
                                             "1:1:1,1:99999", "--size", "21x17", "--rings", "4", "--distance",
                                             "0.00002", "--rounds", "12"}));

// The lines of `csv` that are its header or rows of run `run`.
std::string HeaderAndRowsOf(const std::string& csv, const std::string& run) {
  // The first line is kept because the text is still empty, which makes it the header. The comma
  // after the run number keeps run 1 from also matching runs 10 to 19.
  std::string text;
  for (const std::string& line : Lines(csv))
    if (text.empty() || line.starts_with(run + ",")) text += line + "\n";
  return text;
}

class ReplayedRows : public testing::TestWithParam<std::vector<std::string>> {};

// --replay FILE:RUN writes the bytes of the run's rows in the summary and
// the rounds table, and of its final lattice, whatever columns its sweep had.
TEST_P(ReplayedRows, EveryRowReplaysToItsOwnRows) {
  ScratchDir dir;
  std::vector<std::string> args = GetParam();
  // The sweep's own --final file receives the lattice of its last run, which is compared after the
  // loop.
  args.insert(args.end(), {"--quiet", "--summary", dir.Path("all.csv"), "--csv", dir.Path("rounds.csv"), "--final",
                           dir.Path("last.txt")});
  const Outcome sweep = RunProgram(args);
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const auto rows = Rows(dir.Read("all.csv"));
  ASSERT_GE(rows.size(), 3u);
  // A sweep that is meant to cover the stop on cycles proves nothing if none of its runs cycles.
  // This guards the choice of seed, size and number of runs in that case.
  if (std::ranges::find(args, "--stop-on-cycle") != args.end()) {
    EXPECT_TRUE(std::ranges::any_of(rows, [](const auto& row) { return row[kStop] == "cycle"; }));
  }
  // Each replay overwrites the same three files. After the loop one.txt therefore still holds the
  // lattice of the last row's run.
  for (const auto& row : rows) {
    const Outcome replay =
        RunProgram({"--replay", dir.Path("all.csv") + ":" + row[kRun], "--summary", dir.Path("one.csv"), "--csv",
                    dir.Path("one-rounds.csv"), "--final", dir.Path("one.txt")});
    ASSERT_EQ(replay.status, 0) << replay.err;
    // The comparison is of bytes, header included, so a replay must also reproduce the sweep's
    // optional columns and the way it writes numbers, and not just equal values.
    EXPECT_EQ(dir.Read("one.csv"), HeaderAndRowsOf(dir.Read("all.csv"), row[kRun])) << "run " << row[kRun];
    EXPECT_EQ(dir.Read("one-rounds.csv"), HeaderAndRowsOf(dir.Read("rounds.csv"), row[kRun])) << "run " << row[kRun];
  }
  EXPECT_EQ(dir.Read("one.txt"), dir.Read("last.txt"));  // the last row's run was the sweep's last
}

// Some of these sweeps give no --seed and take one from the clock; their replays still match
// because the seed is read from the summary row. The cycling sweep fixes its seed, since the test
// demands that at least one of its runs ends on a cycle. Each sweep must give 3 rows or more.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, ReplayedRows,
    testing::Values(
        std::vector<std::string>{"--preset", "6:4,4:3:3", "--distance", "2,nb", "--size", "16x12", "--rings", "5"},
        // Optional columns of settings away from and at their defaults, many opinions, time averages.
        std::vector<std::string>{"--noise", "0,0.05", "--shares", "1:1:1:1:1,0.6:0.4", "--field", "1:0,2:0.5",
                                 "--strengths", "equal,uniform", "--size", "14", "--rings", "4", "--rounds", "25",
                                 "--measure-from", "5"},
        std::vector<std::string>{"--temperature", "0,0.5", "--law", "power,one-plus", "--distance", "2", "--size", "12",
                                 "--narrow", "--edge", "--rounds", "15", "--seed", "5", "--runs", "2"},
        // Runs that end on a cycle replay with the stop on cycles.
        std::vector<std::string>{"--distance", "nb", "--sync", "--size", "10", "--stop-on-cycle", "--seed", "1",
                                 "--runs", "3"},
        // Each opinion's clusters, of a sweep of two and three opinions; the Euclidean metric and every agent.
        std::vector<std::string>{"--preset", "6:4,4:3:3", "--clusters-by-opinion", "--metric", "manhattan,euclidean",
                                 "--rings", "3,all", "--size", "12", "--rounds", "10", "--runs", "2"}));

// Seeds belong to (base, grid point, replicate), not to places in the run
// list: a grown sweep keeps every run it had.
TEST(Program, ExtendingASweepKeepsItsRunsAndPairedRunsShareSeeds) {
  ScratchDir dir;
  // Plays a sweep and groups its seeds by grid point. Rows come in run order, so the place of a
  // seed in its list is its replicate. Only distance and edge form the key, so the sweeps passed
  // in may vary nothing else.
  const auto seedsOf = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--seed", "3", "--rounds", "5", "--summary", dir.Path("s.csv")});
    const Outcome run = RunProgram(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> seeds;  // (distance, edge): by replicate
    for (const auto& row : Rows(dir.Read("s.csv"))) seeds[{row[kDistance], row[kEdge]}].push_back(row[kSeed]);
    return seeds;
  };
  auto small = seedsOf({"--distance", "2,4", "--runs", "2"});
  // The grown sweep puts a new distance in front of the old ones, adds a second edge and a third
  // replicate, so the old runs all move to other places in the run list.
  auto grown = seedsOf({"--distance", "1,2,4", "--edge", "off,on", "--runs", "3"});
  for (auto& [point, seeds] : small) {
    // Indexing a map with an unknown key makes an empty list, so this size check also catches a
    // grid point that the grown sweep lacks. It must come before the next line, which takes the
    // first two elements.
    ASSERT_EQ(grown[point].size(), 3u);
    EXPECT_EQ(std::vector(grown[point].begin(), grown[point].begin() + 2), seeds) << point.first;
  }
  // Without --paired, different grid points draw different seeds. The table writes the unbounded
  // edge as torus, though the flag says off.
  EXPECT_NE(grown[std::pair("2", "torus")], grown[std::pair("4", "torus")]);

  const auto paired = seedsOf({"--distance", "1,2,4", "--edge", "off,on", "--runs", "3", "--paired"});
  // With --paired every grid point must have the first point's seeds in the same order: replicate
  // 1 with replicate 1, and so on.
  for (const auto& [point, seeds] : paired) EXPECT_EQ(seeds, paired.begin()->second) << point.first;
  // Shared seeds would also result if all replicates had a single one, so the three of a grid
  // point must differ from each other.
  std::set<std::string> distinct(paired.begin()->second.begin(), paired.begin()->second.end());
  EXPECT_EQ(distinct.size(), 3u);
}

// Shares that a preset names play as the preset, byte for byte.
TEST(Program, SharesAPresetNamesPlayAsThePreset) {
  ScratchDir dir;
  // Shares match a preset by their proportions and not by their text: 8:6:6 is 4:3:3 doubled, and
  // 2:2:0.5:0.5 is 4:4:1:1 halved.
  for (const auto& [shares, preset] : {std::pair{"6:4", "6:4"}, {"8:6:6", "4:3:3"}, {"2:2:0.5:0.5", "4:4:1:1"}}) {
    std::string outputs[2];
    for (int i = 0; i < 2; ++i) {
      const Outcome outcome =
          RunProgram({i == 0 ? "--shares" : "--preset", i == 0 ? shares : preset, "--runs", "3", "--size", "30",
                      "--rings", "6", "--seed", "9", "--summary", dir.Path("s.csv"), "--final", dir.Path("f.txt")});
      ASSERT_EQ(outcome.status, 0) << outcome.err;
      // The summary is part of the comparison, so a run given by shares must also fill the preset
      // and shares columns as the named preset does.
      outputs[i] = outcome.out + dir.Read("s.csv") + dir.Read("f.txt");
    }
    EXPECT_EQ(outputs[0], outputs[1]) << shares;
  }
}

// Exponents off the window's list and shares no preset names: the kernel's
// runs are the ring scan's, byte for byte.
TEST(Program, RealExponentsPlayAsTheRingScan) {
  ScratchDir dir;
  // The cases differ in more than the exponent: an oblong torus, a bounded lattice with three
  // equal shares, and a synchronous run with --fraction. Each keeps the value of --distance at
  // index 5, which the failure message prints.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--size", "60x40", "--rings", "12", "--distance", "1.5", "--shares", "0.55:0.45"},
        std::vector<std::string>{"--size", "45", "--rings", "9", "--distance", "0.1", "--shares", "1:1:1", "--edge"},
        std::vector<std::string>{"--size", "30", "--rings", "6", "--distance", "8.25", "--sync", "--fraction"}}) {
    std::string outputs[2];
    for (int i = 0; i < 2; ++i) {
      std::vector<std::string> run = args;
      run.insert(run.end(), {"--seed", "7", "--rounds", "8", "--final", dir.Path("f.txt"), "--csv", dir.Path("r.csv")});
      // The first pass plays the default kernel and the second the ring scan. Both use the same
      // seed, so any difference in the text comes from the way the rounds are computed.
      if (i == 1) run.push_back("--ring-scan");
      const Outcome outcome = RunProgram(run);
      ASSERT_EQ(outcome.status, 0) << outcome.err;
      outputs[i] = outcome.out + dir.Read("f.txt") + dir.Read("r.csv");
    }
    EXPECT_EQ(outputs[0], outputs[1]) << args[5];
  }
}

// On a bounded lattice no agent lies farther than width + height - 2 away:
// the ring scan stops there, so a larger ring count plays the same run, at
// once even when it is the largest there is.
TEST(Program, RingScanStopsAtTheBoundedLatticesReach) {
  ScratchDir dir;
  std::string finals[2];
  // On a 10 by 10 lattice opposite corners are 9 + 9 = 18 steps apart, so 18 rings reach every
  // agent. The other value is the largest 32-bit signed integer; a scan that walked all those
  // rings would take far too long for a test.
  for (const std::string rings : {"18", "2147483647"}) {
    const Outcome run = RunProgram({"--ring-scan", "--rings", rings, "--size", "10", "--edge", "--distance", "1",
                                    "--seed", "3", "--rounds", "6", "--final", dir.Path("f.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    finals[rings == "18" ? 0 : 1] = run.out + dir.Read("f.txt");
  }
  EXPECT_EQ(finals[0], finals[1]);
}

// Runs on other lattices follow the same rules: the literal ring scan, which
// the runner plays on request, gives the same bytes as the fast kernel.
TEST(Program, OtherSizesPlayTheSameRunsAsTheRingScan) {
  ScratchDir dir;
  // The text is built row by row, y outside and x inside, because a line of the file is one row of
  // the lattice.
  std::string start;  // 120 x 120: blocks of 6:4 with noise
  for (int y = 1; y <= 120; ++y) {
    // The first test picks blocks of about 9 by 7 cells, the second picks scattered cells, and
    // comparing them with != swaps the digit in those cells. Cell (1, 1) lies in a chosen block
    // and has 48 % 11 = 4, so it becomes 2; cell (1, 4) has 99 % 11 = 0 and is swapped to 1.
    for (int x = 1; x <= 120; ++x) start += ((x / 9 + y / 7) % 3 == 0) != ((x * 31 + y * 17) % 11 == 0) ? '2' : '1';
    start += '\n';
  }
  dir.Write("start.txt", start);
  // Each case has to keep its size at index 1, because the expected width and height are chosen
  // from it below.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--size", "120", "--sync", "--init", dir.Path("start.txt"), "--seed", "4", "--rounds",
                                 "6"},
        std::vector<std::string>{"--size", "37x61", "--rings", "9", "--seed", "5", "--rounds", "8"},
        std::vector<std::string>{"--size", "7x300", "--rings", "3", "--distance", "2", "--fraction", "--seed", "6",
                                 "--rounds", "8"}}) {
    std::string outputs[2];
    for (int i = 0; i < 2; ++i) {
      std::vector<std::string> run = args;
      run.insert(run.end(), {"--final", dir.Path("f.txt"), "--csv", dir.Path("r.csv")});
      // Only this flag separates the two runs. The files are overwritten by the second one, so the
      // checks after the loop read the ring scan's output, which has just been compared with the
      // kernel's.
      if (i == 1) run.push_back("--ring-scan");
      const Outcome outcome = RunProgram(run);
      ASSERT_EQ(outcome.status, 0) << outcome.err;
      outputs[i] = outcome.out + dir.Read("f.txt") + dir.Read("r.csv");
    }
    EXPECT_EQ(outputs[0], outputs[1]) << args[1];
    const auto rows = Rows(dir.Read("r.csv"));
    ASSERT_FALSE(rows.empty());
    const auto [width, height] = args[1] == "120"     ? std::pair(120, 120)
                                 : args[1] == "37x61" ? std::pair(37, 61)
                                                      : std::pair(7, 300);
    // The first row is round 0, and two opinions are all there are in these cases, so their counts
    // must add up to the number of agents, such as 37 x 61 = 2257.
    EXPECT_EQ(std::stoi(rows[0][kPop1]) + std::stoi(rows[0][kPop2]), width * height);
    const auto lattice = Lines(dir.Read("f.txt"));
    // The file has one line for each y and one digit for each x. The oblong sizes would show width
    // and height being exchanged.
    ASSERT_EQ(lattice.size(), static_cast<std::size_t>(height));
    EXPECT_EQ(lattice[0].size(), static_cast<std::size_t>(width));
  }
  // With --init, --size may repeat the file's size.
  const Outcome agreeing =
      RunProgram({"--size", "120", "--init", dir.Path("start.txt"), "--seed", "1", "--rounds", "1"});
  EXPECT_EQ(agreeing.status, 0) << agreeing.err;
  // A --init run still starts with the line of round 0, so the size check has let the run begin.
  EXPECT_EQ(agreeing.out.substr(0, 5), "0 : \n");
}

TEST(Program, SweepsOverSizesAndRingsWriteTheirColumns) {
  ScratchDir dir;
  const Outcome run = RunProgram({"--size", "50,100", "--rings", "6,12", "--seed", "2", "--rounds", "3", "--summary",
                                  dir.Path("s.csv"), "--csv", dir.Path("r.csv")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(Lines(dir.Read("s.csv")).front().find(",round_limit,width,height,rings,period,cycle_start,shares,"),
            std::string::npos);
  // The rounds table has no period and cycle_start between rings and shares, as the summary does,
  // because those describe a whole run and not a round.
  EXPECT_TRUE(Lines(dir.Read("r.csv")).front().ends_with(",round_limit,width,height,rings,shares"));
  std::vector<std::vector<std::string>> points;
  for (const auto& row : Rows(dir.Read("s.csv")))
    points.push_back({row[kScope], row[kWidth], row[kHeight], row[kRings]});
  // The later flag varies fastest, so both ring counts come before the next size. The scope is a
  // name for certain ring counts: 12 rings are narrow and 6 have no name.
  EXPECT_EQ(points, (std::vector<std::vector<std::string>>{{"", "50", "50", "6"},
                                                           {"narrow", "50", "50", "12"},
                                                           {"", "100", "100", "6"},
                                                           {"narrow", "100", "100", "12"}}));
  for (const auto& row : Rows(dir.Read("r.csv"))) {
    const int agents = std::stoi(row[kPop1]) + std::stoi(row[kPop2]);
    // The columns are counted from the end, where the row closes with width, height, rings and
    // shares: the width is the fourth from the end and the height the third.
    EXPECT_EQ(agents, std::stoi(row.at(row.size() - 4)) * std::stoi(row.at(row.size() - 3)));
  }
  EXPECT_NE(run.out.find("width  height  rings"), std::string::npos) << run.out;
}

// "-" sends one output to standard output, in place of the run lines and the report.
TEST(Program, DashSendsASweepsOutputToStandardOutput) {
  ScratchDir dir;
  const std::vector<std::string> sweep{"--seed", "3", "--runs", "3", "--rounds", "10"};
  std::vector<std::string> toFile = sweep, toDash = sweep;
  toFile.insert(toFile.end(), {"--summary", dir.Path("s.csv")});
  toDash.insert(toDash.end(), {"--summary", "-", "--csv", dir.Path("r.csv")});
  ASSERT_EQ(RunProgram(toFile).status, 0);
  const Outcome dash = RunProgram(toDash);
  ASSERT_EQ(dash.status, 0) << dash.err;
  // Equality with the file written by the other run shows that no run line, blank line or report
  // is mixed into the table. The second run's --csv file must not disturb this either.
  EXPECT_EQ(dash.out, dir.Read("s.csv"));
  EXPECT_FALSE(dir.Read("r.csv").empty());
}

TEST(Program, SweepRunsTheGridPointsInOrderAndReportsEach) {
  ScratchDir dir;
  const Outcome run = RunProgram({"--preset", "6:4,4:3:3", "--distance", "2,4", "--runs", "3", "--rounds", "20",
                                  "--seed", "1", "--summary", dir.Path("s.csv"), "--csv", dir.Path("r.csv")});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = Rows(dir.Read("s.csv"));
  // Two presets, two distances and three replicates make 2 x 2 x 3 = 12 runs.
  ASSERT_EQ(rows.size(), 12u);
  const std::vector<std::pair<std::string, std::string>> points{
      {"6:4", "2"}, {"6:4", "4"}, {"4:3:3", "2"}, {"4:3:3", "4"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][kRun], std::to_string(i + 1));
    // The three replicates of a grid point stand together, so dividing by 3 gives the point: rows
    // 0 to 2 belong to the first, rows 3 to 5 to the second. The distance changes before the
    // preset does.
    EXPECT_EQ(std::pair(rows[i][kPreset], rows[i][kDistance]), points[i / 3]) << "run " << i + 1;
  }
  // Every rounds row carries the settings of its run.
  for (const auto& round : Rows(dir.Read("r.csv"))) {
    const auto& row = rows.at(std::stoi(round[kRoundsRun]) - 1);
    // The last field of a rounds row is the shares, and the 11 before it are the settings from
    // preset to rings. The range therefore ends one short of the end and starts 11 fields earlier,
    // to be matched with the summary row from its preset column on.
    EXPECT_TRUE(std::equal(round.end() - 1 - kSettingsColumns, round.end() - 1, row.begin() + kPreset))
        << round[kRoundsRun];
    EXPECT_EQ(round.back(), row[kShares]);
  }

  // 12 run lines, a blank line, the report's header and one row per point.
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 12u + 2 + 4);
  EXPECT_EQ(lines[12], "");
  // Searching backwards from position 0 can match only at the start of the line, so the result 0
  // means that the line begins with these column names.
  EXPECT_EQ(lines[13].rfind("preset  distance  edge", 0), 0u) << lines[13];
  for (std::size_t p = 0; p < points.size(); ++p) {
    // The report pads its columns with spaces, and reading words from a stream skips any number of
    // them.
    std::istringstream words(lines[14 + p]);
    std::string preset, distance;
    words >> preset >> distance;
    EXPECT_EQ(std::pair(preset, distance), points[p]);
  }
}

// A sweep's every output, played with the arguments given; with the final
// lattice unless asked not to.
std::map<std::string, std::string> SweepOutputs(const std::vector<std::string>& more, bool final = true) {
  // The folder lives only for this call, so everything a caller needs is returned as text. The
  // sweep has 2 presets x 2 distances x 5 replicates = 20 runs, the number on which the shard
  // tests rely.
  ScratchDir dir;
  std::vector<std::string> args{"--preset",  "6:4,4:4:1:1",     "--distance", "nb,4",           "--runs",
                                "5",         "--rounds",        "30",         "--seed",         "3",
                                "--summary", dir.Path("s.csv"), "--csv",      dir.Path("r.csv")};
  // The final lattice can be left out because a shard without runs refuses --final, and because a
  // shard other than the last does not end with the sweep's last run.
  if (final) args.insert(args.end(), {"--final", dir.Path("f.txt")});
  args.insert(args.end(), more.begin(), more.end());
  const Outcome run = RunProgram(args);
  // A function that returns a value cannot use googletest's ASSERT macros, so a failed run is
  // noted here and the function goes on.
  EXPECT_EQ(run.status, 0) << run.err;
  auto files = dir.Files();
  // The two streams join the files under names of their own, so that one comparison of maps covers
  // everything the program wrote.
  files["stdout"] = run.out;
  files["stderr"] = run.err;
  return files;
}

TEST(Program, JobsDoNotChangeAnyOutput) {
  const auto one = SweepOutputs({"--jobs", "1"});
  EXPECT_EQ(Rows(one.at("s.csv")).size(), 20u);
  // 64 jobs are more than the 20 runs, so some have nothing to do. The maps include standard
  // output and standard error, and the order of the run lines is compared as well.
  for (const char* jobs : {"2", "3", "64"}) EXPECT_EQ(SweepOutputs({"--jobs", jobs}), one) << jobs << " jobs";
}

TEST(Program, ThreadsDoNotChangeAnyOutput) {
  // Adds the synchronous update and both edges to the shared sweep. The vector is taken by value
  // because it is extended here.
  const auto synchronous = [](std::vector<std::string> more) {
    more.insert(more.end(), {"--update", "sync", "--edge", "off,on"});
    return SweepOutputs(more);
  };
  const auto one = synchronous({"--threads", "1", "--jobs", "1"});
  // The second edge doubles the 20 runs to 40. The count makes sure that the comparisons below are
  // not between empty tables.
  EXPECT_EQ(Rows(one.at("s.csv")).size(), 40u);
  // The last case leaves out --threads, so the program's own choice of threads has to give the
  // same bytes too.
  for (const std::vector<std::string>& more : std::vector<std::vector<std::string>>{
           {"--threads", "3", "--jobs", "1"}, {"--threads", "7", "--jobs", "2"}, {"--jobs", "2"}})
    EXPECT_EQ(synchronous(more), one) << more[0] << " " << more[1];
}

// The files of shards 1..N put one after another, keeping the first header.
std::string Concatenated(const std::vector<std::string>& files) {
  std::string text = files.front();
  // Everything after the first line end is kept. For a shard without runs the file is just the
  // header, so the cut falls at its very end and adds nothing.
  for (std::size_t i = 1; i < files.size(); ++i) text += files[i].substr(files[i].find('\n') + 1);
  return text;
}

TEST(Program, ShardsPutTogetherAreTheWholeSweep) {
  const auto whole = SweepOutputs({});
  for (const int count : {1, 3, 7, 25}) {  // 25 shards of 20 runs: some are empty
    std::vector<std::string> summaries, rounds;
    // Shards are taken in order because contiguous ones give the sweep's rows in run order only
    // when they are joined that way; no merging by run number happens here.
    for (int k = 1; k <= count; ++k) {
      // Only the last shard, which ends with the last run, has the whole sweep's final lattice.
      const auto shard = SweepOutputs({"--shard", std::to_string(k) + "/" + std::to_string(count)}, k == count);
      summaries.push_back(shard.at("s.csv"));
      rounds.push_back(shard.at("r.csv"));
      if (k == count) {
        EXPECT_EQ(shard.at("f.txt"), whole.at("f.txt"));
      }
    }
    EXPECT_EQ(Concatenated(summaries), whole.at("s.csv")) << count << " shards";
    EXPECT_EQ(Concatenated(rounds), whole.at("r.csv")) << count << " shards";
  }
}

// The arguments of the sweep SweepOutputs plays, without its outputs.
const std::vector<std::string> kMergedSweep{"--preset", "6:4,4:4:1:1", "--distance", "nb,4",   "--runs",
                                            "5",        "--rounds",    "30",         "--seed", "3"};

// `tables` (name, contents) written into `dir`, then joined by --merge
// into OUT; the outcome, and OUT's contents.
std::pair<Outcome, std::string> Merged(const ScratchDir& dir,
                                       const std::vector<std::pair<std::string, std::string>>& tables,
                                       std::vector<std::string> args = kMergedSweep) {
  // Everything that follows --merge OUT is a table to join, so the tables are added last, after
  // the sweep's own arguments and in the order given.
  args.insert(args.end(), {"--merge", dir.Path("OUT")});
  for (const auto& [name, text] : tables) {
    dir.Write(name, text);
    args.push_back(dir.Path(name));
  }
  const Outcome run = RunProgram(args);
  // A merge that fails before writing may leave no OUT, which is returned as an empty text so that
  // callers need not look for the file.
  return {run, std::filesystem::exists(dir.Path("OUT")) ? dir.Read("OUT") : std::string()};
}

TEST(Program, MergedShardsOfEitherFormAreTheWholeSweepsBytes) {
  const auto whole = SweepOutputs({});
  for (const char* form : {"contiguous", "round-robin"})
    for (const int count : {2, 7, 25}) {  // 25 shards of 20 runs: some are empty
      std::vector<std::pair<std::string, std::string>> summaryShards, roundShards;
      // Going from the last shard to the first hands the files over in reverse, so the merge has
      // to order rows by run and not by file. Round-robin shards need that anyway, since the runs
      // of one shard are spread over the whole sweep.
      for (int k = count; k >= 1; --k) {  // given in any order
        const auto shard =
            SweepOutputs({"--shard", std::to_string(k) + "/" + std::to_string(count), "--shard-by", form}, false);
        summaryShards.emplace_back(std::to_string(k) + "-s.csv", shard.at("s.csv"));
        roundShards.emplace_back(std::to_string(k) + "-r.csv", shard.at("r.csv"));
      }
      ScratchDir dir;
      const auto [summaryRun, summary] = Merged(dir, summaryShards);
      EXPECT_EQ(summaryRun.status, 0) << summaryRun.err;
      EXPECT_EQ(summary, whole.at("s.csv")) << form << ", " << count << " shards";
      // This merge replaces the OUT of the one before it, whose contents have already been read.
      // The two sets of shard files have different endings and do not overwrite each other in the
      // shared folder.
      const auto [roundsRun, rounds] = Merged(dir, roundShards);
      EXPECT_EQ(roundsRun.status, 0) << roundsRun.err;
      EXPECT_EQ(rounds, whole.at("r.csv")) << form << ", " << count << " shards";
    }
}

// Shards that do not make up the sweep: one line, status 2, OUT as it was.
TEST(Program, MergeRefusesShardsThatAreNotTheWholeSweepOnce) {
  // Round-robin shards of three put runs 1, 2 and 3 into shards 1, 2 and 3. That is why the
  // complaints below name run 2 when the second shard is left out and run 3 when the third is.
  const auto shard = [](int k) {
    return SweepOutputs({"--shard", std::to_string(k) + "/3", "--shard-by", "round-robin"}, false);
  };
  const auto one = shard(1), two = shard(2), three = shard(3);
  // Only the value after --seed is changed, so this sweep's tables have the same columns and run
  // numbers as the others, and nothing but the seeds can give them away.
  std::vector<std::string> otherSweep = kMergedSweep;
  *(std::find(otherSweep.begin(), otherSweep.end(), "--seed") + 1) = "4";
  // The function is called on the spot, which lets its scratch folder go once the table has been
  // read. It is shard 2 of 3, so it fits the gap that the real second shard would fill.
  const auto other = [&] {
    ScratchDir dir;
    std::vector<std::string> args = otherSweep;
    args.insert(args.end(), {"--shard", "2/3", "--shard-by", "round-robin", "--summary", dir.Path("s.csv")});
    EXPECT_EQ(RunProgram(args).status, 0);
    return dir.Read("s.csv");
  }();
  const std::string& s1 = one.at("s.csv");
  std::string cut = three.at("s.csv");
  cut.pop_back();  // the last row's line end
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> tables;
    // Each @ stands for the scratch folder, whose path is known only when the case runs.
    std::string complaint;
  };
  for (const Case& c : std::vector<Case>{
           {"missing",
            {{"a", s1}, {"c", three.at("s.csv")}},
            "no file holds run 2 of the sweep's 20: a shard is missing"},
           {"last missing", {{"a", s1}, {"b", two.at("s.csv")}}, "no file holds run 3 of the sweep's 20"},
           {"overlapping",
            {{"a", s1}, {"b", two.at("s.csv")}, {"c", three.at("s.csv")}, {"d", s1}},
            "run 1 is in @a and in @d: overlapping shards"},
           {"another sweep", {{"a", s1}, {"b", other}, {"c", three.at("s.csv")}}, "@b:2: run 2 has seed"},
           {"another table", {{"a", s1}, {"b", two.at("r.csv")}}, "@b:1: its columns are not those of @a"},
           {"not a table",
            {{"a", "run,seed\n1,2\n"}},
            "@a:1: not a summary, --csv, --populations or --cluster-sizes table"},
           {"cut short", {{"a", s1}, {"b", two.at("s.csv")}, {"c", cut}}, ": the row is cut short (no line end)"},
       }) {
    ScratchDir dir;
    // OUT exists beforehand with known contents, so that a refused merge can be seen to leave it
    // alone and not to empty or remove it.
    dir.Write("OUT", "old\n");
    const auto [run, out] = Merged(dir, c.tables);
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    std::string complaint = c.complaint;
    // Every @ is replaced and not just the first, because the complaint about overlapping shards
    // names two files.
    for (std::size_t at; (at = complaint.find('@')) != std::string::npos;) complaint.replace(at, 1, dir.Path(""));
    EXPECT_NE(run.err.find(complaint), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(out, "old\n") << c.name;
  }
  // The three, as a check of the cases: merged, they are the sweep.
  ScratchDir dir;
  // If the three tables did not merge, the refusals above could have some other cause than the one
  // each case sets up.
  EXPECT_EQ(Merged(dir, {{"a", s1}, {"b", two.at("s.csv")}, {"c", three.at("s.csv")}}).first.status, 0);
}

// Each opinion's clusters in the summary's last columns and in the long
// table of sizes are those a flood fill finds in each run's final lattice;
// the summary's columns before them keep their bytes.
TEST(Program, ClustersByOpinionAreThoseOfAFloodFillOfTheFinalLattice) {
  ScratchDir dir;
  const std::vector<std::string> sweep{"--preset", "6:4,4:3:3", "--edge", "off,on", "--runs", "2",       "--rounds",
                                       "4",        "--seed",    "9",      "--size", "30",     "--rings", "5"};
  std::vector<std::string> plain = sweep, byOpinion = sweep;
  plain.insert(plain.end(), {"--summary", dir.Path("plain.csv")});
  byOpinion.insert(byOpinion.end(), {"--clusters-by-opinion", "--summary", dir.Path("s.csv"), "--cluster-sizes",
                                     dir.Path("c.csv"), "--lattices", dir.Path("L")});
  ASSERT_EQ(RunProgram(plain).status, 0);
  const Outcome run = RunProgram(byOpinion);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string summary = dir.Read("s.csv");
  const auto plainLines = Lines(dir.Read("plain.csv")), lines = Lines(summary);
  // Two presets, two edges and two replicates make 8 runs, and the header is the ninth line.
  ASSERT_EQ(lines.size(), 9u);
  // The header is compared too. The comma after the plain line demands that the new columns are
  // added behind the old ones, and that no old last field merely goes on with more characters.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with(plainLines[i] + ",")) << lines[i];

  // The outer key is the run, the first index the opinion, and each entry tells how many clusters
  // of one size there are.
  std::map<int, std::vector<std::vector<ClusterSizeCount>>> table;  // each run's, from the long table
  for (const auto& row : Rows(dir.Read("c.csv"))) {
    auto& sizes = table[std::stoi(row.at(0))];
    const auto opinion = static_cast<std::size_t>(std::stoi(row.at(1)));
    // Opinions are numbered from 1 and used directly as an index, so index 0 stays empty. The list
    // grows only as far as the highest opinion seen in the run's rows.
    if (sizes.size() <= opinion) sizes.resize(opinion + 1);
    sizes[opinion].push_back({std::stoi(row.at(2)), std::stoi(row.at(3))});
  }
  for (const auto& row : Rows(summary)) {
    const auto named = Named(summary, row);
    const int r = std::stoi(named.at("run"));
    const int opinions = named.at("preset") == "6:4" ? 2 : 3;
    // The fixed zeros pad the run number to four digits only while it has one digit, which holds
    // for the 8 runs here.
    const std::string name = "L/run-000" + std::to_string(r) + "-final.txt";
    const LatticeGrid lattice = ParseLattice(dir.Read(name), opinions, name);
    const auto expected = FloodSizesByOpinion(lattice, named.at("edge") == "torus", opinions);
    auto& fromTable = table[r];
    // An opinion that has died out has no clusters and so no rows, which can leave the list from
    // the table shorter than the flood fill's. The added entries are empty, as the expected ones
    // are.
    fromTable.resize(expected.size());
    EXPECT_EQ(fromTable, expected) << "run " << r;
    // The table has columns for the largest number of opinions in the sweep, so the third opinion
    // is checked in runs of two as well. There it must show 0 clusters and a largest cluster of 0.
    for (int k = 1; k <= 3; ++k) {
      const std::string K = std::to_string(k);
      const auto& sizes = k <= opinions ? expected[k] : std::vector<ClusterSizeCount>{};
      int clusters = 0, agents = 0;
      // Every entry stands for count clusters of the same size. Two clusters of 3 agents and one
      // of 10 give 3 clusters and 16 agents, for a mean of 16 / 3.
      for (const ClusterSizeCount& entry : sizes) clusters += entry.count, agents += entry.size * entry.count;
      EXPECT_EQ(named.at("clusters" + K), std::to_string(clusters)) << "run " << r;
      // The last entry is the largest because the sizes are listed in rising order. The empty list
      // has to be caught first, as back() on it is undefined.
      EXPECT_EQ(named.at("largest_cluster" + K), std::to_string(sizes.empty() ? 0 : sizes.back().size));
      // Empty for an opinion the run lacks; the row's trailing empty field is left out.
      const auto mean = named.find("mean_cluster" + K);
      if (sizes.empty())
        EXPECT_TRUE(mean == named.end() || mean->second.empty()) << "run " << r;
      else
        EXPECT_DOUBLE_EQ(std::stod(mean->second), double(agents) / clusters) << "run " << r;
    }
  }
}

TEST(Program, ClockSeedIsReportedAndRepeatsTheRun) {
  const Outcome clocked = RunProgram({"--rounds", "20"});
  ASSERT_EQ(clocked.status, 0) << clocked.err;
  std::smatch seed;
  // The whole of standard error has to match, so this also shows that the seed line is the only
  // message. The match refers to characters inside clocked.err, which therefore has to live until
  // the seed is used.
  ASSERT_TRUE(std::regex_match(clocked.err, seed, std::regex("vestrel-batch: seed ([0-9]+)\n"))) << clocked.err;
  // Only the outputs are compared, since the second run is given its seed.
  EXPECT_EQ(RunProgram({"--rounds", "20", "--seed", seed[1]}).out, clocked.out);
}

TEST(Program, SyncFromAUniformLatticeStopsAfterRoundOne) {
  ScratchDir dir;
  dir.Write("uniform.txt", LatticeText(2));
  const Outcome run = RunProgram({"--sync", "--init", dir.Path("uniform.txt"), "--final", dir.Path("out.txt"),
                                  "--summary", dir.Path("s.csv"), "--seed", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  // One synchronous round without a change is enough to end the run, so the log has just round 1
  // between the start and the closing line.
  EXPECT_EQ(run.out, "0 : \n1 : 0  \nNormal End of Job\n");
  EXPECT_EQ(dir.Read("out.txt"), dir.Read("uniform.txt"));
  // Both tests hold after the round, and the field names them together, joined by a plus sign.
  EXPECT_EQ(Rows(dir.Read("s.csv")).at(0)[kStop], "stable+consensus");
}

TEST(Program, SyncWinsOverALoneDissenterFromACrlfFile) {
  ScratchDir dir;
  // The dissenter sits at x = 17, y = 33. Every line end is turned into the two-character form to
  // check that a carriage return is not taken for a digit.
  const std::string lone = std::regex_replace(LatticeText(1, 17, 33, 2), std::regex("\n"), "\r\n");
  // The last two characters are the final line end, so the file stops right after its last digit.
  dir.Write("lone.txt", lone.substr(0, lone.size() - 2));  // and no final line end
  const Outcome run = RunProgram({"--sync", "--init", dir.Path("lone.txt"), "--final", dir.Path("out.txt")});
  ASSERT_EQ(run.status, 0) << run.err;
  // Round 1 changes the one cell, and the run ends there although the round was not a quiet one:
  // the lattice has become uniform.
  EXPECT_EQ(run.out, "0 : \n1 : 1  \nNormal End of Job\n");
  // The output has plain line ends and a last one as well, whatever form the input file had.
  EXPECT_EQ(dir.Read("out.txt"), LatticeText(1));
}

// A checkerboard under synchronous nearest-neighbour updating: every agent
// sees four neighbours of the other opinion, so the whole lattice flips
// each round and blinks with period 2 from the start.
TEST(Program, ABlinkingLatticeIsNamedAndStoppedOnWhenAsked) {
  ScratchDir dir;
  // Cells whose coordinates add up to an even number hold 1 and the others 2. The side has to be
  // even: then x = 50 and x = 1 differ by an odd number, and the pattern also alternates across
  // the joined edges of the torus.
  LatticeGrid board(50, 50);
  for (int x = 1; x <= 50; ++x)
    for (int y = 1; y <= 50; ++y) board[x][y] = static_cast<Opinion>(1 + (x + y) % 2);
  dir.Write("board.txt", FormatLattice(board));
  dir.Write("uniform.txt", LatticeText(2));
  // Two runs are needed for the report, which the test reads below; a single run prints its round
  // log instead.
  const std::vector<std::string> blinker{"--seed", "4",      "--distance",          "nb",     "--sync", "--rounds",
                                         "30",     "--init", dir.Path("board.txt"), "--runs", "2"};
  std::vector<std::string> stopping = blinker;
  stopping.insert(stopping.end(), {"--stop-on-cycle", "--summary", dir.Path("stopped.csv")});
  std::vector<std::string> playing = blinker;
  playing.insert(playing.end(), {"--summary", dir.Path("played.csv")});

  const Outcome played = RunProgram(playing);
  ASSERT_EQ(played.status, 0) << played.err;
  // Without the stop the run plays all 30 rounds and ends at the limit, yet the summary still
  // names the cycle: period 2, starting at round 0.
  for (const auto& row : Rows(dir.Read("played.csv")))
    EXPECT_EQ((std::vector{row[kRounds], row[kStop], row[kPeriod], row[kCycleStart]}),
              (std::vector<std::string>{"30", "limit", "2", "0"}));
  EXPECT_NE(played.out.find("consensus  cycling"), std::string::npos) << played.out;
  EXPECT_TRUE(Lines(played.out).back().ends_with("  2")) << "two runs cycling: " << played.out;

  const Outcome stopped = RunProgram(stopping);
  ASSERT_EQ(stopped.status, 0) << stopped.err;
  // The lattice after round 2 equals the start, which is the first repetition there can be. The
  // run therefore stops after 2 rounds, and the cycle starts at 0 and not at 2.
  for (const auto& row : Rows(dir.Read("stopped.csv")))
    EXPECT_EQ((std::vector{row[kRounds], row[kStop], row[kPeriod], row[kCycleStart]}),
              (std::vector<std::string>{"2", "cycle", "2", "0"}));

  // A lattice that stays as it is has period 1, and --stop-on-cycle leaves it to the stable test.
  const Outcome settled = RunProgram(
      {"--sync", "--init", dir.Path("uniform.txt"), "--stop-on-cycle", "--seed", "3", "--runs", "2", "--summary", "-"});
  ASSERT_EQ(settled.status, 0) << settled.err;
  // With --summary - the table itself is on standard output, so it is parsed from there and no
  // file is needed.
  for (const auto& row : Rows(settled.out))
    EXPECT_EQ((std::vector{row[kRounds], row[kStop], row[kPeriod], row[kCycleStart]}),
              (std::vector<std::string>{"1", "stable+consensus", "1", "0"}));
}

TEST(Program, FinalLatticeOfOneRunStartsAnother) {
  ScratchDir dir;
  // The summary file already exists, so the row read from it below also shows that a successful
  // run replaces the old contents.
  dir.Write("a.csv", "old");
  const Outcome a =
      RunProgram({"--seed", "5", "--rounds", "2", "--final", dir.Path("a.txt"), "--summary", dir.Path("a.csv")});
  ASSERT_EQ(a.status, 0) << a.err;
  // The seed differs from the first run's, so equal counts at the start can only come from the
  // lattice file.
  const Outcome b = RunProgram({"--seed", "9", "--rounds", "2", "--init", dir.Path("a.txt"), "--summary",
                                dir.Path("b.csv"), "--csv", dir.Path("b-rounds.csv")});
  ASSERT_EQ(b.status, 0) << b.err;
  const auto aRow = Rows(dir.Read("a.csv")).at(0);
  const auto bRow = Rows(dir.Read("b.csv")).at(0);
  EXPECT_EQ(aRow[kStop], "limit");  // stopped short, so the lattice had not settled
  EXPECT_EQ(bRow[kInit1], aRow[kFinal1]);
  EXPECT_EQ(bRow[kInit2], aRow[kFinal2]);
  // The first row of the rounds table is round 0, the lattice before anything is played, so its
  // counts must be those the first run ended with.
  const auto start = Rows(dir.Read("b-rounds.csv")).at(0);
  EXPECT_EQ(start[kRound], "0");
  EXPECT_EQ(start[kPop1], aRow[kFinal1]);
}

// `count` ones joined by ':': equal shares of `count` opinions.
std::string EqualShares(int count) {
  // The first share is written outside the loop, so the separator stands only between shares: a
  // count of 3 gives 1:1:1.
  std::string shares = "1";
  for (int k = 2; k <= count; ++k) shares += ":1";
  return shares;
}

// A run of twelve opinions from a file of the number form, asynchronous and
// synchronous: its long table holds every opinion's agents round by round,
// the summary the opinions of 1 to 4 and how many survive, the final
// lattice the number form; the same bytes by the ring scan and on any
// threads.
TEST(Program, TwelveOpinionsFromANumberFilePlayAndWriteTheirPopulations) {
  ScratchDir dir;
  constexpr int kWidth = 24, kHeight = 18, kOpinions = 12;
  // The first line announces the number form, which opinions above 9 need because a single digit
  // no longer holds them.
  std::string start = "numbers\n";
  // Indexed by opinion, with one element more than there are opinions because index 0 is not used.
  std::vector<int> held(kOpinions + 1);
  // A fixed seed gives the same file on every run of the test.
  Random rng = Random::Seeded(8);
  for (int y = 1; y <= kHeight; ++y)
    for (int x = 1; x <= kWidth; ++x) {
      // Below gives 0 to 11, and adding 1 turns that into opinions 1 to 12.
      const int opinion = static_cast<int>(rng.Below(kOpinions)) + 1;
      ++held[static_cast<std::size_t>(opinion)];
      start += std::to_string(opinion) + (x < kWidth ? "," : "\n");
    }
  dir.Write("start.txt", start);
  // Plays the same sweep with extra flags and returns all its output as one text. Each call
  // overwrites the files of the one before, so the checks further down read those of the last
  // call, which must equal the first.
  const auto play = [&](const std::vector<std::string>& more) {
    std::vector<std::string> args{"--init",        dir.Path("start.txt"),
                                  "--shares",      EqualShares(kOpinions),
                                  "--rings",       "5",
                                  "--update",      "async,sync",
                                  "--seed",        "6",
                                  "--runs",        "2",
                                  "--summary",     dir.Path("s.csv"),
                                  "--populations", dir.Path("p.csv"),
                                  "--final",       dir.Path("f.txt")};
    args.insert(args.end(), more.begin(), more.end());
    const Outcome run = RunProgram(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out + dir.Read("s.csv") + dir.Read("p.csv") + dir.Read("f.txt");
  };
  const std::string bytes = play({});
  // The list crosses both ways of computing a round with several thread counts. The asynchronous
  // runs of the sweep get the same flags, so these must leave them unchanged too.
  for (const auto& more : {std::vector<std::string>{"--ring-scan"},
                           {"--threads", "2"},
                           {"--threads", "7"},
                           {"--ring-scan", "--threads", "7"}})
    EXPECT_EQ(play(more), bytes) << more.back();

  const auto summary = Rows(dir.Read("s.csv"));
  // Two ways of updating and two replicates make 4 runs.
  ASSERT_EQ(summary.size(), 4u);
  EXPECT_TRUE(Lines(dir.Read("s.csv")).front().ends_with(",base_seed,surviving"));
  const auto populations = Lines(dir.Read("p.csv"));
  EXPECT_EQ(populations.front(), "run,round,opinion,count");
  std::size_t line = 1;
  for (const auto& row : summary) {
    const int rounds = std::stoi(row[kRounds]);
    std::vector<int> last(kOpinions + 1);
    // Round 0 is included, so a run of R rounds takes (R + 1) x 12 lines.
    for (int round = 0; round <= rounds; ++round) {
      int agents = 0;
      for (int k = 1; k <= kOpinions; ++k, ++line) {
        ASSERT_LT(line, populations.size());
        const std::string prefix = row[kRun] + "," + std::to_string(round) + "," + std::to_string(k) + ",";
        // The row must begin with exactly this run, round and opinion. The check is an ASSERT
        // because the count is cut out behind the prefix on the next line.
        ASSERT_EQ(populations[line].rfind(prefix, 0), 0u) << populations[line] << " for " << prefix;
        const int count = std::stoi(populations[line].substr(prefix.size()));
        if (round == 0) {
          EXPECT_EQ(count, held[static_cast<std::size_t>(k)]) << "opinion " << k;
          // The summary has columns for the first four opinions only, even when a run has twelve.
          if (k <= 4) {
            EXPECT_EQ(std::to_string(count), row[kInit1 + k - 1]) << "opinion " << k;
          }
        }
        agents += count;
        // Each round overwrites the one before, so after the loop this holds the counts of the
        // last round, to be compared with the summary's final ones.
        last[static_cast<std::size_t>(k)] = count;
      }
      // Agents change their opinion but never appear or vanish, so every round adds up to 24 x 18
      // = 432.
      EXPECT_EQ(agents, kWidth * kHeight) << "run " << row[kRun] << ", round " << round;
    }
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(std::to_string(last[static_cast<std::size_t>(k)]), row[kFinal1 + k - 1]);
    // Opinions with a last count of 0 have died out. The count starts at index 1, since the unused
    // index 0 is also 0 and would be taken for one more lost opinion.
    EXPECT_EQ(row.back(), std::to_string(kOpinions - std::count(last.begin() + 1, last.end(), 0)));
  }
  // All lines have been used up, so the table holds no rows beyond those expected.
  EXPECT_EQ(line, populations.size());
  EXPECT_EQ(dir.Read("f.txt").rfind("numbers\n", 0), 0u);
  // The announcing line comes on top of the 18 rows.
  EXPECT_EQ(Lines(dir.Read("f.txt")).size(), static_cast<std::size_t>(kHeight) + 1);
}

// Sweeps of at most four opinions keep their tables' columns; their long
// table holds what --csv does.
TEST(Program, FewOpinionsKeepTheirColumnsAndTheirLongTableIsTheRoundsTable) {
  ScratchDir dir;
  const Outcome run = RunProgram({"--preset", "6:4,4:4:1:1", "--seed", "2", "--runs", "2", "--rounds", "6", "--summary",
                                  dir.Path("s.csv"), "--csv", dir.Path("r.csv"), "--populations", dir.Path("p.csv")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Lines(dir.Read("s.csv")).front().ends_with(",version,base_seed"));
  std::vector<std::string> expected{"run,round,opinion,count"};
  for (const auto& row : Rows(dir.Read("r.csv"))) {
    // The rounds table has four population columns for every run, and those of missing opinions
    // hold 0. A run of four opinions is recognised by agents left in the third or fourth; seed and
    // round limit have to be such that these two never both die out.
    const int opinions = row[kPop1 + 2] == "0" && row[kPop1 + 3] == "0" ? 2 : 4;
    for (int k = 1; k <= opinions; ++k)
      expected.push_back(row[kRun] + "," + row[kRound] + "," + std::to_string(k) + "," + row[kPop1 + k - 1]);
  }
  EXPECT_EQ(Lines(dir.Read("p.csv")), expected);
}

#ifndef _WIN32  // Windows has no full device
// Linux's /dev/full can be opened for writing, but every write to it fails for lack of space. The
// second argument of RunProgram is where standard output goes.
TEST(Program, FailingStandardOutputIsAnErrorAndKeepsTheFiles) {
  ScratchDir dir;
  dir.Write("s.csv", "old");
  const Outcome run = RunProgram({"--seed", "1", "--summary", dir.Path("s.csv")}, "/dev/full");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "vestrel-batch: standard output: cannot write: No space left on device\n");
  // The runs were played before the log could fail, yet the summary still has its old contents and
  // no other file is left behind: output files are put in place only when the whole command
  // succeeds.
  EXPECT_EQ(dir.Files(), (std::map<std::string, std::string>{{"s.csv", "old"}}));
}
#endif

TEST(Program, PicturesAndMoviesWithoutTheDrawingCodeFailBeforeAnyRun) {
  // The opposite build has its own tests for pictures, so only a build without the drawing code
  // can check this message.
  if (VESTREL_PICTURES) {
    GTEST_SKIP() << "this build draws pictures; batch_pictures_tests tests them";
  }
  for (const auto& [flag, what] : {std::pair{"--png", "pictures"}, {"--movie", "movies"}}) {
    ScratchDir dir;
    const Outcome run = RunProgram({"--seed", "1", "--summary", dir.Path("s.csv"), flag, dir.Path("out")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("vestrel-batch: ") + flag +
                           ": this vestrel-batch was built without the drawing code (Qt), so it cannot draw " + what +
                           "\n");
    // The summary is missing as well as the picture folder, which shows that the flag is refused
    // before any output is made.
    EXPECT_EQ(dir.Files().size(), 0u);
  }
}

struct BadInput {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the scratch directory
  // Only part of the message is given, enough to tell which check refused the input; the test
  // itself demands the program's name in front and a single line.
  std::string complaint;          // part of the error line; "@" as above
};
// googletest finds this by the argument's type and prints the case's name in place of the struct's
// bytes.
void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

class BadInputs : public testing::TestWithParam<BadInput> {};

std::string InDir(std::string text, const ScratchDir& dir) {
  // Only the first @ is replaced, so an argument or complaint can name the scratch folder once. A
  // text without one passes unchanged.
  const auto at = text.find('@');
  return at == std::string::npos ? text : text.replace(at, 1, dir.Path(""));
}

TEST_P(BadInputs, ExitWithOneLineAndLeaveEveryFileAsItWas) {
#ifdef _WIN32
  // A Windows command line holds 32,767 characters: longer arguments never
  // reach the program (65,536 shares are refused in process, by the shares' tests).
  std::size_t length = 0;
  // Every argument counts with one more character for the space that separates it.
  for (const std::string& arg : GetParam().args) length += arg.size() + 1;
  if (length > 32767) GTEST_SKIP() << "a command line longer than Windows takes";
#endif
  ScratchDir dir;
  // A folder for the cases that name one where a file is expected, as input or as output.
  std::filesystem::create_directory(dir.Path("sub"));
  dir.Write("summary.csv", "old summary\n");
  dir.Write("final.txt", "old lattice\n");
  // The broken lattices below are cut from this text of 50 lines with 51 characters each, so line
  // L, column C stands at offset (L - 1) x 51 + C - 1.
  const std::string good = LatticeText(1);
  dir.Write("digit.txt", good.substr(0, 6 * 51) + "1113" + good.substr(6 * 51 + 4));
  dir.Write("five.txt", good.substr(0, 49) + "5" + good.substr(50));
  dir.Write("letter.txt", good.substr(0, 51) + "x" + good.substr(52));
  dir.Write("short.txt", good.substr(0, 4 * 51 + 49) + good.substr(4 * 51 + 50));
  dir.Write("long.txt", good.substr(0, 5 * 51) + "1" + good.substr(5 * 51));
  // Without its first line the lattice is 50 wide and 49 tall, and the next file has a line added
  // and is 51 tall. Both are whole lattices, refused only because of the size asked for.
  dir.Write("few.txt", good.substr(51));
  dir.Write("many.txt", good + good.substr(0, 51));
  dir.Write("good.txt", good);
  dir.Write("eleven.txt", "numbers\n1 2 3\n4 5 11\n");
  // Has the first two columns of a summary and no others, so a replay finds run 1 but not its
  // settings.
  dir.Write("rows.csv", "run,seed\n1,5\n");
  dir.Write("newer.csv", "run,seed,orbit\n1,5,x\n2,6\n");
  dir.Write("two.csv", "x,y,persuasiveness,supportiveness\n1,1,0.5,0.5\n2,1,1,1\n");
  dir.Write("strong.csv", "x,y,persuasiveness,supportiveness\n1,1,300,1\n");
  std::filesystem::create_directory(dir.Path("lat"));
  // Has the name that --lattices gives to the start of run 1, so using it as input as well would
  // have the program overwrite its own start lattice.
  dir.Write("lat/run-0001-start.txt", good);
  // A folder takes the name of the file for round 2 of run 1. Creating the whole path also makes
  // the rounds folder around it.
  std::filesystem::create_directories(dir.Path("rounds/run-0001-round-0002.txt"));
  // Taken when all the prepared files exist, so the comparison at the end covers every one of
  // them.
  const auto before = dir.Files();

  // Unless a case names its own, the outputs are two files that already exist with old contents.
  // Every such case thus also checks that a refused command does not touch them.
  std::vector<std::string> args{"--summary", dir.Path("summary.csv"), "--final", dir.Path("final.txt")};
  // An option given twice is an error of its own, which would hide the one that the case is about.
  // Only the first argument is looked at, so a case with its own --summary has to begin with it.
  if (GetParam().args.front() == "--summary") args.clear();  // the case names its own outputs
  for (const auto& arg : GetParam().args) args.push_back(InDir(arg, dir));
  const Outcome run = RunProgram(args);

  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("vestrel-batch: ", 0), 0u) << run.err;
  // Control characters in the arguments must not break the message into more lines, which the case
  // with a line end inside a preset relies on.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_TRUE(run.err.ends_with('\n'));
  EXPECT_NE(run.err.find(InDir(GetParam().complaint, dir)), std::string::npos) << run.err;
  // No file may be changed, added or removed, half-written ones included.
  EXPECT_EQ(dir.Files(), before);
}

// Several complaints hold computed limits. A torus allows (shorter side - 1) / 2 rings: 19 for 40,
// 14 for 30, 1 for 3 and none for 2. A movie frame is 220 pixels wider than the lattice with the
// usual chart, so 65535 - 220 = 65315 agents fit, and 640 wider with --chart all, which leaves
// 64895. Case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputs,
    testing::Values(
        BadInput{"UnknownFlag", {"--frobnicate"}, "--frobnicate"},
        // Found before the first run, not when the round's file is put in place.
        BadInput{"AFolderNamedLikeARoundsLattice",
                 {"--lattices", "@rounds", "--every", "2"},
                 "run-0001-round-0002.txt: is a directory"},
        // The folders it made, nest/a/b, all go again.
        BadInput{"FoldersMadeForAFailedSweep",
                 {"--summary", "@missing/s.csv", "--lattices", "@nest/a/b"},
                 "@missing does not exist"},
        BadInput{"StrayArgument", {"--seed", "1", "stray"}, "stray"},
        BadInput{"MissingValue", {"--rounds"}, "--rounds"},
        // A false value keeps CLI11 from calling the shorthand back; it once crashed the runner.
        BadInput{"ShorthandTurnedOff", {"--preset", "6:4", "--sync=-4"}, "--sync: takes no value"},
        BadInput{"ShorthandGivenZero", {"--narrow=0"}, "--narrow: takes no value"},
        BadInput{"MalformedRounds", {"--rounds", "ten"}, "--rounds: 'ten'"},
        BadInput{"ZeroRounds", {"--rounds", "0"}, "--rounds: '0'"},
        BadInput{"NegativeRounds", {"--rounds=-5"}, "--rounds: '-5'"},
        BadInput{"RoundsBeyondRange", {"--rounds", "2147483648"}, "--rounds: '2147483648'"},
        BadInput{"RepeatedRounds", {"--rounds", "5", "--rounds", "6"}, "--rounds"},
        BadInput{"ZeroRuns", {"--runs", "0"}, "--runs: '0'"},
        // The start, round 0, is no round's end state.
        BadInput{"MeasureFromTheStart", {"--measure-from", "0"}, "--measure-from: '0' is not a whole number from 1"},
        BadInput{"MeasureFromAWord", {"--measure-from", "x"}, "--measure-from: 'x'"},
        BadInput{"MeasureFromBeyondRange", {"--measure-from", "2147483648"}, "--measure-from: '2147483648'"},
        BadInput{"MeasureFromAList", {"--measure-from", "5,10"}, "--measure-from: takes one round, not a list: '5,10'"},
        BadInput{"MeasureFromTwice", {"--measure-from", "5", "--measure-from", "6"}, "--measure-from"},
        BadInput{"NegativeSeed", {"--seed", "-1"}, "--seed: '-1'"},
        BadInput{"SeedOfTwoToThe64", {"--seed", "18446744073709551616"}, "--seed: '18446744073709551616'"},
        BadInput{"HexadecimalSeed", {"--seed", "0x10"}, "--seed: '0x10'"},
        BadInput{"UnknownPreset", {"--preset", "6:3"}, "--preset: '6:3'"},
        BadInput{"UnknownDistance", {"--distance", "five"}, "--distance: 'five'"},
        // Plain decimals beyond what a double holds say so, not that they are no number.
        BadInput{"DistanceNearerZeroThanAnyDouble",
                 {"--distance", "0." + std::string(330, '0') + "1"},
                 "1' is too small an exponent for a double"},
        BadInput{
            "DistanceBeyondTheLargestDouble", {"--distance", std::string(400, '9')}, "9' is too large an exponent"},
        BadInput{"DistanceBeyondTheLargestDoubleWithAFraction",
                 {"--distance", std::string(320, '1') + ".5"},
                 ".5' is too large an exponent"},
        BadInput{"DistanceInScientificFormBeyondTheLargestDouble",
                 {"--distance", "1e400"},
                 "--distance: '1e400' is too large an exponent"},
        BadInput{"DistanceInScientificFormNearerZeroThanAnyDouble",
                 {"--distance", "2.5E-400"},
                 "--distance: '2.5E-400' is too small an exponent"},
        BadInput{"ShareOfNothing", {"--shares", "1:0"}, "--shares: '1:0' has a share of 0"},
        BadInput{"MoreSharesThanOpinions", {"--shares", EqualShares(65536)}, "names 65536 shares, not 2 to 65535"},
        BadInput{"DistinctStartAndShares", {"--start", "distinct", "--shares", "7:3"}, "--shares excludes --start"},
        BadInput{"DistinctStartAndInit",
                 {"--start", "distinct", "--init", "@good.txt", "--rings", "4"},
                 "--init @good.txt and --start distinct both give the start lattice"},
        BadInput{"DistinctStartOfTooManyAgents",
                 {"--start", "distinct", "--size", "256"},
                 "a distinct start gives each of the 256 x 256 agents an opinion of its own, which needs 2 to 65535 "
                 "agents"},
        BadInput{"RatchetNeitherOnNorOff", {"--ratchet", "maybe"}, "--ratchet"},
        BadInput{"NumberAboveTheShares",
                 {"--shares", "1:1:1:1:1:1:1:1:1:1", "--init", "@eleven.txt"},
                 "@eleven.txt:3:5: number 11 is not an opinion of the preset (1 to 10)"},
        BadInput{"PopulationsWithTheLog",
                 {"--summary", "@s.csv", "--populations", "-"},
                 "--populations -: standard output already carries the run's log"},
        BadInput{"PopulationsNamesTheInput",
                 {"--populations", "@good.txt", "--init", "@good.txt"},
                 "@good.txt: names the --init lattice, which it would overwrite"},
        BadInput{"NoiseAboveOne", {"--noise", "1.5"}, "--noise: '1.5' is not a probability from 0 to 1"},
        BadInput{"NegativeNoise", {"--noise", "-0.1"}, "--noise: '-0.1' is not a probability from 0 to 1"},
        BadInput{"NoiseNotANumber", {"--noise", "nan"}, "--noise: 'nan' is not a probability from 0 to 1"},
        BadInput{"NoiseRepeated", {"--noise", "0.1,1e-1"}, "--noise: '1e-1' repeats an earlier item"},
        BadInput{"NegativeTemperature", {"--temperature", "-1"}, "--temperature: '-1' is not a temperature"},
        BadInput{"TemperatureBeyondDoubles", {"--temperature", "1e400"}, "--temperature: '1e400' is too large"},
        BadInput{"UnknownLaw", {"--law", "cubic"}, "--law: 'cubic' is not one of power|one-plus"},
        BadInput{"OnePlusNearestNeighbours", {"--law", "one-plus", "--distance", "nb"}, "the one-plus law needs"},
        BadInput{"FieldWithoutItsOpinion", {"--field", "0.5"}, "--field: '0.5' is not k:h"},
        BadInput{"NegativeField", {"--field", "1:-2"}, "--field: '1:-2' is not k:h"},
        BadInput{"FieldOnAMissingOpinion", {"--field", "3:1"}, "the field acts on opinion 3"},
        BadInput{"MissingStrengthFile", {"--strengths", "@none.csv"}, "@none.csv: cannot read"},
        BadInput{
            "StrengthFileOfAnotherLattice", {"--strengths", "@two.csv"}, "@two.csv: strengths for a 2 x 1 lattice"},
        BadInput{"StrengthBeyondTheLimit", {"--strengths", "@strong.csv"}, "@strong.csv:2:5: '300' is not a strength"},
        BadInput{"ObservablesWithoutRoundsTable", {"--observables"}, "--observables requires --csv"},
        BadInput{"MissingInit", {"--init", "@missing.txt"}, "@missing.txt: cannot read"},
        BadInput{"InitIsADirectory", {"--init", "@sub"}, "@sub: cannot read"},
        BadInput{"DigitOutOfRange", {"--init", "@digit.txt"}, "@digit.txt:7:4: digit 3"},
        BadInput{"DigitAboveFourOpinions", {"--preset", "4:4:1:1", "--init", "@five.txt"}, "@five.txt:1:50: digit 5"},
        BadInput{"NonDigit", {"--init", "@letter.txt"}, "@letter.txt:2:1: 'x'"},
        BadInput{"ShortLine", {"--init", "@short.txt"}, "@short.txt:5:50:"},
        BadInput{"LongLine", {"--init", "@long.txt"}, "@long.txt:6:51:"},
        BadInput{"InitSmallerThanSize",
                 {"--init", "@few.txt", "--size", "50"},
                 "--init @few.txt holds a 50 x 49 lattice, but --size asks for 50 x 50"},
        BadInput{"InitLargerThanSize",
                 {"--init", "@many.txt", "--size", "50,50x51"},
                 "--init @many.txt holds a 50 x 51 lattice, but --size asks for 50 x 50"},
        BadInput{"InitTallerThanSize",
                 {"--init", "@many.txt", "--size", "50"},
                 "@many.txt:51:1: more than 50 lines, but --size asks for 50 x 50"},
        BadInput{"InitWiderThanSize",
                 {"--init", "@good.txt", "--size", "49x50"},
                 "@good.txt:1:50: line has 50 digits, but --size asks for 49 x 50"},
        BadInput{
            "InitShorterThanSizeNamesTheMissingLine", {"--init", "@few.txt", "--size", "50"}, "@few.txt:50:1: --init "},
        BadInput{"InitNarrowerThanSizeNamesTheColumn",
                 {"--init", "@good.txt", "--size", "51x50"},
                 "@good.txt:1:51: --init "},
        BadInput{"InitAgainstOneOfTheSizesNamesTheLine",
                 {"--init", "@good.txt", "--size", "50,50x48"},
                 "@good.txt:49:1: --init "},
        BadInput{"TorusForOneRing", {"--size", "3"}, "a 3 x 3 torus allows at most 1 ring, not 24"},
        BadInput{"SideBeyondAnyLattice",
                 {"--size", "16777217x1"},
                 "--size: '16777217' is not a whole number from 1 to 16777216"},
        BadInput{"JobsBeyondAnyCount", {"--jobs", "99999999999"}, "--jobs: at most 256 runs at once, not 99999999999"},
        BadInput{"JobsNotACount", {"--jobs", "x"}, "--jobs: 'x' is not a whole number from 1 to 256"},
        BadInput{"ZeroThreads", {"--threads", "0"}, "--threads: '0' is not a whole number from 1 to 256"},
        BadInput{"ThreadsNotACount", {"--threads", "x"}, "--threads: 'x' is not a whole number from 1 to 256"},
        BadInput{"TooManyThreads", {"--threads", "257"}, "--threads: at most 256 threads a run, not 257"},
        BadInput{"ThreadsBeyondAnyCount",
                 {"--threads", "99999999999"},
                 "--threads: at most 256 threads a run, not 99999999999"},
        BadInput{"MovieFrameTallerThanGif",
                 {"--movie", "@m", "--size", "1x65536", "--edge", "--rings", "1"},
                 "--movie: a frame of the 1 x 65536 lattice would be 221 x 65536 pixels, more than a GIF holds on a "
                 "side (65535); lattices at most 65315 agents wide and 65535 tall fit"},
        BadInput{"MovieFrameWiderThanGif",
                 {"--movie", "@m", "--chart", "all", "--size", "64896x1", "--edge", "--rings", "1"},
                 "--movie: a frame of the 64896 x 1 lattice would be 65536 x 400 pixels, more than a GIF holds on a "
                 "side (65535); lattices at most 64895 agents wide and 65535 tall fit"},
        BadInput{"MapWiderThanPng",
                 {"--png", "@p", "--size", "1000001x1", "--edge", "--rings", "1"},
                 "--png: the map of the 1000001 x 1 lattice would be 1000001 x 1 pixels, more than a PNG holds on a "
                 "side (1000000); lattices at most 1000000 agents wide and 1000000 tall fit"},
        BadInput{"TorusTooSmallForTheRings", {"--size", "40"}, "a 40 x 40 torus allows at most 19 rings, not 24"},
        BadInput{"TorusTooNarrowForAnyRing",
                 {"--size", "2x9", "--distance", "nb"},
                 "a 2 x 9 torus allows no ring of distinct agents (use a bounded lattice)"},
        BadInput{"GridPointTooSmall",
                 {"--size", "100,30", "--rings", "6,16"},
                 "a grid point: a 30 x 30 torus allows at most 14 rings, not 16"},
        BadInput{"NoSize", {"--size", "0"}, "--size: '0' is not a whole number from 1"},
        BadInput{"SizeOfThreeSides", {"--size", "3x4x5"}, "--size: '4x5' is not a whole number"},
        BadInput{"TooManyAgents",
                 {"--size", "5000", "--edge"},
                 "the lattice 5000 x 5000 is outside 1 x 1 to 16777216 agents"},
        BadInput{"NoRings", {"--rings", "0"}, "--rings: '0' is not a whole number from 1"},
        BadInput{"RingsAndScope", {"--rings", "9", "--scope", "wide"}, "--scope excludes --rings"},
        BadInput{"RingsAndNarrow", {"--narrow", "--rings", "9"}, "--rings excludes --narrow"},
        BadInput{"RingsNeitherNumberNorAll",
                 {"--rings", "al"},
                 "--rings: 'al' is not a whole number from 1 to 2147483647, nor all"},
        BadInput{"RingsAllWithANumber", {"--rings", "all12"}, "--rings: 'all12' is not a whole number"},
        BadInput{"RingsAllTwice",
                 {"--rings", "all,6,all"},
                 "--rings: 'all' repeats an earlier item of the list 'all,6,all'"},
        BadInput{"RingsAllAndScope", {"--rings", "all", "--scope", "narrow"}, "--scope excludes --rings"},
        // The nearest neighbours stay four, which a 2-wide torus does not hold apart.
        BadInput{"EveryAgentAsNearestNeighboursOfANarrowTorus",
                 {"--rings", "all", "--distance", "nb", "--size", "2x9"},
                 "a 2 x 9 torus allows no ring of distinct agents"},
        BadInput{"UnknownMetric", {"--metric", "x"}, "--metric: 'x' is not one of manhattan|euclidean"},
        BadInput{"EuclideanTorusTooSmall",
                 {"--metric", "euclidean", "--size", "5", "--rings", "3"},
                 "a 5 x 5 torus allows at most 2 rings, not 3"},
        BadInput{"OutputNamesTheInput",
                 {"--summary", "@good.txt", "--init", "@good.txt"},
                 "@good.txt: names the --init lattice, which it would overwrite"},
        BadInput{"OutputNamesAPicture",
                 {"--summary", "@pics/run-0001-map.png", "--png", "@pics"},
                 "names a file that --png"},
        BadInput{"EmptyInitPath", {"--init", ""}, "--init: empty path"},
        BadInput{"EmptyOutputPath", {"--summary", ""}, "--summary: empty path"},
        BadInput{
            "RepeatedListItem", {"--distance", "4,2,4"}, "--distance: '4' repeats an earlier item of the list '4,2,4'"},
        BadInput{"RepeatedUnderAnotherName", {"--edge", "on,bounded"}, "--edge: 'bounded' repeats an earlier item"},
        BadInput{"TooManyJobs", {"--jobs", "2000"}, "--jobs: at most 256 runs at once, not 2000"},
        BadInput{"ControlCharactersShownByCode",
                 {"--preset", "6:4\nvestrel-batch: forged"},
                 "'6:4\\x0Avestrel-batch: forged' is not one of"},
        BadInput{"StandardOutputCarriesTheLog",
                 {"--summary", "-"},
                 "--summary -: standard output already carries the run's log"},
        BadInput{"OutputEndsInASeparator",
                 {"--summary", "@nothere/"},
                 "ends in a separator, so it names a folder, not a file"},
        BadInput{"OutputDirectoryMissing", {"--summary", "@nowhere/s.csv"}, "@nowhere/s.csv: the folder "},
        BadInput{"OutputIsADirectory", {"--summary", "@sub", "--csv", "@new.csv"}, "@sub: is a directory"},
        BadInput{"EmptyListItem", {"--distance", "2,,4"}, "--distance: empty item in the list '2,,4'"},
        BadInput{"TrailingComma", {"--preset", "6:4,"}, "--preset: empty item in the list '6:4,'"},
        BadInput{"LeadingComma", {"--rounds", ",50"}, "--rounds: empty item in the list ',50'"},
        BadInput{"UnknownListItem", {"--update", "async,random"}, "--update: 'random' is not one of async|sync"},
        BadInput{"BadRoundsInList", {"--rounds", "50,0"}, "--rounds: '0'"},
        BadInput{"EdgeNeitherOnNorOff", {"--edge", "yes"}, "--edge: 'yes' is not one of on|off"},
        BadInput{"ShorthandAndValueForm", {"--sync", "--update", "async"}, "--update excludes --sync"},
        BadInput{"ZeroJobs", {"--jobs", "0"}, "--jobs: '0'"},
        BadInput{"ShardZero", {"--seed", "1", "--shard", "0/3"}, "--shard: '0/3' is not K/N"},
        BadInput{"ShardPastCount", {"--seed", "1", "--shard", "4/3"}, "--shard: '4/3' is not K/N"},
        BadInput{"ShardOfNone", {"--seed", "1", "--shard", "1/0"}, "--shard: '1/0' is not K/N"},
        BadInput{"ShardNotNumbers", {"--seed", "1", "--shard", "a/b"}, "--shard: 'a/b' is not K/N"},
        BadInput{"ShardWithoutSeed", {"--shard", "1/3"}, "--shard needs --seed"},
        BadInput{"ShardByNeither", {"--seed", "1", "--shard-by", "cost"}, "--shard-by: 'cost' is neither"},
        BadInput{"MergeWithoutSeed", {"--merge", "@summary.csv", "@two.csv"}, "--merge needs the sweep's --seed"},
        BadInput{"MergeWithAnOutput",
                 {"--seed", "1", "--merge", "@merged.csv", "@summary.csv"},
                 "--merge: plays no runs, so --final would not be written"},
        BadInput{"FinalOfAnEmptyShard",
                 {"--seed", "1", "--runs", "2", "--shard", "1/3"},
                 "--final: shard 1/3 holds no runs"},
        BadInput{"TooManyRuns", {"--runs", "1073741824", "--edge", "on,off"}, "more than 2147483647 runs"},
        BadInput{"TwoOutputsOneFile", {"--summary", "@summary.csv", "--csv", "@./summary.csv"}, "two outputs"},
        BadInput{"OutputNamesAMovie", {"--summary", "@m/run-0001.gif", "--movie", "@m"}, "names a file that --movie"},
        BadInput{"InitNamesALatticeOutput",
                 {"--init", "@lat/run-0001-start.txt", "--lattices", "@lat"},
                 "@lat/run-0001-start.txt: names a file that --lattices"},
        BadInput{"EveryWithoutLattices", {"--every", "5"}, "--every requires --lattices"},
        BadInput{"EveryZero", {"--lattices", "@lat", "--every", "0"}, "--every: '0' is not a whole number from 1"},
        BadInput{"MovieDelayOffTheGifTick",
                 {"--movie", "@m", "--movie-delay", "15"},
                 "--movie-delay: 15 is not a multiple of 10 ms"},
        BadInput{"MovieHoldBeyondGif",
                 {"--movie", "@m", "--movie-hold", "655360"},
                 "--movie-hold: 655360 is not a multiple of 10 ms from 10 to 655350"},
        BadInput{"MovieEveryWithoutMovie", {"--movie-every", "100"}, "--movie-every requires --movie"},
        BadInput{"EmptyMoviePath", {"--movie", ""}, "--movie: empty path"},
        BadInput{"CellOfNone", {"--png", "@p", "--cell", "0"}, "--cell: '0' is not a whole number from 1 to 4096"},
        BadInput{"CellBeyondAnyMap",
                 {"--movie", "@m", "--cell", "4097"},
                 "--cell: '4097' is not a whole number from 1 to 4096"},
        BadInput{"CellTooLargeForALattice",
                 {"--png", "@p", "--size", "50,1000", "--cell", "5"},
                 "--cell: 5 pixels an agent make the map of the 1000 x 1000 lattice 5000 x 5000 pixels, more than "
                 "4096 on a side"},
        BadInput{"CellWithoutPictures", {"--cell", "3"}, "--cell requires --png or --movie"},
        BadInput{"ChartOfAnotherKind", {"--png", "@p", "--chart", "bars"}, "--chart: 'bars' is not one of window|all"},
        BadInput{"ChartWithoutPictures", {"--chart", "all"}, "--chart requires --png or --movie"},
        BadInput{"ReplayWithoutARun", {"--replay", "@rows.csv"}, "is not FILE:RUN"},
        BadInput{"ReplayOfARunThatIsNoNumber", {"--replay", "@rows.csv:x"}, "is not FILE:RUN"},
        BadInput{"ReplayOfAMissingRun", {"--replay", "@rows.csv:2"}, "@rows.csv: holds no run 2"},
        BadInput{"ReplayOfAFileThatIsNoSummary", {"--replay", "@summary.csv:1"}, "@summary.csv:1:1: not a summary"},
        BadInput{"ReplayOfARowMissingColumns", {"--replay", "@rows.csv:1"}, "it has no column 'preset'"},
        BadInput{"ReplayOfANewerSummary", {"--replay", "@newer.csv:1"}, "column 'orbit' is not one a summary"},
        BadInput{"ReplayOfARowOfTooFewFields", {"--replay", "@newer.csv:2"}, "@newer.csv:3: 2 fields"},
        BadInput{"ReplayWithSettings", {"--replay", "@rows.csv:1", "--noise", "0.1"}, "not --noise"},
        BadInput{"ReplayWithASeed", {"--replay", "@rows.csv:1", "--seed", "3"}, "--replay takes one run, not --seed"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vestrel
