#include "batch/options.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

#include "batch/batch_error.h"
#include "batch/batch_run.h"
#include "batch/setting_names.h"
#include "batch/sweep.h"

namespace vestrel {
namespace {

constexpr const char* kAbout = "vestrel-batch: runs the Vestrel opinion model without a window.";

constexpr const char* kDetails = R"(
Sweeps:
  Every setting takes a comma-separated list, e.g. --preset 6:4,4:3:3
  --distance 2,4, and the runner plays every combination (the grid), --runs N
  runs per grid point. The grid runs through the lists like nested loops in
  the order size, preset, distance, edge, scope or rings, self, model,
  update, rounds (the last innermost), each list in the order given; the
  runs of a grid point follow each other. A shorthand (--narrow) and its
  value forms (--scope, --rings) may not be given together. Every value the
  summary writes is also accepted by its flag, so a row replays as it stands.

Output:
  One run: standard output carries the run's log: "0 : ", one line per round
  ("12 : 37  " is round 12 with 37 changes), then "Normal End of Job".
  Without --seed, the seed taken from the clock is shown on standard error.
  Several runs: one line per run on standard output, e.g.
    run 2 seed 8045512201845937129 rounds 41 stop stable final 1490 1010
  giving the run's seed, its rounds, why it stopped and the final population
  of each opinion of the preset; then a table with one row per grid point:
  its settings, its runs, the mean and standard deviation of the rounds and of
  each opinion's final share of the population, and how many runs stopped for
  each reason. While runs go on, a progress line shows on standard error when
  it is a terminal (not with --quiet).

Stop reasons:
  limit (the round limit was reached), stable (two rounds in a row changed
  nothing) or consensus (one opinion holds every agent); several are joined
  by '+' when they fire in the same round.

Seeds:
  Runs are numbered from 1 across the whole grid. A sweep of one run uses
  the base seed itself. Otherwise replicate r (1..N of --runs N) of a grid
  point gets a seed hashed from the base seed, the point's settings and r:
  adding values or raising --runs never changes a run the sweep already had,
  and no two sweeps share runs by accident. With --paired, replicate r gets
  the same seed at every grid point (common random numbers).
  --runs 1 --seed S with a run's settings repeats the run whose seed is S.
  With --seed, the same arguments always give the same output, whatever
  --jobs is.

Shards (--shard K/N):
  The run list is cut into N contiguous slices in run order and only the
  K-th is played, so the N shards' summaries put one after another (keeping
  the first header) are the whole sweep's summary. Shards need --seed.

Lattices:
  Any size from 1 x 1 to 16777216 agents (4096 x 4096), square or not. On a
  torus the rings around an agent must hold distinct agents: 2R below the
  shorter side (at most 24 rings on 50 x 50, 19 on 40 x 40); a bounded
  lattice takes any ring count.

Lattice files (--init, --final):
  H lines of W digits for a W x H lattice; line y is row y from the top,
  character x of it is column x, each digit an opinion of the preset (1 and
  2 for 6:4, up to 4 for 4:4:1:1). CRLF line ends and a missing final newline
  are accepted. --init gives every run the file's size; with --size as well,
  the two must agree.

CSV files:
  --summary  run,seed,rounds,stop,init1..init4,final1..final4,
             preset,distance,edge,scope,self,model,update,round_limit,
             width,height,rings,period,cycle_start
  --csv      run,seed,round,changes,pop1..pop4,
             preset,distance,edge,scope,self,model,update,round_limit,
             width,height,rings
             (round 0 is the start, with changes 0; scope is empty for
             ring counts other than 24 and 12)
  Opinions the preset lacks have population 0.

Cycles:
  A run whose final lattice equals the lattice of an earlier round is in a
  cycle: period is the smallest such distance in rounds (1 for a lattice
  that no longer changes, 2 for a blinker, 0 when the final lattice is new)
  and cycle_start the first round from which the lattices repeat with that
  period. The report counts the runs ending in a cycle of period 2 or more;
  --stop-on-cycle ends a run as soon as such a cycle closes, with stop
  "cycle". Lattices are compared by 128-bit fingerprints.

Pictures (--png DIR):
  For each run, run-NNNN-map.png (400 x 400) and run-NNNN-chart.png
  (220 x 350): the final map and the evolution chart as the window draws
  them after the run's last round.

Movies (--movie DIR):
  For each run, run-NNNN.gif: the map with the evolution chart to its right
  (620 x 400 at 50 x 50), one frame for the start and one for every round's
  end, looping; the last frame shows what --png draws. --movie-delay and
  --movie-hold set the time between frames and the last frame's (in steps
  of 10 ms); --movie-every K adds a frame after every K updates within the
  rounds of asynchronous runs.

