#pragma once
// The runner's command line.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/picture_style.h"
#include "experiment/sweep_plan.h"

namespace vestrel {

struct BatchOptions {
  SweepPlan plan;
  bool sizeGiven = false;  // --size was given
  bool quiet = false;
  bool replace = false;  // --replace: another sweep's files in the per-run folders go
  std::string initFile;  // each file empty when its flag is not given
  std::string finalFile;
  std::string summaryFile;
  std::string csvFile;
  std::string populationsFile;
  std::string clusterSizesFile;  // the final lattice's cluster sizes of each opinion
  std::string pngDir;
  std::string latticesDir;
  int latticeEvery = 0;  // --every: also the lattice after every K-th round; 0 for none
  std::string movieDir;
  int movieDelayMs = 100;          // between frames
  int movieHoldMs = 2000;          // the last frame's
  int movieEvery = 0;              // extra frames every K updates of an asynchronous round; 0 for none
  PictureStyle pictures;           // --cell and --chart, for --png and --movie
  std::vector<std::string> merge;  // --merge OUT IN...: the whole sweep's table from its shards' instead of runs
};

// Reads the command line. Returns nothing when --help or --version was asked
// for, after writing the answer to `out`; throws InputError on bad input.
// The plan's points are not checked yet (CheckPoints): its start lattice is
// not read.
std::optional<BatchOptions> ParseOptions(int argc, const char* const* argv, std::ostream& out);

}  // namespace vestrel
