/*
 * Checks how the command line of vestrel-batch becomes a BatchOptions and the sweep plan inside
 * it. Tests hand their flags to one of the two Parse helpers, which build an argv and call
 * ParseOptions; the one-argument helper is for command lines that must yield options, the other
 * for those that print or throw. Grids are compared as text through PointsOf, which spells out
 * each point in grid order. The later tests go on to ask the plan itself how it splits runs into
 * shards and shares threads between them.
 */
#include "batch/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <sstream>
#include <string>

#include "experiment/platform.h"
#include "experiment/reports.h"
#include "experiment/settings_table.h"
#include "model/input_error.h"
#include "model/presets.h"
#include "model/round_threads.h"

namespace vestrel {
namespace {

// The program name is inserted before any pointer is taken, because the insertion moves the
// strings and would leave earlier c_str() pointers dangling. `args` is this function's own copy
// and stays unchanged until ParseOptions returns.
std::optional<BatchOptions> Parse(std::vector<std::string> args, std::ostream& out) {
  args.insert(args.begin(), "vestrel-batch");
  std::vector<const char*> argv;
  for (const auto& arg : args) argv.push_back(arg.c_str());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), out);
}

// A command line that yields no options fails the test here, and the defaults are returned so that
// the caller can carry on. A fatal ASSERT cannot be used, since it returns without a value and
// this function has one to return.
BatchOptions Parse(std::vector<std::string> args) {
  std::ostringstream out;
  auto options = Parse(std::move(args), out);
  EXPECT_TRUE(options.has_value());
  return options.value_or(BatchOptions{});
}

TEST(Options, DefaultsAreTheModelsDefaults) {
  const BatchOptions options = Parse({});
  // Fatal, because At(0) below relies on there being a point.
  ASSERT_EQ(options.plan.grid.Size(), 1);
  EXPECT_EQ(options.plan.grid.At(0), ModelParams{});
  EXPECT_EQ(options.plan.runs, 1);
  EXPECT_FALSE(options.plan.seed.has_value());
}

// The bare --edge is followed directly by another flag, which must not be taken as its value. The
// seed is 2^64 - 1, the largest that 64 unsigned bits hold, so parsing it through a signed or a
// floating type would show up.
TEST(Options, EveryFlagSetsItsSetting) {
  const BatchOptions options = Parse({"--preset",
                                      "6:2:2",
                                      "--rounds",
                                      "010",
                                      "--distance",
                                      "nb",
                                      "--edge",
                                      "--narrow",
                                      "--remove-self",
                                      "--fraction",
                                      "--sync",
                                      "--seed",
                                      "18446744073709551615",
                                      "--runs",
                                      "3",
                                      "--init",
                                      "a",
                                      "--final",
                                      "b",
                                      "--summary",
                                      "c",
                                      "--csv",
                                      "d"});
  ASSERT_EQ(options.plan.grid.Size(), 1);
  const ModelParams& s = options.plan.grid.At(0);
  EXPECT_EQ(PresetOf(s), &kPresets[1]);
  EXPECT_EQ(s.roundLimit, 10);  // decimal, not octal
  EXPECT_TRUE(s.distance.IsNearest());
  EXPECT_TRUE(s.bounded);
  // --narrow has no field of its own to check: it shows as a ring count of 12, where the default
  // is 24.
  EXPECT_EQ(s.rings, 12);
  EXPECT_FALSE(s.selfActs);
  EXPECT_FALSE(s.accumulative);
  EXPECT_EQ(s.order, UpdateOrder::Synchronous);
  EXPECT_EQ(options.plan.seed, 18446744073709551615u);
  EXPECT_EQ(options.plan.runs, 3);
  EXPECT_EQ(options.initFile, "a");
  EXPECT_EQ(options.finalFile, "b");
  EXPECT_EQ(options.summaryFile, "c");
  EXPECT_EQ(options.csvFile, "d");
}

// The strings must stand in the order of kPresets, since index i picks both the flag value and the
// entry expected. PresetOf returns a pointer into that table, so comparing addresses tells which
// entry was matched.
TEST(Options, EveryPresetAndDistanceHasItsFlagValue) {
  const std::vector<std::string> presets{"6:4", "6:2:2", "4:3:3", "5:2.5:2.5", "4.5:4.5:1", "4:4:1:1"};
  for (std::size_t i = 0; i < presets.size(); ++i)
    EXPECT_EQ(PresetOf(Parse({"--preset", presets[i]}).plan.grid.At(0)), &kPresets[i]) << presets[i];
  const std::pair<std::string, DistanceLaw> distances[] = {
      {"nb", DistanceLaw::Nearest()}, {"0", DistanceLaw::Power(0)}, {"1", DistanceLaw::Power(1)},
      {"2", DistanceLaw::Power(2)},   {"3", DistanceLaw::Power(3)}, {"4", DistanceLaw::Power(4)}};
  for (const auto& [name, law] : distances) {
    // Comparing whole ModelParams also shows that --distance leaves the other settings at their
    // defaults.
    ModelParams expected;
    expected.distance = law;
    EXPECT_EQ(Parse({"--distance=" + name}).plan.grid.At(0), expected) << name;
  }
}

