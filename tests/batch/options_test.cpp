#include "batch/options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "batch/batch_error.h"

namespace vestrel {
namespace {

std::optional<BatchOptions> Parse(std::vector<std::string> args, std::ostream& out) {
  args.insert(args.begin(), "vestrel-batch");
  std::vector<const char*> argv;
  for (const auto& arg : args) argv.push_back(arg.c_str());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), out);
}

BatchOptions Parse(std::vector<std::string> args) {
  std::ostringstream out;
  auto options = Parse(std::move(args), out);
  EXPECT_TRUE(options.has_value());
  return options.value_or(BatchOptions{});
}

TEST(Options, DefaultsAreTheWindowsDefaultsWithFiveHundredRounds) {
  const BatchOptions options = Parse({});
  const Settings& s = options.settings;
  const Settings window;
  EXPECT_EQ(s.Opinions, window.Opinions);
  EXPECT_EQ(s.DistancePar, window.DistancePar);
  EXPECT_EQ(s.Edge, window.Edge);
  EXPECT_EQ(s.WideScope, window.WideScope);
  EXPECT_EQ(s.RemoveSelf, window.RemoveSelf);
  EXPECT_EQ(s.SummationM, window.SummationM);
  EXPECT_EQ(s.RandomSeq, window.RandomSeq);
  EXPECT_EQ(s.RoundLimit, 500);
  EXPECT_EQ(options.runs, 1);
  EXPECT_FALSE(options.seed.has_value());
}

TEST(Options, EveryFlagSetsItsSetting) {
  const BatchOptions options =
      Parse({"--preset", "6:2:2", "--rounds", "010", "--distance", "nb", "--edge", "--narrow", "--remove-self",
             "--fraction", "--sync", "--seed", "18446744073709551615", "--runs", "3", "--init", "a", "--final", "b",
             "--summary", "c", "--csv", "d"});
  const Settings& s = options.settings;
  EXPECT_EQ(s.Opinions, 1);
  EXPECT_EQ(s.RoundLimit, 10);  // decimal, not octal
  EXPECT_EQ(s.DistancePar, 0);
  EXPECT_TRUE(s.Edge);
  EXPECT_FALSE(s.WideScope);
  EXPECT_TRUE(s.RemoveSelf);
  EXPECT_FALSE(s.SummationM);
  EXPECT_FALSE(s.RandomSeq);
  EXPECT_EQ(options.seed, 18446744073709551615u);
  EXPECT_EQ(options.runs, 3);
  EXPECT_EQ(options.initFile, "a");
  EXPECT_EQ(options.finalFile, "b");
  EXPECT_EQ(options.summaryFile, "c");
  EXPECT_EQ(options.csvFile, "d");
}

TEST(Options, EveryPresetAndDistanceHasItsFlagValue) {
  const std::vector<std::string> presets{"6:4", "6:2:2", "4:3:3", "5:2.5:2.5", "4.5:4.5:1", "4:4:1:1"};
  for (std::size_t i = 0; i < presets.size(); ++i)
    EXPECT_EQ(Parse({"--preset", presets[i]}).settings.Opinions, static_cast<int>(i)) << presets[i];
  const std::vector<std::string> distances{"nb", "0", "1", "2", "3", "4"};
  for (std::size_t i = 0; i < distances.size(); ++i)
    EXPECT_EQ(Parse({"--distance=" + distances[i]}).settings.DistancePar, static_cast<int>(i)) << distances[i];
}

TEST(Options, HelpExplainsEveryFlagWithAnExample) {
  std::ostringstream out;
  EXPECT_FALSE(Parse({"--help"}, out).has_value());
  for (const char* flag : {"--preset", "--rounds", "--distance", "--edge", "--narrow", "--remove-self", "--fraction",
                           "--sync", "--seed", "--runs", "--init", "--final", "--summary", "--csv"})
    EXPECT_NE(out.str().find(std::string("e.g. ") + flag), std::string::npos) << flag;
}

TEST(Options, VersionNamesTheProgram) {
  std::ostringstream out;
  EXPECT_FALSE(Parse({"--version"}, out).has_value());
  EXPECT_EQ(out.str().rfind("vestrel-batch ", 0), 0u) << out.str();
}

}  // namespace
}  // namespace vestrel