Lattices (--lattices DIR):
  For each run, run-NNNN-start.txt and run-NNNN-final.txt in the lattice
  file format, and with --every K also run-NNNN-round-RRRR.txt after every
  K-th round.

Outputs:
  Every output is staged and put in place only when the whole sweep has
  succeeded: a failed or interrupted sweep leaves every file as it was. A
  regular file is replaced (keeping its permission bits), a link's target
  likewise; a device or FIFO is written through, never replaced; "-" is
  standard output (not for a single run, whose log is there).

Exit status: 0 on success; 2 on bad input or an output that cannot be
written, with one line on standard error and every file left as it was;
128 + the signal after SIGINT, SIGTERM or SIGHUP; 3 on a fault of the
program itself.

Examples:
  vestrel-batch --seed 7
  vestrel-batch --preset 4:4:1:1 --distance 2 --sync --rounds 100 --seed 1
  vestrel-batch --runs 20 --seed 42 --summary runs.csv --csv rounds.csv
  vestrel-batch --seed 7 --init start.txt --final end.txt
  vestrel-batch --size 37x61 --rings 9 --seed 3
  vestrel-batch --size 50,100,200 --rings 6,12 --runs 10 --seed 1 --summary s.csv
  vestrel-batch --preset 6:4,4:3:3 --distance 2,4 --runs 50 --seed 1 --summary s.csv
  vestrel-batch --distance 2,4 --runs 50 --seed 1 --shard 2/3 --summary s2.csv
  vestrel-batch --seed 5 --preset 4:3:3 --movie movies --png pictures
  vestrel-batch --runs 10 --seed 1 --lattices lattices --every 5
  vestrel-batch --distance nb --sync --runs 20 --seed 1 --stop-on-cycle --summary s.csv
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

// A GIF counts time in hundredths of a second, up to 65535 of them.
int MovieTime(const std::string& flag, int ms) {
  if (ms % 10 != 0 || ms > 655350)
    throw CLI::ValidationError(flag, std::to_string(ms) + " is not a multiple of 10 ms from 10 to 655350");
  return ms;
}

template <typename T>
CLI::Option* AddNumber(CLI::App& app, const std::string& flag, T least, std::function<void(T)> store,
                       const std::string& help) {
  return app
      .add_option_function<std::string>(
          flag, [=](const std::string& text) { store(DecimalValue(flag, text, least)); }, help)
      ->type_name("N");
}

// A setting as the command line names it: what one item of its list does
// to a grid point.
struct SettingFlag {
  std::string flag;
  std::string typeName;
  std::function<std::function<void(ModelParams&)>(const std::string& item)> read;  // throws CLI::ValidationError
  std::string help;
};

int NameIndex(const std::string& flag, const std::vector<std::string>& names, const std::string& item) {
  const auto found = std::find(names.begin(), names.end(), item);
  if (found == names.end()) throw CLI::ValidationError(flag, "'" + item + "' is not one of " + CLI::detail::join(names, "|"));
  return static_cast<int>(found - names.begin());
}

template <typename Name>
std::vector<std::string> Names(std::size_t count, Name name) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back(name(static_cast<int>(i)));
  return names;
}

// A setting chosen by name; set(params, i) applies the i-th name.
SettingFlag Choice(const std::string& flag, const std::vector<std::string>& names, void (*set)(ModelParams&, int),
                   const std::string& help) {
  return {flag, CLI::detail::join(names, "|") + "[,...]",
          [=](const std::string& item) {
            return [set, i = NameIndex(flag, names, item)](ModelParams& p) { set(p, i); };
          },
          help};
}

