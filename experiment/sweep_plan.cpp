/*
 * Turns a sweep's plan into runs: which point and seed each run gets, how many threads it uses,
 * which options fill the plan, and what is checked before play. Runs are numbered from 1, with
 * `runs` consecutive replicates for each grid point, and a RunRange picks the ones to play. The
 * options fill the plan, CheckSweep bounds the run count, CheckPoints may still set the base size
 * and vets the range's points, and PlaySweep then plays them and passes the records to the hooks.
 */
#include "experiment/sweep_plan.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "experiment/decimal.h"
#include "experiment/parallel_runs.h"
#include "experiment/platform.h"
#include "experiment/settings_table.h"
#include "model/input_error.h"
#include "model/round_threads.h"
#include "model/seeds.h"

namespace vestrel {

// A sweep of a single run uses the base seed as it is. Otherwise the replicate number within the
// point goes into the seed: with 20 runs a point, run 21 is replicate 1 of the second point.
std::uint64_t SweepPlan::SeedOf(std::uint64_t base, int run, const ModelParams& point) const {
  if (TotalRuns() == 1) return base;
  return RunSeed(base, point, (run - 1) % runs + 1, paired);
}

int SweepPlan::Jobs() const { return jobs > 0 ? jobs : std::min(kMostJobs, platform::UsableCores()); }

// An explicit thread count wins. Otherwise the cores are divided among the runs that can really be
// in play: with 16 cores, 4 jobs and a range of 2 runs, each run is offered 8.
int SweepPlan::RoundThreads(const ModelParams& point, RunRange runs) const {
  if (threads > 0) return threads;
  // At least 1, since an empty range has a count of 0 and this is a divisor.
  const int atOnce = std::max(1, std::min(Jobs(), runs.Count()));
  return DefaultRoundThreads(std::int64_t{point.width} * point.height, platform::UsableCores() / atOnce);
}

// Visits each point that has a run in the range once, in rising order, by jumping from point to
// point instead of stepping through the replicates. With 10 runs a point and the range 2, 27, 52,
// it visits points 0, 2 and 5. An empty range visits nothing unless the plan is a replay.
void SweepPlan::ForEachPoint(RunRange range, const std::function<void(std::int64_t point)>& visit) const {
  if (replayed) return visit(0);  // one point, whatever the run's number
  for (long long run = range.first; run <= range.last;) {
    const std::int64_t point = PointIndexOf(static_cast<int>(run));
    visit(point);
    // On to the range's first run at a later point.
    const long long nextPoint = (point + 1) * runs + 1;
    // Leaving here also keeps the cast below in range, since nextPoint is then no larger than
    // `last`, an int.
    if (nextPoint > range.last) break;
    run = range.FirstFrom(static_cast<int>(nextPoint));
  }
}

// With no point to visit the result stays at kMostOpinions.
int SweepPlan::FewestOpinions(RunRange range) const {
  int fewest = kMostOpinions;
  ForEachPoint(range, [&](std::int64_t point) { fewest = std::min(fewest, grid.At(point).opinionCount); });
  return fewest;
}

// The first point visited sets the size and the others are compared with it. The result is empty
// when two points differ, and also when there is no point at all.
std::optional<LatticeShape> SweepPlan::OneSize(RunRange range) const {
  std::optional<LatticeShape> size;
  bool one = true;
  ForEachPoint(range, [&](std::int64_t index) {
    const ModelParams point = grid.At(index);
    if (!size) size = LatticeShape{point.width, point.height};
    one = one && point.width == size->width && point.height == size->height;
  });
  return one ? size : std::nullopt;
}

// The table is built on the first call and shared afterwards. Each entry holds a name, a
// placeholder for its value, a help text and the function that stores the value in the plan; an
// empty placeholder goes with a function that ignores the text it is given.
const std::vector<SweepOption>& SweepOptions() {
  static const std::vector<SweepOption> options{
      {"seed", "N", "Base seed, 0 to 2^64-1 (default from the clock), e.g. --seed 7",
       [](SweepPlan& plan, std::string_view v) { plan.seed = DecimalValue<std::uint64_t>("--seed", v, 0); }},
      {"runs", "N", "Number of independent runs per grid point (default 1), e.g. --runs 20",
       [](SweepPlan& plan, std::string_view v) { plan.runs = DecimalValue<int>("--runs", v, 1); }},
      {"jobs", "N",
       "Runs played at once, on as many threads (default: one per core the process may use), e.g. --jobs 2",
       [](SweepPlan& plan, std::string_view v) {
         // Tested before the conversion so that a number over the limit gets a message naming the
         // limit.
         if (WholeNumberAbove(v, kMostJobs))
           throw InputError("--jobs: at most " + std::to_string(kMostJobs) + " runs at once, not " + std::string(v));
         plan.jobs = DecimalValue<int>("--jobs", v, 1, kMostJobs);
       }},
      {"threads", "T",
       "Threads each synchronous round, and on 4 or more an asynchronous one of 3000 x 3000 agents or more, is split "
       "over, the "
       "same results with any number (default: the hardware threads once the lattice is large enough, shared out "
       "between --jobs), e.g. --threads 2",
       [](SweepPlan& plan, std::string_view v) {
         if (WholeNumberAbove(v, kMostRoundThreads))
           throw InputError("--threads: at most " + std::to_string(kMostRoundThreads) + " threads a run, not " +
                            std::string(v));
         plan.threads = DecimalValue<int>("--threads", v, 1, kMostRoundThreads);
       }},
      {"shard", "K/N",
       "Play only shard K of N (counted from 1), or with 'slurm' the shard of a SLURM job array's task, e.g. "
       "--shard 2/3",
       [](SweepPlan& plan, std::string_view v) {
         // ParseShard returns a new Shard whose `dealt` is false. Carrying the old value over lets
         // --shard and --shard-by come in either order.
         const bool dealt = plan.shard.dealt;
         plan.shard = ParseShard(std::string(v), [](const char* name) -> const char* { return std::getenv(name); });
         plan.shard.dealt = dealt;
       }},
      {"shard-by", "FORM",
       "How the run list is cut into shards: contiguous (default: slices in run order) or round-robin (run r to "
       "shard r mod N, so that shards take about equal time), e.g. --shard-by round-robin",
       [](SweepPlan& plan, std::string_view v) { ParseShardForm(std::string(v), plan.shard); }},
      {"paired", "", "Give replicate r the same seed at every grid point, for paired comparisons, e.g. --paired",
       [](SweepPlan& plan, std::string_view) { plan.paired = true; }},
      {"stop-on-cycle", "",
       "End a run when its lattice comes back to an earlier round's with a period of 2 or more, "
       "e.g. --stop-on-cycle",
       [](SweepPlan& plan, std::string_view) { plan.stopOnCycle = true; }},
      {"observables", "",
       "Add each round's spatial observables (clusters, largest_cluster, mean_cluster, interface) to the "
       "--csv table, e.g. --observables",
       [](SweepPlan& plan, std::string_view) { plan.observeRounds = true; }},
      {"clusters-by-opinion", "",
       "End the summary with each opinion's clusters in the final lattice: clustersK, largest_clusterK and "
       "mean_clusterK for every opinion K, e.g. --clusters-by-opinion",
       [](SweepPlan& plan, std::string_view) { plan.clustersByOpinion = true; }},
      {"measure-from", "R0",
       "Average each run's rounds from round R0 (1 or more) to its end: the order parameter, its moments, the "
       "susceptibility, the Binder cumulant, the shares by rank and the surviving opinions and clusters, as "
       "columns that end the summary (and m and surviving of every round in --csv), e.g. --measure-from 100",
       [](SweepPlan& plan, std::string_view v) {
         // Not a setting: a sweep measures all its runs from one round.
         if (v.find(',') != std::string_view::npos)
           throw InputError("--measure-from: takes one round, not a list: '" + std::string(v) + "'");
         plan.measureFrom = DecimalValue<int>("--measure-from", v, 1);
       }},
      {"ring-scan", "",
       "Compute influences by the literal ring scan instead of the fast kernel: the same results, "
       "for cross-checking, far slower, e.g. --ring-scan",
       [](SweepPlan& plan, std::string_view) { plan.ringScan = true; }},
  };
  return options;
}

void CheckSweep(const SweepPlan& plan) {
  // Run numbers are ints, so the total must fit one. The product is taken in floating point
  // because the grid's size may be saturated at the largest int64, where an integer product would
  // overflow.
  if (static_cast<long double>(plan.grid.Size()) * plan.runs > std::numeric_limits<int>::max())
    throw InputError("the sweep has more than " + std::to_string(std::numeric_limits<int>::max()) + " runs");
  if (plan.shard.count > 1 && !plan.seed)
    throw InputError("--shard needs --seed, so that every shard derives its runs' seeds from the same base seed");
}

// Checks only the points that the given runs play, so a shard does not report a bad point that
// belongs wholly to others.
void CheckPoints(SweepPlan& plan, RunRange runs, bool sizeGiven, const std::string& startName) {
  const LatticeGrid* start = plan.start ? &*plan.start : nullptr;
  // This must come before the points are visited, since each is made from a copy of the base. An
  // axis that sets the size still overrides it.
  if (start != nullptr && !sizeGiven) {
    plan.grid.Base().width = start->Width();
    plan.grid.Base().height = start->Height();
  }
  plan.ForEachPoint(runs, [&](std::int64_t index) {
    const ModelParams point = plan.grid.At(index);
    if (start != nullptr && point.start == StartKind::Distinct)
      throw InputError("--init " + startName + " and --start distinct both give the start lattice");
    if (start != nullptr && (point.width != start->Width() || point.height != start->Height())) {
      // The start parts from --size in line 1 when the widths differ, else at the first line missing or too many.
      const bool widths = point.width != start->Width();
      const int line = widths ? 1 : std::min(point.height, start->Height()) + 1;
      const int column = widths ? std::min(point.width, start->Width()) + 1 : 1;
      throw InputError(startName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": --init " + startName +
                       " holds a " + std::to_string(start->Width()) + " x " + std::to_string(start->Height()) +
                       " lattice, but --size asks for " + std::to_string(point.width) + " x " +
                       std::to_string(point.height));
    }
    try {
      CheckParams(point);
    } catch (const InputError& e) {
      throw InputError((plan.grid.Size() > 1 ? "a grid point: " : "") + std::string(e.what()));
    }
  });
}

// Unpaired seeds depend on the point's text and not on its index, so adding values to an axis does
// not by itself reseed the points already there. Paired seeds leave the point out, so a replicate
// draws the same seed everywhere.
std::uint64_t RunSeed(std::uint64_t base, const ModelParams& params, int replicate, bool paired) {
  return DeriveSeed(base, paired ? std::string() : PointText(params), static_cast<std::uint64_t>(replicate));
}

// Plays the runs through PlayInOrder, which gets three callbacks: one plays a run and returns its
// record, one hands over a finished record, one reports progress. The watches, finished and
// progress hooks may each be unset.
void PlaySweep(const SweepPlan& plan, std::uint64_t base, RunRange runs, const SweepHooks& hooks) {
  const LatticeGrid* start = plan.start ? &*plan.start : nullptr;
  // The threads play the range's runs by their places in it.
  PlayInOrder(
      {1, runs.Count()}, plan.Jobs(),
      [&](int place) {
        // Places count from 1 and At from 0: in the range 2, 5, 8, place 3 is run 8.
        const int run = runs.At(place - 1);
        const ModelParams point = plan.PointOf(run);
        // Owns the watches while the run is played; `extras` below holds only plain pointers to
        // them, so this must outlive the PlayRun call.
        std::vector<std::unique_ptr<RunWatch>> watches;
        if (hooks.watches) watches = hooks.watches(run, point);
        RunExtras extras{plan.stopOnCycle, plan.keepStarts, plan.observeRounds, plan.keepRounds, {}};
        for (const auto& watch : watches) extras.watches.push_back(watch.get());
        extras.measureFrom = plan.measureFrom;
        extras.clusterSizes = plan.clustersByOpinion || plan.keepClusterSizes;
        std::ostream* log = plan.TotalRuns() == 1 ? hooks.log : nullptr;  // one stream takes one run's lines
        RunRecord record = PlayRun(point, plan.SeedOf(base, run, point), start, log, plan.ringScan,
                                   plan.RoundThreads(point, runs), hooks.poll, extras);
        // A replayed run keeps the base seed recorded with it, not the `base` passed in here.
        record.baseSeed = plan.replayed ? plan.replayed->baseSeed : base;
        return record;
      },
      [&](int place, RunRecord& record) {
        if (hooks.finished) hooks.finished(runs.At(place - 1), record.params, record);
      },
      [&](int done) {
        if (hooks.progress) hooks.progress(done);
      });
}

}  // namespace vestrel
