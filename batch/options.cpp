/*
 * Turns the command line into a BatchOptions, and builds the long help text from the same tables
 * that define the settings and the CSV columns. ParseOptions first registers every flag with
 * CLI11, then parses, and only then makes the checks that need several flags at once. Most flags
 * write into the options or the plan from callbacks during the parse, but SettingFlags merely
 * records the settings, since their order and clashes matter to the grid built from them. With
 * --replay, Replay then puts the row's grid and seed into the plan. CheckSweep sees the plan last,
 * and bad input surfaces as InputError.
 */
#include "batch/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "batch/picture_style.h"
#include "experiment/cluster_tables.h"
#include "experiment/decimal.h"
#include "experiment/opinion_tables.h"
#include "experiment/replay.h"
#include "experiment/run_tables.h"
#include "experiment/settings_table.h"
#include "experiment/time_average_tables.h"
#include "experiment/version.h"
#include "model/input_error.h"

namespace vestrel {
namespace {

constexpr const char* kAbout = "vestrel-batch: runs the Vestrel opinion model without a window.";

// The help's text after the flags; %CSV% stands for CsvSection() and
// %GRID% for GridOrder().
constexpr const char* kDetails = R"(
Sweeps:
  Every setting takes a comma-separated list, e.g. --preset 6:4,4:3:3
  --distance 2,4, and the runner plays every combination (the grid), --runs N
  runs per grid point. The grid runs through the lists like nested loops,
  each list in the order given, the settings in this order (the last
  innermost):
%GRID%  The runs of a grid point follow each other. A shorthand (--narrow) and its
  value forms (--scope, --rings) may not be given together. --replay FILE:RUN
  plays a summary row's run again, its settings and seed from the row.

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
  --jobs and --threads are.

Shards (--shard K/N):
  The run list is cut into N contiguous slices in run order and only the
  K-th is played, so the N shards' summaries put one after another (keeping
  the first header) are the whole sweep's summary. With --shard-by
  round-robin, run r goes to shard ((r-1) mod N)+1 instead, so that shards
  of a grid whose runs differ in cost take about equal time. --shard slurm
  reads the shard of a SLURM job array's task, counted from the array's
  first id. Shards need --seed. --merge OUT IN... with the sweep's flags
  joins the shards' tables (--summary, --csv, --populations,
  --cluster-sizes), of either form, into the whole sweep's file, refusing
  a missing, overlapping or other sweep's shard.

Lattices:
  Any size from 1 x 1 to 16777216 agents (4096 x 4096), square or not. On a
  torus the rings (or the Euclidean disk) around an agent must hold distinct
  agents: 2R below the shorter side (at most 24 rings on 50 x 50, 19 on
  40 x 40); a bounded lattice takes any ring count. --rings all takes every
  agent on either, on a torus each once by its nearest image.

Lattice files (--init, --final):
  H lines of W digits for a W x H lattice; line y is row y from the top,
  character x of it is column x, each digit an opinion of the preset (1 and
  2 for 6:4, up to 4 for 4:4:1:1). CRLF line ends and a missing final newline
  are accepted. --init gives every run the file's size; with --size as well,
  the two must agree. Lattices of more than nine opinions (up to 65535, or
  one an agent with --start distinct) are files of numbers: a first line "numbers", then a line a row of
  W whole numbers apart by blanks or commas.

%CSV%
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
  them after the run's last round. --cell PX gives each agent PX x PX pixels
  on the map; --chart all draws instead the whole run's population shares
  (640 x 400) with numbered axes and a legend, in movies too.

Movies (--movie DIR):
  For each run, run-NNNN.gif: the map with the evolution chart to its right
  (620 x 400 at 50 x 50), one frame for the start and one for every round's
  end, looping; the last frame shows what --png draws. --movie-delay and
  --movie-hold set the time between frames and the last frame's (in steps
  of 10 ms); --movie-every K adds a frame after every K updates within the
  rounds of asynchronous and random-sequential runs.