// "N" for N x N, or "WxH".
std::function<void(ModelParams&)> ReadSize(const std::string& item) {
  const std::size_t x = item.find('x');
  const int width = DecimalValue("--size", item.substr(0, x), 1);
  const int height = x == std::string::npos ? width : DecimalValue("--size", item.substr(x + 1), 1);
  return [=](ModelParams& p) {
    p.width = width;
    p.height = height;
  };
}

void SetRings(ModelParams& p, int rings) { p.rings = p.reach = rings; }

// The settings in the order the grid nests them, the first outermost.
std::vector<SettingFlag> SettingFlags() {
  return {
      {"--size", "N|WxH[,...]", ReadSize,
       "Lattice of N x N agents or W x H (default 50), e.g. --size 120 or --size 37x61 or --size 50,100"},
      Choice("--preset", Names(kOpinionPresets.size(), [](int i) { return PresetName(i); }), UsePreset,
             "Initial shares of the opinions (default 6:4), e.g. --preset 4:3:3 or --preset 6:4,4:3:3"),
      Choice("--distance", Names(kDistanceParCaptions.size(), [](int i) { return DistanceName(i); }),
             [](ModelParams& p, int item) {
               p.nearestOnly = item == 0;
               p.exponent = DistanceExponent(item);
             },
             "Distance weight 1/d^p with p = 0..4, or nb: the four nearest neighbours only (default 4), "
             "e.g. --distance 2 or --distance 2,4"),
      Choice("--edge", {"on", "off", "bounded", "torus"}, [](ModelParams& p, int v) { p.bounded = v % 2 == 0; },
             "Bounded lattice (on, bounded) instead of a torus (off, torus: the default); --edge alone is "
             "--edge on, e.g. --edge or --edge on,off"),
      Choice("--scope", {"wide", "narrow"}, [](ModelParams& p, int v) { SetRings(p, v == 0 ? 24 : 12); },
             "Neighbourhood of 24 rings (wide, the default) or 12 (narrow), e.g. --scope wide,narrow"),
      {"--rings", "R[,...]",
       [](const std::string& item) {
         return [rings = DecimalValue("--rings", item, 1)](ModelParams& p) { SetRings(p, rings); };
       },
       "Rings scanned around each agent, neighbours acting up to distance R (default 24); on a torus "
       "2R must be below the lattice's shorter side, e.g. --rings 9 or --rings 6,12"},
      Choice("--self", {"on", "off", "included", "removed"}, [](ModelParams& p, int v) { p.selfActs = v % 2 == 0; },
             "Whether a cell's own opinion acts on it (on, included: the default; off, removed), "
             "e.g. --self on,off"),
      Choice("--model", {"accumulative", "fraction"}, [](ModelParams& p, int v) { p.accumulative = v == 0; },
             "Accumulative model (default) or fraction-size model: influence divided by the square root of "
             "the number of contributors, e.g. --model accumulative,fraction"),
      Choice("--update", {"async", "sync"}, [](ModelParams& p, int v) { p.synchronous = v == 1; },
             "Asynchronous updating in random order (default) or synchronous updating from the round's start, "
             "e.g. --update async,sync"),
      {"--rounds", "N[,...]",
       [](const std::string& item) {
         return [limit = DecimalValue("--rounds", item, 1)](ModelParams& p) { p.roundLimit = limit; };
       },
       "Round limit, any N >= 1 (default 500), e.g. --rounds 50,500"},
  };
}

// The single-word flags, each one value of a setting above.
struct Shorthand {
  const char* flag;
  const char* setting;
  const char* value;
  const char* help;
};
constexpr std::array<Shorthand, 4> kShorthands{{
    {"--narrow", "--scope", "narrow", "Same as --scope narrow, e.g. --narrow"},
    {"--remove-self", "--self", "off", "Same as --self off, e.g. --remove-self"},
    {"--fraction", "--model", "fraction", "Same as --model fraction, e.g. --fraction"},
    {"--sync", "--update", "sync", "Same as --update sync, e.g. --sync"},
}};