// What a grid point is, in the summary's words.
std::string Point(const ModelParams& s) {
  std::string text;
  // A column with empty text still gets its separator, so it shows as two spaces in a row: 6 rings
  // have no scope word and give "torus  included". The expected strings below depend on this.
  for (const SettingColumn* column : SettingsColumns()) text.append(text.empty() ? "" : " ").append(column->text(s));
  return text;
}

// The order of the result is the order of the grid's indices, so comparing the vectors checks the
// nesting as well as the values.
std::vector<std::string> PointsOf(std::vector<std::string> args) {
  const Grid grid = Parse(std::move(args)).plan.grid;
  std::vector<std::string> points;
  for (std::int64_t i = 0; i < grid.Size(); ++i) points.push_back(Point(grid.At(i)));
  return points;
}

// The rightmost list varies fastest, as in nested loops: with two presets, two distances and two
// round limits, index 1 differs from index 0 in the round limit alone, and the preset changes only
// at index 4.
TEST(Options, ListsGiveEveryCombinationNestedInTheSummarysOrder) {
  // Given in another order on the command line; nested preset, distance, ..., rounds.
  EXPECT_EQ(PointsOf({"--rounds", "50,500", "--distance", "2,4", "--preset", "6:4,4:3:3"}),
            (std::vector<std::string>{"6:4 2 torus wide included accumulative async 50 50 50 24",
                                      "6:4 2 torus wide included accumulative async 500 50 50 24",
                                      "6:4 4 torus wide included accumulative async 50 50 50 24",
                                      "6:4 4 torus wide included accumulative async 500 50 50 24",
                                      "4:3:3 2 torus wide included accumulative async 50 50 50 24",
                                      "4:3:3 2 torus wide included accumulative async 500 50 50 24",
                                      "4:3:3 4 torus wide included accumulative async 50 50 50 24",
                                      "4:3:3 4 torus wide included accumulative async 500 50 50 24"}));
  const BatchOptions options = Parse({"--preset", "6:4,4:3:3", "--distance", "2,4", "--runs", "50"});
  // Two presets times two distances make 4 points, each played 50 times.
  EXPECT_EQ(options.plan.TotalRuns(), 200);
  // Sizes are the outermost list, rings where the scope stands.
  EXPECT_EQ(PointsOf({"--rings", "6,12", "--size", "50,100"}),
            (std::vector<std::string>{"6:4 4 torus  included accumulative async 500 50 50 6",
                                      "6:4 4 torus narrow included accumulative async 500 50 50 12",
                                      "6:4 4 torus  included accumulative async 500 100 100 6",
                                      "6:4 4 torus narrow included accumulative async 500 100 100 12"}));
}

// One command line and the points it must give, in grid order.
struct FormCase {
  std::vector<std::string> args;
  std::vector<std::string> points;
};

// Values keep the order in which they were typed: "off,on" gives torus first, "narrow,wide" gives
// narrow first. --edge is special in working both bare and with a value, either after "=" or as
// the next argument. For --size, 37x61 is width by height, while a lone 120 stands for a square of
// 120 x 120.
TEST(Options, ValueFormsTakeListsAndShorthandsAreOneValue) {
  const std::string d = "6:4 4 ";  // preset and distance of the defaults
  // This tail begins with the space after the scope word, so for 9 rings, which have no such word,
  // "torus " + s yields the double space that Point writes.
  const std::string s = " included accumulative async 500 ";
  for (const FormCase& c : std::vector<FormCase>{
           {{"--edge"}, {d + "bounded wide included accumulative async 500 50 50 24"}},
           {{"--edge", "off,on"},
            {d + "torus wide included accumulative async 500 50 50 24",
             d + "bounded wide included accumulative async 500 50 50 24"}},
           {{"--edge=on"}, {d + "bounded wide included accumulative async 500 50 50 24"}},
           {{"--narrow"}, {d + "torus narrow included accumulative async 500 50 50 12"}},
           {{"--scope", "narrow,wide"},
            {d + "torus narrow included accumulative async 500 50 50 12",
             d + "torus wide included accumulative async 500 50 50 24"}},
           {{"--remove-self"}, {d + "torus wide removed accumulative async 500 50 50 24"}},
           {{"--self", "on,off"},
            {d + "torus wide included accumulative async 500 50 50 24",
             d + "torus wide removed accumulative async 500 50 50 24"}},
           {{"--fraction"}, {d + "torus wide included fraction async 500 50 50 24"}},
           {{"--model", "fraction,accumulative"},
            {d + "torus wide included fraction async 500 50 50 24",
             d + "torus wide included accumulative async 500 50 50 24"}},
           {{"--sync"}, {d + "torus wide included accumulative sync 500 50 50 24"}},
           {{"--edge", "bounded,torus"}, {d + "bounded wide" + s + "50 50 24", d + "torus wide" + s + "50 50 24"}},
           {{"--self", "removed,included"},
            {d + "torus wide removed accumulative async 500 50 50 24", d + "torus wide" + s + "50 50 24"}},
           {{"--rings", "9,12"}, {d + "torus " + s + "50 50 9", d + "torus narrow" + s + "50 50 12"}},
           {{"--size", "37x61,120"}, {d + "torus wide" + s + "37 61 24", d + "torus wide" + s + "120 120 24"}},
           {{"--update", "async,sync"},
            {d + "torus wide included accumulative async 500 50 50 24",
             d + "torus wide included accumulative sync 500 50 50 24"}},
       })
    EXPECT_EQ(PointsOf(c.args), c.points) << c.args.front();
}