Lattices (--lattices DIR):
  For each run, run-NNNN-start.txt and run-NNNN-final.txt in the lattice
  file format, and with --every K also run-NNNN-round-RRRR.txt after every
  K-th round.

Outputs:
  Every output is staged and put in place only when the whole sweep has
  succeeded: a failed or interrupted sweep leaves every file as it was. A
  regular file is replaced (keeping its permission bits), a link's target
  likewise; a device or FIFO is written through, never replaced; "-" is
  standard output (not for a single run, whose log is there). A commit
  that fails part way puts every old file back. A folder of --png, --movie
  or --lattices holds one sweep's files, named in its vestrel-sweep.txt:
  another sweep's folder is refused unless --replace is given.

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

// `items` joined by `separator` in lines of at most 78 characters that
// break after a separator, the first line after `first`, the others
// indented as far.
std::string Wrapped(const std::string& first, const std::vector<std::string>& items, const std::string& separator) {
  // `text` holds the finished lines and `line` the one being filled, without its indent; the width
  // of `first` is therefore added in each comparison. Without items the result is `first` and a
  // newline.
  std::string text = first, line;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The separator belongs to the item before it, so a break can only come after a separator, and
    // the last item carries none.
    const std::string item = items[i] + (i + 1 < items.size() ? separator : "");
    // An item counts with its whole separator, so a ", " uses two of the 78 characters even though
    // its blank is trimmed at a break. The test for an empty line lets an item too long for any
    // line stand alone, unsplit, and means the trimming below starts from a line that has text.
    if (!line.empty() && first.size() + line.size() + item.size() > 78) {
      while (line.back() == ' ') line.pop_back();
      text.append(line).append("\n").append(first.size(), ' ');
      line.clear();
    }
    line += item;
  }
  return text + line + "\n";
}

// `names` after `label`, in a column as wide as the longest label.
std::string ColumnLines(const std::string& label, const std::vector<std::string>& names) {
  // sizeof counts the literal's closing null, and that extra one serves as the blank: 15
  // characters give a width of 16. "--csv" thus gets 11 blanks, and with the two leading ones
  // names start after 18 characters, leaving 60 a line. A label longer than this one would make
  // the unsigned subtraction below wrap round to a huge count, so a longer flag must take its
  // place here.
  constexpr std::size_t kLabelWidth = sizeof "--cluster-sizes";  // and a blank
  // The separator has no blank, so the names read as they stand in a CSV header. A text passed as
  // a single item, such as a whole header or a "then, with ..." line, is never broken.
  return Wrapped("  " + label + std::string(kLabelWidth - label.size(), ' '), names, ",");
}

// `from` skips leading columns: CsvSection passes 1 for the observables to leave that table's
// first column off the list.
std::vector<std::string> NamesOf(const std::vector<TableColumn>& columns, std::size_t from = 0) {
  std::vector<std::string> names;
  for (std::size_t c = from; c < columns.size(); ++c) names.push_back(columns[c].name);
  return names;
}