// A list's items, each the change it makes to a grid point; an item that
// makes the same point as an earlier one (4,4 or on,bounded) is an error.
Axis ReadAxis(const SettingFlag& setting, const std::string& list) {
  Axis axis;
  std::set<std::string> made;  // the points the items make, by their seed text
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string item = list.substr(start, comma - start);
    if (item.empty()) throw CLI::ValidationError(setting.flag, "empty item in the list '" + list + "'");
    axis.push_back(setting.read(item));
    ModelParams point;
    axis.back()(point);
    if (!made.insert(PointText(point)).second)
      throw CLI::ValidationError(setting.flag, "'" + item + "' repeats an earlier item of the list '" + list + "'");
    if (comma == list.size()) return axis;
    start = comma + 1;
  }
}

}  // namespace

std::uint64_t BatchOptions::SeedOf(std::uint64_t base, int run) const {
  if (TotalRuns() == 1) return base;
  return RunSeed(base, PointOf(run), (run - 1) % runs + 1, paired);
}

void FitGrid(BatchOptions& options, const LatticeGrid* start, RunRange runs) {
  if (start != nullptr && !options.sizeGiven) {
    options.grid.Base().width = start->Width();
    options.grid.Base().height = start->Height();
  }
  // Each point once: the runs of a point follow each other.
  for (std::int64_t index = runs.last < runs.first ? 0 : options.PointIndexOf(runs.first);
       runs.last >= runs.first && index <= options.PointIndexOf(runs.last); ++index) {
    const ModelParams point = options.grid.At(index);
    if (start != nullptr && (point.width != start->Width() || point.height != start->Height()))
      throw BatchError("--init " + options.initFile + " holds a " + std::to_string(start->Width()) + " x " +
                       std::to_string(start->Height()) + " lattice, but --size asks for " +
                       std::to_string(point.width) + " x " + std::to_string(point.height));
    if (const std::string problem = ParamsProblem(point); !problem.empty())
      throw BatchError((options.grid.Size() > 1 ? "a grid point: " : "") + problem);
  }
}

int FewestOpinions(const BatchOptions& options, RunRange runs) {
  int fewest = kMaxOpinions;
  for (int run = runs.first; run <= runs.last; run += options.runs)
    fewest = std::min(fewest, options.PointOf(run).opinionCount);
  return fewest;
}