// --edge has no pair here because its shorthand and its value form are the same flag.
TEST(Options, AShorthandAndItsValueFormTogetherAreAnError) {
  for (const auto& [shorthand, valueForm] : std::vector<std::pair<std::string, std::string>>{
           {"--narrow", "--scope"}, {"--remove-self", "--self"}, {"--fraction", "--model"}, {"--sync", "--update"}}) {
    std::ostringstream out;
    EXPECT_THROW(Parse({shorthand, valueForm, "wide"}, out), InputError) << shorthand;
  }
}

// Zero is what jobs and threads hold when their flags are not given; for threads, RoundThreads
// then works out a number itself. The shard index stays as typed, counted from 1, so 2/5 is index
// 2 and not 1.
TEST(Options, JobsThreadsShardAndQuiet) {
  const BatchOptions defaults = Parse({});
  EXPECT_EQ(defaults.plan.jobs, 0);
  EXPECT_EQ(defaults.plan.threads, 0);
  EXPECT_EQ(defaults.plan.shard.count, 1);
  EXPECT_FALSE(defaults.quiet);
  const BatchOptions options =
      Parse({"--jobs", "3", "--threads", "5", "--shard", "2/5", "--seed", "1", "--quiet", "--png", "p"});
  EXPECT_EQ(options.plan.jobs, 3);
  EXPECT_EQ(options.plan.threads, 5);
  EXPECT_EQ(options.plan.shard.index, 2);
  EXPECT_EQ(options.plan.shard.count, 5);
  EXPECT_TRUE(options.quiet);
  EXPECT_EQ(options.pngDir, "p");
}

// The two flags fill different fields of the same shard, so whichever comes second must leave the
// other's field alone. Both orders are tried for that reason, and without --shard-by the shard is
// contiguous.
TEST(Options, ShardByAndSlurmKeepEachOthersPart) {
  const BatchOptions dealt = Parse({"--seed", "1", "--shard-by", "round-robin", "--shard", "2/5"});
  EXPECT_TRUE(dealt.plan.shard.dealt);
  EXPECT_EQ(dealt.plan.shard.index, 2);
  EXPECT_TRUE(Parse({"--seed", "1", "--shard", "2/5", "--shard-by", "round-robin"}).plan.shard.dealt);
  EXPECT_FALSE(Parse({"--seed", "1", "--shard", "2/5"}).plan.shard.dealt);
}

// The agent-rounds (agents x round limit) of each of `count` shards of the
// sweep `args`: the work its runs ask for at most.
std::vector<double> AgentRoundsOfShards(const std::vector<std::string>& args, int count, const char* form) {
  std::vector<double> shares;
  for (int k = 1; k <= count; ++k) {
    // Each shard starts from a fresh copy of `args`; appending to one shared list would pile up
    // --shard flags.
    std::vector<std::string> shardArgs = args;
    shardArgs.insert(shardArgs.end(), {"--shard", std::to_string(k) + "/" + std::to_string(count), "--shard-by", form});
    const SweepPlan plan = Parse(shardArgs).plan;
    const RunRange runs = plan.Range();
    double agentRounds = 0;
    // Range() holds the runs of this shard only, and At(i) turns a position within it into the
    // run's number in the whole sweep, which is what PointOf expects.
    for (int i = 0; i < runs.Count(); ++i) {
      const ModelParams point = plan.PointOf(runs.At(i));
      // The conversion comes first so that the whole product is computed in double. The study
      // below adds up to about 1.8e10 agent-rounds, beyond a 32-bit int.
      agentRounds += double(point.width) * point.height * point.roundLimit;
    }
    shares.push_back(agentRounds);
  }
  return shares;
}