// The CSV files' columns in their order, from the tables themselves.
std::string CsvSection() {
  std::vector<std::string> optional;
  for (const SettingColumn* column : OptionalSettingsColumns()) optional.push_back(column->name);
  const std::string later =
      ColumnLines("", {"then, in a sweep that sets them away from their defaults:"}) + ColumnLines("", optional);
  // A point of more opinions than the tables' columns of opinions hold.
  ModelParams many;
  // One opinion more than the tables have fixed columns for is the smallest count that goes past
  // them, which keeps the example lists in the help short. The shares are equal and one per
  // opinion, so that the two fields agree; every other field keeps its default.
  many.opinionCount = kOpinionColumns + 1;
  many.shares.assign(static_cast<std::size_t>(many.opinionCount), 1.0 / many.opinionCount);
  const std::string manyOpinions =
      ColumnLines("", {"then, in a sweep of more than " + std::to_string(kOpinionColumns) + " opinions:"}) +
      ColumnLines("", NamesOf(OptionalOutcomeColumns(Grid(many, {}))));
  const std::string averages = ColumnLines("", {"then, with --measure-from (here of a sweep of " +
                                                std::to_string(many.opinionCount) + " opinions):"}) +
                               ColumnLines("", NamesOf(TimeAverageColumns(Grid(many, {}))));
  const std::string roundMeasures =
      ColumnLines("", {"then, with --measure-from (surviving alone without it, in a sweep with --start distinct or "
                       "--ratchet):"}) +
      ColumnLines("", NamesOf(RoundMeasureColumns()));
  // Both headers end in a newline of their own, and ColumnLines adds one; left in place, it would
  // put a blank line into the help. pop_back also needs the header not to be empty.
  std::string populations = PopulationsHeader();
  populations.pop_back();  // its '\n'
  std::string clusterSizes = ClusterSizesHeader();
  clusterSizes.pop_back();
  const std::string byOpinion = ColumnLines("", {"then, with --clusters-by-opinion (here of " +
                                                 std::to_string(many.opinionCount) + " opinions):"}) +
                                ColumnLines("", NamesOf(OpinionClusterColumns(Grid(many, {}))));
  // `later` appears twice, once under --summary and once under --csv, because both tables take the
  // optional settings columns. Each continuation has an empty label, which lines it up under the
  // names of the table above it.
  return "CSV files (their columns, in order):\n" + ColumnLines("--summary", NamesOf(SummaryColumns())) + later +
         manyOpinions + averages + byOpinion + ColumnLines("--csv", NamesOf(RoundsColumns(false))) +
         ColumnLines("", {"then, with --observables:"}) + ColumnLines("", NamesOf(RoundObservablesColumns(), 1)) +
         later + roundMeasures + ColumnLines("--populations", {populations}) +
         ColumnLines("--cluster-sizes", {clusterSizes}) +
         "  Round 0 is the start, with changes 0; scope is empty for ring counts\n"
         "  other than 24 and 12; with --rings all, reach is all and rings the\n"
         "  distance of the farthest agent, rounded up; opinions a run lacks have\n"
         "  population 0 (the populations table has a row for every opinion of\n"
         "  every round).\n";
}

// Makes --help show each flag's value form alone: not the flags it needs,
// which its help says in words, nor a default for a value that may be left
// out (--edge alone), which is shown in brackets instead.
void ShowValueFormsOnly(CLI::App& app) {
  // Reaches only the options registered so far, so it has to run after the last one is added.
  // Plain flags have a type size of 0 and are skipped, as they have no value to show. The text set
  // here replaces all that CLI11 would print after the name: --every shows K without naming
  // --lattices, and a setting whose value may be left out shows its form in square brackets.
  for (CLI::Option* option : app.get_options()) {
    if (option->get_type_size() == 0 || option->get_type_name().empty()) continue;
    const std::string form = option->get_type_name();
    option->option_text(option->get_expected_min() == 0 ? "[" + form + "]" : form);
  }
}

// The settings in the order a grid nests them, those that set the same
// thing as "scope or rings".
std::string GridOrder() {
  // Settings that exclude each other share one entry. Comparing addresses works because
  // FindSetting points into the table being walked, so a lower address means an earlier row. The
  // later setting is joined to the entry added last, which is the right one only while settings
  // that exclude each other stand next to each other in the table. An earlier row also means that
  // `order` is not empty when back() is called.
  std::vector<std::string> order;
  for (const Setting& setting : SettingsTable()) {
    const bool second = std::ranges::any_of(setting.excludes, [&](const std::string& other) {
      return FindSetting(other) < &setting;  // named already
    });
    if (second)
      order.back().append(" or ").append(setting.name);
    else
      order.push_back(setting.name);
  }
  return Wrapped("    ", order, ", ");
}

