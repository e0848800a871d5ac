#pragma once
// A sweep in the model's own terms: the grid of settings, the runs of each
// point, the base seed and how each run's seed follows from it, what a run
// stops on, which slice of the runs to play, and the start lattice. The
// runner builds one from its flags and the Python module from its keywords;
// PlaySweep plays it for both.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/batch_run.h"
#include "experiment/lattice_file.h"
#include "experiment/run_watch.h"
#include "experiment/shard.h"
#include "experiment/sweep.h"
#include "model/lattice.h"
#include "model/params.h"

namespace vestrel {

// The most runs a sweep plays at once.
inline constexpr int kMostJobs = 256;

// A run of a sweep played again alone (replay.h): the number it had, its
// sweep's base seed, and the columns of its sweep's summary, which the
// replay's tables keep whatever its one point sets.
struct ReplayedRun {
  int run = 1;
  std::uint64_t baseSeed = 0;
  std::vector<std::string> columns;
};

struct SweepPlan {
  Grid grid;                          // the settings' lists; one point when no setting has a list
  int runs = 1;                       // per grid point
  std::optional<std::uint64_t> seed;  // the base seed; none: taken from the clock
  bool paired = false;                // replicate r has one seed at every grid point
  bool stopOnCycle = false;           // end a run whose lattice comes back with a period of 2 or more
  bool ringScan = false;              // play the literal ring scan instead of the kernel
  Shard shard;
  int jobs = 0;                      // runs played at once; 0: one per core the process may use
  int threads = 0;                   // threads a synchronous run's rounds split over; 0: DefaultRoundThreads
  std::optional<LatticeGrid> start;  // every run's start instead of a random lattice
  bool keepStarts = false;           // each run's record keeps its start lattice
  bool observeRounds = false;        // each run's record keeps every round's spatial observables
  bool keepRounds = true;            // each run's record keeps every round's changes and populations
  int measureFrom = 0;               // each run's record averages its rounds from this one on; 0 for none
  bool clustersByOpinion = false;    // the summary ends with each opinion's clusters in the final lattice
  bool keepClusterSizes = false;     // each run's record keeps its final lattice's cluster sizes of each opinion
  // The one run of a plan of one point and run, its seed the base seed, is
  // numbered and recorded as this run of another sweep.
  std::optional<ReplayedRun> replayed;

  // Runs are counted from 1 across the whole grid, a point's runs one after
  // another; a replayed run goes by its own number.
  int TotalRuns() const { return static_cast<int>(grid.Size()) * runs; }
  std::int64_t PointIndexOf(int run) const { return replayed ? 0 : (run - 1) / runs; }
  ModelParams PointOf(int run) const { return grid.At(PointIndexOf(run)); }
  // The base seed itself for a sweep of one run; else derived from the base
  // seed, the run's grid point `point` and its replicate number.
  std::uint64_t SeedOf(std::uint64_t base, int run, const ModelParams& point) const;
  // The runs the shard plays.
  RunRange Range() const { return replayed ? RunRange{replayed->run, replayed->run} : ShardRange(TotalRuns(), shard); }
  // The runs played at once.
  int Jobs() const;
  // The threads each synchronous round of `point`, one of `runs`, splits
  // over: by default the cores the process may use, shared out between the runs
  // played at once, so that together they ask for no more.
  int RoundThreads(const ModelParams& point, RunRange runs) const;
  // Calls `visit` with the grid point of `runs`' runs, in order, each once.
  void ForEachPoint(RunRange runs, const std::function<void(std::int64_t point)>& visit) const;
  // The fewest opinions among the points of `runs`: a start lattice must suit every run.
  int FewestOpinions(RunRange runs) const;
  // The lattice size of every point of `runs`, when they share one.
  std::optional<LatticeShape> OneSize(RunRange runs) const;
};

// An option of a sweep beyond its settings, as the runner's flags and
// Python's keywords (with '_' for '-') name it.
struct SweepOption {
  const char* name;
  const char* valueForm;  // "" for a switch, which takes no value
  const char* help;
  // Puts `value` into the plan; throws InputError on a bad value.
  void (*apply)(SweepPlan& plan, std::string_view value);
};
const std::vector<SweepOption>& SweepOptions();

// Checks the plan as a whole: it holds at most the largest int of runs, and
// a shard has a base seed to derive its runs' seeds from. Throws InputError.
void CheckSweep(const SweepPlan& plan);

// Checks every point of `runs` before any run plays (a torus too small for
// its rings, say). A start lattice gives its size to every point, unless
// `sizeGiven`, when the two must agree; `startName` names it in messages,
// with the line and column (row and column) where they part.
// Throws InputError.
void CheckPoints(SweepPlan& plan, RunRange runs, bool sizeGiven, const std::string& startName);

// The seed of replicate `replicate` (1..runs) of the grid point `params`,
// derived from the base seed, the point's seed text and the replicate; with
// `paired` the point is left out, so replicate r has one seed at every point.
std::uint64_t RunSeed(std::uint64_t base, const ModelParams& params, int replicate, bool paired);

// What a host hears of a sweep as it plays.
struct SweepHooks {
  // The watches of run `run`, called on the thread that plays it.
  std::function<std::vector<std::unique_ptr<RunWatch>>(int run, const ModelParams& point)> watches;
  // Where a sweep of one run writes its log lines as it plays; none for none.
  std::ostream* log = nullptr;
  // Called from the runs at every round end and every 65536 updates; what
  // it throws abandons the sweep.
  std::function<void()> poll;
  // Each run's record, in run order, on the calling thread.
  std::function<void(int run, const ModelParams& point, RunRecord& record)> finished;
  // How many runs have finished, whenever some have, on the calling thread.
  std::function<void(int done)> progress;
};

// Plays the runs `runs` of the plan with the base seed `base` on the plan's
// threads, and hands each finished run to the hooks in run order. What a
// run or a hook throws stops the sweep and is thrown from here.
void PlaySweep(const SweepPlan& plan, std::uint64_t base, RunRange runs, const SweepHooks& hooks);

}  // namespace vestrel