// Gives 1 when all shares are equal and grows with the largest one, which is the shard that
// finishes last if work takes time in proportion. `values` must not be empty, as the maximum is
// dereferenced.
double MostOverMean(const std::vector<double>& values) {
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
  return *std::max_element(values.begin(), values.end()) / mean;
}

// A study whose lattice size is the grid's outer loop: contiguous shards
// are far apart in work, round-robin ones hold about equal shares.
TEST(Options, RoundRobinShardsOfASizeOuterGridHoldEqualWork) {
  // This makes 3 x 7 x 5 x 2 = 210 points and 4200 runs, 1400 for each size. Cut into 3 contiguous
  // shards, the last holds just the 200 x 200 lattices: 40000 agents a run against a mean of
  // 17500, a ratio of about 2.29.
  const std::vector<std::string> study{
      "--seed",     "1",          "--runs",   "20",
      "--size",     "50,100,200", "--shares", "0.5:0.5,0.55:0.45,0.6:0.4,0.65:0.35,0.7:0.3,0.75:0.25,0.8:0.2",
      "--distance", "1,2,3,4,6",  "--rounds", "100,400"};
  for (const int count : {3, 10, 16}) {
    EXPECT_LT(MostOverMean(AgentRoundsOfShards(study, count, "round-robin")), 1.25) << count << " shards";
    EXPECT_GT(MostOverMean(AgentRoundsOfShards(study, count, "contiguous")), 1.5) << count << " shards";
  }
}

// By default a synchronous round of a large lattice takes the hardware
// threads its run is left: all of them when it plays alone, a share when
// --jobs plays several at once, never more between them; a small lattice
// keeps to one. --threads is taken as given.
TEST(Options, RoundThreadsShareTheHardwareBetweenTheRunsPlayedAtOnce) {
  const int cores = platform::UsableCores();
  for (const int jobs : {1, 2, 3, 64})
    for (const int runs : {1, 2, 10}) {
      const SweepPlan plan =
          Parse({"--size", "1000,50", "--jobs", std::to_string(jobs), "--runs", std::to_string(runs)}).plan;
      // There cannot be more runs at once than the sweep has: 64 jobs with 1 run per point still
      // play only 2.
      const int atOnce = std::min(jobs, 2 * runs);  // two grid points
      // Runs are numbered from 1 and a point's runs are consecutive, so run 1 has the 1000 x 1000
      // lattice and run `runs` + 1 is the first with 50 x 50.
      const int large = plan.RoundThreads(plan.PointOf(1), plan.Range());
      EXPECT_GE(large, 1);
      // Each run needs at least one thread, so with more runs than cores the total may reach the
      // number of runs. On 4 cores, 3 runs at once may have 1 thread each, since 2 each would make
      // 6; 20 runs at once may make 20.
      EXPECT_LE(large * atOnce, std::max(cores, atOnce)) << jobs << " jobs, " << runs << " runs";
      if (atOnce == 1) {
        EXPECT_EQ(large, cores) << "a run played alone takes every core it may use";
      }
      EXPECT_EQ(plan.RoundThreads(plan.PointOf(runs + 1), plan.Range()), 1) << "50 x 50";
    }
  // With the default of one run per point, runs 1 and 2 are the large and the small lattice; even
  // the small one gets the 3 threads asked for.
  const SweepPlan given = Parse({"--size", "1000,50", "--jobs", "4", "--threads", "3"}).plan;
  for (const int run : {1, 2}) EXPECT_EQ(given.RoundThreads(given.PointOf(run), given.Range()), 3);
}

// Help leaves no options to run with, so the call goes to the Parse that returns the optional. The
// search wants "e.g. " directly before the flag, so a flag that is merely mentioned does not pass.
TEST(Options, HelpExplainsEveryFlagWithAnExample) {
  std::ostringstream out;
  EXPECT_FALSE(Parse({"--help"}, out).has_value());
  for (const char* flag :
       {"--size",    "--rings", "--paired", "--preset", "--rounds",      "--distance", "--edge", "--scope",
        "--self",    "--model", "--update", "--narrow", "--remove-self", "--fraction", "--sync", "--seed",
        "--runs",    "--jobs",  "--shard",  "--quiet",  "--ring-scan",   "--threads",  "--init", "--final",
        "--summary", "--csv",   "--png",    "--cell",   "--chart"})
    EXPECT_NE(out.str().find(std::string("e.g. ") + flag), std::string::npos) << flag;
}

TEST(Options, VersionNamesTheProgram) {
  std::ostringstream out;
  EXPECT_FALSE(Parse({"--version"}, out).has_value());
  // Searching backwards from position 0 can match only at the very start, so the result is 0 or
  // npos. The space in the pattern makes sure the name ends there.
  EXPECT_EQ(out.str().rfind("vestrel-batch ", 0), 0u) << out.str();
}

}  // namespace
}  // namespace vestrel