// The help's text after the flags.
std::string Details() {
  // Both marks must stay in kDetails: if find came back without a match, replace would throw
  // std::out_of_range, and this text is built on every start, not just for --help. The 5 and 6 are
  // the lengths of the marks. The grid order ends in a newline, which is why kDetails goes on
  // directly after %GRID% on the same line.
  std::string details = kDetails;
  details.replace(details.find("%CSV%"), 5, CsvSection());
  details.replace(details.find("%GRID%"), 6, GridOrder());
  return details;
}

// A GIF counts time in hundredths of a second, up to 65535 of them.
int MovieTime(const std::string& flag, int ms) {
  // Checks the step and the upper end only; the lower end of 10 comes from the `least` that the
  // callers pass to AddNumber. So 50 passes, 55 is refused here, and 655350 is the last value
  // accepted, being 65535 hundredths.
  if (ms % 10 != 0 || ms > 655350)
    throw InputError(flag + ": " + std::to_string(ms) + " is not a multiple of 10 ms from 10 to 655350");
  return ms;
}

// Takes the value as text and lets DecimalValue read it, instead of CLI11's own conversion to int.
// The callback copies `flag`, `least` and `store`, because it runs during the parse, long after
// the references passed in here have ended. The option is returned so that callers can replace the
// "N" and add what the flag needs.
CLI::Option* AddNumber(CLI::App& app, const std::string& flag, int least, std::function<void(int)> store,
                       const std::string& help) {
  return app
      .add_option_function<std::string>(
          flag, [=](const std::string& text) { store(DecimalValue<int>(flag, text, least)); }, help)
      ->type_name("N");
}

// The settings' flags and their shorthands, and what was given of them.
class SettingFlags {
 public:
  // The callbacks keep `this`, so the object must stay where it is and outlive the parse.
  explicit SettingFlags(CLI::App& app) {
    for (const Setting& setting : SettingsTable()) {
      // The index is taken before Add appends the option's slot, so given_.size() is exactly the
      // slot this option is about to get. An index is kept rather than a pointer because given_
      // still grows while further options are added and may move its elements.
      CLI::Option* option = app.add_option_function<std::string>(
          std::string("--") + setting.name,
          [this, &setting, i = given_.size()](const std::string& list) {
            given_[i] = {&setting, list, setting.name};
          },
          setting.help);
      option->type_name(std::string(setting.valueForm) + "[,...]");
      // A setting with a `bare` value may stand without one: CLI11 then passes the default string
      // to the callback, as if it had been typed.
      if (!setting.bare.empty()) option->expected(0, 1)->default_str(setting.bare);
      Add(option);
    }
    // A shorthand gets a slot of its own but points to the setting it stands for, with the value
    // from its table row. A shorthand and its setting given together therefore both appear in
    // Given instead of one overwriting the other. Each shorthand must name a setting in the table,
    // as the result of FindSetting is dereferenced at once.
    for (const Shorthand& word : Shorthands()) {
      const Setting& setting = *FindSetting(word.setting);
      Add(app.add_flag_callback(
          std::string("--") + word.name,
          [this, &setting, &word, i = given_.size()] {
            given_[i] = {&setting, word.value, word.name};
          },
          word.help));
    }
  }

  // What was given, in the order of the command line.
  std::vector<GivenSetting> Given(const CLI::App& app) const {
    // parse_order lists an option once for every time it was met, and includes flags that are not
    // settings. The latter are skipped, and `seen` keeps an option at its first place only. With
    // --preset 6:4 --seed 1 --sync the result is the preset's entry and then the one of --sync.
    std::vector<GivenSetting> given;
    std::set<const CLI::Option*> seen;
    for (const CLI::Option* option : app.parse_order()) {
      const auto at = std::ranges::find(options_, option);
      if (at == options_.end() || !seen.insert(option).second) continue;
      const GivenSetting& entry = given_[static_cast<std::size_t>(at - options_.begin())];
      // A shorthand given a false value (--sync=0) never calls back: refused, not played as unset.
      if (!entry.setting) throw InputError(option->get_name() + ": takes no value, e.g. " + option->get_name());
      given.push_back(entry);
    }
    return given;
  }