std::optional<BatchOptions> ParseOptions(int argc, const char* const* argv, std::ostream& out) {
  BatchOptions options;
  const ModelParams base;

  CLI::App app(kAbout, "vestrel-batch");
  app.footer(kDetails);
  app.set_version_flag("--version", "vestrel-batch " VESTREL_VERSION, "Print the version and exit");

  const std::vector<SettingFlag> settings = SettingFlags();
  std::vector<Axis> axes(settings.size());  // empty: the setting keeps its default
  std::map<std::string, CLI::Option*> valueForms;
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const SettingFlag& setting = settings[i];
    CLI::Option* option = app.add_option_function<std::string>(
        setting.flag, [&axes, &setting, i](const std::string& list) { axes[i] = ReadAxis(setting, list); },
        setting.help);
    option->type_name(setting.typeName);
    if (setting.flag == "--edge") option->expected(0, 1)->default_str("on");
    valueForms[setting.flag] = option;
  }
  valueForms.at("--rings")->excludes(valueForms.at("--scope"));
  for (const Shorthand& shorthand : kShorthands) {
    const std::size_t i = std::find_if(settings.begin(), settings.end(),
                                       [&](const SettingFlag& s) { return s.flag == shorthand.setting; }) -
                          settings.begin();
    app.add_flag_callback(
           shorthand.flag, [&axes, &settings, i, &shorthand] { axes[i] = ReadAxis(settings[i], shorthand.value); },
           shorthand.help)
        ->excludes(valueForms.at(shorthand.setting));
  }
  app.get_option("--narrow")->excludes(valueForms.at("--rings"));

  AddNumber<std::uint64_t>(
      app, "--seed", 0, [&options](std::uint64_t n) { options.seed = n; },
      "Base seed, 0 to 2^64-1 (default from the clock), e.g. --seed 7");
  AddNumber<int>(
      app, "--runs", 1, [&options](int n) { options.runs = n; },
      "Number of independent runs per grid point (default 1), e.g. --runs 20");
  AddNumber<int>(
      app, "--jobs", 1, [&options](int n) { options.jobs = n; },
      "Runs played at once, on as many threads (default: one per hardware thread), e.g. --jobs 2");
  app.add_option_function<std::string>(
         "--shard", [&options](const std::string& text) { options.shard = ParseShard(text); },
         "Play only the K-th of N contiguous slices of the run list, e.g. --shard 2/3")
      ->type_name("K/N");
  app.add_flag("--paired", options.paired,
               "Give replicate r the same seed at every grid point, for paired comparisons, e.g. --paired");
  app.add_flag("--ring-scan", options.ringScan,
               "Compute influences by the literal ring scan instead of the fast kernel: the same results, "
               "for cross-checking, far slower, e.g. --ring-scan");
  app.add_flag("--stop-on-cycle", options.stopOnCycle,
               "End a run when its lattice comes back to an earlier round's with a period of 2 or more, "
               "e.g. --stop-on-cycle");
  app.add_flag("--quiet", options.quiet, "No progress line on standard error, e.g. --quiet");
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
  app.add_option("--png", options.pngDir,
                 "Write each run's final map and evolution chart as PNG pictures into this directory, "
                 "made when missing, e.g. --png pictures")
      ->type_name("DIR");
  CLI::Option* lattices =
      app.add_option("--lattices", options.latticesDir,
                     "Write each run's start and final lattice as files into this directory, made when missing, "
                     "e.g. --lattices lattices")
          ->type_name("DIR");
  AddNumber<int>(
      app, "--every", 1, [&options](int n) { options.latticeEvery = n; },
      "With --lattices, also write the lattice after every K-th round, e.g. --every 10")
      ->type_name("K")
      ->needs(lattices);
  CLI::Option* movie = app.add_option("--movie", options.movieDir,
                                      "Write each run as an animated GIF into this directory, made when missing, "
                                      "e.g. --movie movies")
                           ->type_name("DIR");
  AddNumber<int>(
      app, "--movie-delay", 10, [&options](int n) { options.movieDelayMs = MovieTime("--movie-delay", n); },
      "Milliseconds between the movie's frames, in steps of 10 (default 100), e.g. --movie-delay 50")
      ->type_name("MS")
      ->needs(movie);
  AddNumber<int>(
      app, "--movie-hold", 10, [&options](int n) { options.movieHoldMs = MovieTime("--movie-hold", n); },
      "Milliseconds the movie's last frame stays, in steps of 10 (default 2000), e.g. --movie-hold 5000")
      ->type_name("MS")
      ->needs(movie);
  AddNumber<int>(
      app, "--movie-every", 1, [&options](int n) { options.movieEvery = n; },
      "Add a movie frame after every K updates within the rounds of asynchronous runs, e.g. --movie-every 500")
      ->type_name("K")
      ->needs(movie);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help or --version
    std::ostringstream ignored;
    app.exit(e, out, ignored);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    throw BatchError(std::string(e.what()) + " (see --help)");
  }

  long long total = options.runs;
  for (const Axis& axis : axes) {
    total *= std::max<std::size_t>(axis.size(), 1);
    if (total > std::numeric_limits<int>::max())
      throw BatchError("the sweep has more than " + std::to_string(std::numeric_limits<int>::max()) + " runs");
  }
  if (options.jobs > kMostJobs)
    throw BatchError("--jobs: at most " + std::to_string(kMostJobs) + " runs at once, not " + std::to_string(options.jobs));
  for (const char* flag : {"--init", "--final", "--summary", "--csv", "--png", "--lattices", "--movie"})
    if (app.get_option(flag)->count() > 0 && app.get_option(flag)->as<std::string>().empty())
      throw BatchError(std::string(flag) + ": empty path");
  options.sizeGiven = valueForms.at("--size")->count() > 0;
  std::erase_if(axes, [](const Axis& axis) { return axis.empty(); });
  options.grid = Grid(base, std::move(axes));
  if (options.shard.count > 1 && !options.seed)
    throw BatchError("--shard needs --seed, so that every shard derives its runs' seeds from the same base seed");
  return options;
}

}  // namespace vestrel
