#pragma once
// The runs a sweep's flags ask for, read and checked by the runner's own
// option parser, and played in this process through the model's run loop.

#include <pybind11/numpy.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/options.h"

namespace vestrel {

class SweepRuns {
 public:
  // `flags` as vestrel-batch takes them ("--size=50,100", "--seed=7");
  // `init`, when not None, is the start lattice of every run, as a numpy
  // array. Throws BatchError or pybind11::value_error with the runner's
  // message when the runner would refuse them; without --seed the base
  // seed comes from the clock, as the runner's does.
  SweepRuns(const std::vector<std::string>& flags, const pybind11::object& init);

  int TotalRuns() const { return options_.TotalRuns(); }
  std::uint64_t Seed() const { return seed_; }

  // Plays run 1 and gives (seed, rounds, stop, log, changes, populations,
  // initial, final), the log exactly what vestrel-batch prints for one run.
  pybind11::tuple PlayFirst() const;

  // Plays runs first..last on the --jobs threads and gives (summary rows,
  // rounds rows) as the runner writes them, the rounds rows empty unless
  // `roundsTable`.
  pybind11::tuple Rows(int first, int last, bool roundsTable) const;

 private:
  BatchOptions options_;
  std::optional<LatticeGrid> start_;
  std::uint64_t seed_ = 0;
};

}  // namespace vestrel