 private:
  // The one place where the two vectors grow, which keeps them in step: Given finds an option's
  // entry by its position in options_.
  void Add(CLI::Option* option) {
    options_.push_back(option);
    given_.emplace_back();
  }

  std::vector<CLI::Option*> options_;
  // An entry starts without a setting and gets one only when its callback runs; Given relies on
  // this to tell a flag that was met but never called back.
  std::vector<GivenSetting> given_;  // of each option, once given
};

// --replay FILE:RUN: the run's settings, seed, number and columns from its
// row, the plan's other options as given.
void Replay(SweepPlan& plan, const std::string& fileAndRun) {
  // For s.csv:17 the last colon is at 5, so the path is s.csv and the run 17. The checks below
  // also refuse an empty file name (:17) and an empty run (s.csv:).
  const std::size_t colon = fileAndRun.rfind(':');  // a Windows path has a colon of its own
  // What follows the last colon is the run: a path's own colon (C:\...) is
  // followed by more than digits.
  if (colon == std::string::npos || colon == 0 || colon + 1 == fileAndRun.size() ||
      fileAndRun.find_first_not_of("0123456789", colon + 1) != std::string::npos)
    throw InputError("--replay: '" + fileAndRun + "' is not FILE:RUN, such as s.csv:17");
  const std::string path = fileAndRun.substr(0, colon);
  // The digit check above still lets through 0 and numbers too large for an int; the limits of
  // DecimalValue are there for those.
  const int run = DecimalValue<int>("--replay", std::string_view(fileAndRun).substr(colon + 1), 1);
  SweepPlan replay = ReplayPlan(SummaryRowOf(path, run), path + ": run " + std::to_string(run));
  // The grid is replaced as a whole, not merged, so the caller has to refuse settings given beside
  // --replay before it gets here.
  plan.grid = std::move(replay.grid);
  plan.seed = replay.seed;
  plan.replayed = std::move(replay.replayed);
  // By now the other flags have already filled the plan. For the two switches either side can turn
  // them on, so the command line can add one to a replay but not take away one that the row
  // brings. For measureFrom the command line wins, with 0 counting as not given.
  plan.stopOnCycle = plan.stopOnCycle || replay.stopOnCycle;
  if (plan.measureFrom == 0) plan.measureFrom = replay.measureFrom;
  plan.clustersByOpinion = plan.clustersByOpinion || replay.clustersByOpinion;
}

}  // namespace

