#include "batch/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <functional>
#include <limits>
#include <sstream>
#include <vector>

#include "batch/batch_error.h"
#include "batch/setting_names.h"

namespace vestrel {
namespace {

constexpr int kDefaultRounds = 500;

constexpr const char* kAbout = "vestrel-batch: runs the Vestrel opinion model without a window.";

constexpr const char* kDetails = R"(
Output:
  One run: standard output carries the run's log: "0 : ", one line per round
  ("12 : 37  " is round 12 with 37 changes), then "Normal End of Job".
  Without --seed, the seed taken from the clock is shown on standard error.
  Several runs: one line per run on standard output, e.g.
    run 2 seed 8045512201845937129 rounds 41 stop stable final 1490 1010
  giving the run's seed, its rounds, why it stopped and the final population
  of each opinion of the preset.

Stop reasons:
  limit (the round limit was reached), stable (two rounds in a row changed
  nothing) or consensus (one opinion holds every agent); several are joined
  by '+' when they fire in the same round.

Seeds:
  Run 1 uses the base seed itself, every later run a seed derived from the
  base seed and its number. --runs 1 --seed S repeats the run whose seed is S.
  With --seed, the same arguments always give the same output.

Lattice files (--init, --final):
  50 lines of 50 digits; line y is row y from the top, character x of it is
  column x, each digit an opinion of the preset (1 and 2 for 6:4, up to 4 for
  4:4:1:1). CRLF line ends and a missing final newline are accepted.

CSV files:
  --summary  run,seed,rounds,stop,init1..init4,final1..final4,
             preset,distance,edge,scope,self,model,update,round_limit
  --csv      run,seed,round,changes,pop1..pop4 (round 0 is the start, with
             changes 0)
  Opinions the preset lacks have population 0.

Files are written under a temporary name beside their own and renamed into
place only when complete.

Exit status: 0 on success; 2 on bad input or an output that cannot be
written, with one line on standard error and every file left as it was.

Examples:
  vestrel-batch --seed 7
  vestrel-batch --preset 4:4:1:1 --distance 2 --sync --rounds 100 --seed 1
  vestrel-batch --runs 20 --seed 42 --summary runs.csv --csv rounds.csv
  vestrel-batch --seed 7 --init start.txt --final end.txt
)";

// CLI11 reads integers with strtoull in base 0: "010" would be octal, and
// "-1" or 2^64 would wrap to the largest unsigned value. Numbers here are
// plain decimals within range.
template <typename T>
T DecimalValue(const std::string& flag, const std::string& text, T least) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < least)
    throw CLI::ValidationError(flag, "'" + text + "' is not a whole number from " + std::to_string(least) + " to " +
                                         std::to_string(std::numeric_limits<T>::max()));
  return value;
}

template <typename T>
CLI::Option* AddNumber(CLI::App& app, const std::string& flag, T least, std::function<void(T)> store,
                       const std::string& help) {
  return app
      .add_option_function<std::string>(
          flag, [=](const std::string& text) { store(DecimalValue(flag, text, least)); }, help)
      ->type_name("N");
}

// A flag whose value is one of `names`; stores the index of the name given.
CLI::Option* AddChoice(CLI::App& app, const std::string& flag, int& index, const std::vector<std::string>& names,
                       const std::string& help) {
  std::string choices;
  for (const auto& name : names) choices += (choices.empty() ? "" : "|") + name;
  return app
      .add_option_function<std::string>(
          flag,
          [=, &index](const std::string& text) {
            const auto found = std::find(names.begin(), names.end(), text);
            if (found == names.end()) throw CLI::ValidationError(flag, "'" + text + "' is not one of " + choices);
            index = static_cast<int>(found - names.begin());
          },
          help)
      ->type_name(choices);
}

template <typename Name>
std::vector<std::string> Names(std::size_t count, Name name) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back(name(static_cast<int>(i)));
  return names;
}

}  // namespace

std::optional<BatchOptions> ParseOptions(int argc, const char* const* argv, std::ostream& out) {
  BatchOptions options;
  Settings& s = options.settings;
  s.RoundLimit = kDefaultRounds;

  CLI::App app(kAbout, "vestrel-batch");
  app.footer(kDetails);
  app.set_version_flag("--version", "vestrel-batch " VESTREL_VERSION, "Print the version and exit");

  AddChoice(app, "--preset", s.Opinions, Names(kOpinionPresets.size(), PresetName),
            "Initial shares of the opinions (default 6:4), e.g. --preset 4:3:3");
  AddNumber<int>(
      app, "--rounds", 1, [&s](int n) { s.RoundLimit = n; },
      "Round limit, any N >= 1 (default 500), e.g. --rounds 50");
  AddChoice(app, "--distance", s.DistancePar, Names(kDistanceParCaptions.size(), DistanceName),
            "Distance weight 1/d^p with p = 0..4, or nb: the four nearest neighbours only (default 4), "
            "e.g. --distance 2");
  app.add_flag("--edge", s.Edge, "Bounded lattice instead of a torus, e.g. --edge");
  app.add_flag_callback(
      "--narrow", [&s] { s.WideScope = false; },
      "Neighbourhood of 12 rings instead of 24 (Wide Scope off), e.g. --narrow");
  app.add_flag("--remove-self", s.RemoveSelf, "A cell's own opinion does not act on it, e.g. --remove-self");
  app.add_flag_callback(
      "--fraction", [&s] { s.SummationM = false; },
      "Fraction-size model: influence divided by the square root of the number of contributors "
      "(default accumulative), e.g. --fraction");
  app.add_flag_callback(
      "--sync", [&s] { s.RandomSeq = false; },
      "Synchronous updating from the round's start (default asynchronous in random order), e.g. --sync");
  AddNumber<std::uint64_t>(
      app, "--seed", 0, [&options](std::uint64_t n) { options.seed = n; },
      "Base seed, 0 to 2^64-1 (default from the clock), e.g. --seed 7");
  AddNumber<int>(
      app, "--runs", 1, [&options](int n) { options.runs = n; },
      "Number of independent runs (default 1), e.g. --runs 20");
  app.add_option("--init", options.initFile, "Start every run from this lattice file, e.g. --init start.txt")
      ->type_name("FILE");
  app.add_option("--final", options.finalFile,
                 "Write the final lattice to this file (of the last run when there are several), "
                 "e.g. --final end.txt")
      ->type_name("FILE");
  app.add_option("--summary", options.summaryFile, "Write one CSV row per run to this file, e.g. --summary runs.csv")
      ->type_name("FILE");
  app.add_option("--csv", options.csvFile,
                 "Write one CSV row per run and round to this file, e.g. --csv rounds.csv")
      ->type_name("FILE");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help or --version
    std::ostringstream ignored;
    app.exit(e, out, ignored);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    throw BatchError(std::string(e.what()) + " (see --help)");
  }
  return options;
}

}  // namespace vestrel
