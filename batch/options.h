#pragma once
// The runner's command line.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/shard.h"
#include "batch/sweep.h"
#include "model/params.h"

namespace vestrel {

struct BatchOptions {
  // The sweep's points in run order; one point when no setting has a list.
  Grid grid;
  int runs = 1;                       // per grid point
  std::optional<std::uint64_t> seed;  // none: taken from the clock
  int jobs = 0;                       // 0: one per hardware thread
  Shard shard;
  bool quiet = false;
  bool ringScan = false;  // play the literal ring scan instead of the kernel
  std::string initFile;  // each file empty when its flag is not given
  std::string finalFile;
  std::string summaryFile;
  std::string csvFile;
  std::string pngDir;
  std::string latticesDir;
  int latticeEvery = 0;  // --every: also the lattice after every K-th round; 0 for none
  std::string movieDir;
  int movieDelayMs = 100;   // between frames
  int movieHoldMs = 2000;   // the last frame's
  int movieEvery = 0;       // extra frames every K updates of an asynchronous round; 0 for none
  bool stopOnCycle = false;  // end a run whose lattice comes back with a period of 2 or more

  bool sizeGiven = false;             // --size was given
  bool paired = false;                // replicate r has one seed at every grid point
  int TotalRuns() const { return static_cast<int>(grid.Size()) * runs; }
  // The index in the grid of run `run`'s point, runs counted from 1 across the whole grid.
  std::int64_t PointIndexOf(int run) const { return (run - 1) / runs; }
  ModelParams PointOf(int run) const { return grid.At(PointIndexOf(run)); }
  // The seed of run `run` from the base seed: the base seed itself when the
  // sweep has one run, else derived from the base seed, the run's grid point
  // and its replicate number.
  std::uint64_t SeedOf(std::uint64_t base, int run) const;
};

// Reads the command line. Returns nothing when --help or --version was asked
// for, after writing the answer to `out`; throws BatchError on bad input.
std::optional<BatchOptions> ParseOptions(int argc, const char* const* argv, std::ostream& out);

// Gives every grid point the size of the `start` lattice (when one is given),
// then checks that the points of `runs` can be played. Throws BatchError on
// a start lattice whose size differs from --size, and on a point no run can
// play (a torus too small for its rings).
void FitGrid(BatchOptions& options, const LatticeGrid* start, RunRange runs);

// The smallest number of opinions among the presets of the grid points
// `runs` play: a start lattice must suit every run.
int FewestOpinions(const BatchOptions& options, RunRange runs);

// The most --jobs may ask for.
inline constexpr int kMostJobs = 256;

}  // namespace vestrel