// The callbacks registered here hold references to the local `options` and to rows of the tables,
// so registering, parsing and checking all have to happen within this one call.
std::optional<BatchOptions> ParseOptions(int argc, const char* const* argv, std::ostream& out) {
  BatchOptions options;

  CLI::App app(kAbout, "vestrel-batch");
  app.footer(Details());
  app.set_version_flag("--version", std::string("vestrel-batch ") + VersionText(), "Print the version and exit");

  const SettingFlags settings(app);
  // An option whose value form is empty becomes a plain flag and calls apply with an empty text.
  // `option` is captured by reference and used during the parse, so the table's rows must outlive
  // this loop.
  for (const SweepOption& option : SweepOptions()) {
    const std::string flag = std::string("--") + option.name;
    if (*option.valueForm == '\0')
      app.add_flag_callback(
          flag, [&options, &option] { option.apply(options.plan, ""); }, option.help);
    else
      app.add_option_function<std::string>(
             flag, [&options, &option](const std::string& value) { option.apply(options.plan, value); }, option.help)
          ->type_name(option.valueForm);
  }
  app.add_flag("--quiet", options.quiet, "No progress line on standard error, e.g. --quiet");
  app.add_flag("--replace", options.replace,
               "Let this sweep replace another sweep's files in the --png, --movie and --lattices folders "
               "(they go when this one's files arrive), e.g. --replace");
  // Kept as text until the parse is over: the row can be put into the plan only once it is known
  // which other flags were given.
  std::string replay;
  app.add_option("--replay", replay,
                 "Play run RUN of the summary FILE again, with its settings and seed, writing the rows the sweep "
                 "wrote for it, e.g. --replay runs.csv:17")
      ->type_name("FILE:RUN");
  app.add_option("--init", options.initFile, "Start every run from this lattice file, e.g. --init start.txt")
      ->type_name("FILE");
  app.add_option("--final", options.finalFile,
                 "Write the final lattice to this file (of the last run when there are several), "
                 "e.g. --final end.txt")
      ->type_name("FILE");
  app.add_option("--summary", options.summaryFile, "Write one CSV row per run to this file, e.g. --summary runs.csv")
      ->type_name("FILE");
  app.add_option("--csv", options.csvFile, "Write one CSV row per run and round to this file, e.g. --csv rounds.csv")
      ->type_name("FILE");
  app.add_option("--populations", options.populationsFile,
                 "Write one CSV row per run, round and opinion (run,round,opinion,count) to this file, for any "
                 "number of opinions, e.g. --populations populations.csv")
      ->type_name("FILE");
  app.add_option("--cluster-sizes", options.clusterSizesFile,
                 "Write one CSV row per run, opinion and cluster size of the final lattice (run,opinion,size,count: "
                 "how many of the opinion's clusters have that many agents) to this file, e.g. --cluster-sizes "
                 "sizes.csv")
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
  // Without --lattices, `needs` makes CLI11 report a usage error, which leaves here as an
  // InputError like any other.
  AddNumber(
      app, "--every", 1, [&options](int n) { options.latticeEvery = n; },
      "With --lattices, also write the lattice after every K-th round, e.g. --every 10")
      ->type_name("K")
      ->needs(lattices);
  CLI::Option* movie = app.add_option("--movie", options.movieDir,
                                      "Write each run as an animated GIF into this directory, made when missing, "
                                      "e.g. --movie movies")
                           ->type_name("DIR");
  // The 10 is the lower end that MovieTime does not check itself. The default named in the help is
  // written by hand and has to match movieDelayMs in BatchOptions; the same goes for --movie-hold.
  AddNumber(
      app, "--movie-delay", 10, [&options](int n) { options.movieDelayMs = MovieTime("--movie-delay", n); },
      "Milliseconds between the movie's frames, in steps of 10 (default 100), e.g. --movie-delay 50")
      ->type_name("MS")
      ->needs(movie);
  AddNumber(
      app, "--movie-hold", 10, [&options](int n) { options.movieHoldMs = MovieTime("--movie-hold", n); },
      "Milliseconds the movie's last frame stays, in steps of 10 (default 2000), e.g. --movie-hold 5000")
      ->type_name("MS")
      ->needs(movie);
  AddNumber(
      app, "--movie-every", 1, [&options](int n) { options.movieEvery = n; },
      "Add a movie frame after every K updates within the rounds of asynchronous and random-sequential runs, e.g. "
      "--movie-every 500")
      ->type_name("K")
      ->needs(movie);

  app.add_option_function<std::string>(
         "--cell",
         [&options](const std::string& text) {
           // Limits a single square only. The side of the map also depends on the lattice's size,
           // which is not settled while flags are still being read.
           options.pictures.cell = DecimalValue<int>("--cell", text, 1, kMostMapPixels);
         },
         "Pixels of each agent's square on the map of --png and --movie (the map at most 4096 on a side), "
         "e.g. --cell 3")
      ->type_name("PX");
  app.add_option_function<std::string>(
         "--chart",
         [&options](const std::string& value) { options.pictures.wholeRunChart = WholeRunChart("--chart", value); },
         "The chart of --png and --movie: window (the window's, the default) or all (the whole run's population "
         "shares, with numbered axes and a legend), e.g. --chart all")
      ->type_name("window|all");
  // Takes two names or more, OUT first, so --merge with a single file is a usage error.
  app.add_option("--merge", options.merge,
                 "Play nothing, but join the tables (--summary, --csv, --populations or --cluster-sizes) that the "
                 "shards of the "
                 "sweep the other flags give wrote into OUT, the whole sweep's, e.g. --merge s.csv s1.csv s2.csv")
      ->type_name("OUT IN...")
      ->expected(2, CLI::detail::expected_max_vector_size);
  ShowValueFormsOnly(app);

  // CLI::Success derives from CLI::ParseError, so it must be caught first; the other way round,
  // --help would end as bad input.
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help or --version
    // exit writes the answer to `out`; whatever it has for the error stream is dropped, and so is
    // the exit code it returns.
    std::ostringstream ignored;
    app.exit(e, out, ignored);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {  // an unknown flag, a missing value: the usage is wrong
    throw InputError(std::string(e.what()) + " (see --help)");
  }

  // An empty string in BatchOptions means that the flag was not given, so a flag with an empty
  // path, as from an unset shell variable, would silently write nothing. The checks below can then
  // take a path that is not empty as proof that its flag was given.
  for (const char* flag : {"--init", "--final", "--summary", "--csv", "--populations", "--cluster-sizes", "--png",
                           "--lattices", "--movie"})
    if (app.get_option(flag)->count() > 0 && app.get_option(flag)->as<std::string>().empty())
      throw InputError(std::string(flag) + ": empty path");
  // Either folder will do here, whereas two calls of `needs` would demand both.
  for (const char* flag : {"--cell", "--chart"})
    if (app.get_option(flag)->count() > 0 && options.pngDir.empty() && options.movieDir.empty())
      throw InputError(std::string(flag) + " requires --png or --movie");
  if (options.plan.observeRounds && options.csvFile.empty()) throw InputError("--observables requires --csv");
  const std::vector<GivenSetting> given = settings.Given(app);
  options.sizeGiven = Gives(given, "size");
  options.plan.grid = GridOf(given);
  if (app.get_option("--replay")->count() > 0) {
    // get_option throws for a name that is not registered. These four are not added by name in
    // this function but come from the SweepOptions table, so renaming one there means changing it
    // here too; the mistake would show only when --replay is used.
    for (const char* flag : {"--seed", "--runs", "--paired", "--shard"})
      if (app.get_option(flag)->count() > 0) throw InputError(std::string("--replay takes one run, not ") + flag);
    // The entry carries the name of the flag as typed, so a shorthand is reported by its own name
    // and not by that of its setting.
    if (!given.empty()) throw InputError("--replay takes the run's settings from its row, not --" + given.front().name);
    Replay(options.plan, replay);
    // The row fixes the lattice's size just as --size would.
    options.sizeGiven = true;
  }
  // Set before CheckSweep, so that the check sees the plan complete.
  options.plan.keepClusterSizes = !options.clusterSizesFile.empty();
  CheckSweep(options.plan);
  // A sweep without --seed takes its seed from the clock, which leaves nothing fixed to compare
  // the shards' rows with. The list of refused flags further down names outputs only; --init is
  // not in it, being a file that is read.
  if (!options.merge.empty() && !options.plan.seed)
    throw InputError("--merge needs the sweep's --seed, to check that every row is of the sweep");
  // A merge plays no runs: an output asked for beside it would silently not be written.
  if (!options.merge.empty())
    for (const char* flag :
         {"--final", "--summary", "--csv", "--populations", "--cluster-sizes", "--png", "--lattices", "--movie"})
      if (app.get_option(flag)->count() > 0)
        throw InputError(std::string("--merge: plays no runs, so ") + flag + " would not be written");
  return options;
}

}  // namespace vestrel
