#pragma once
// A sweep planned from Python's keywords: each setting's and option's value
// as text, read by the runner's own table, and played in this process
// through the typed sweep.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "batch/sweep_plan.h"

namespace vestrel {

// (name, value text) of a setting or an option, e.g. ("size", "20x10,30").
using NamedText = std::pair<std::string, std::string>;

class PythonPlan {
 public:
  // `settings` and `options` as the settings table and SweepOptions name
  // them; `init`, when not None, the start lattice of every run, as a numpy
  // array. Throws InputError with the runner's message when the runner
  // would refuse them; without a seed the base seed comes from the clock.
  PythonPlan(const std::vector<NamedText>& settings, const std::vector<NamedText>& options,
             const pybind11::object& init);

  int TotalRuns() const { return plan_.TotalRuns(); }
  std::uint64_t Seed() const { return seed_; }
  // The first and last run the plan's shard plays.
  std::pair<int, int> Runs() const { return {plan_.Range().first, plan_.Range().last}; }

  // Plays run `run` and gives its fields by name: seed, rounds, stop, log
  // (exactly what vestrel-batch prints for one run), changes, populations,
  // initial, final, period and cycle_start.
  pybind11::dict PlayRun(int run) const;

  // Plays runs first..last on the plan's threads and gives the summary
  // table's columns (and, with `roundsTable`, the rounds table's), each as
  // (name, kind, values, categories): kind "int" (an int64 array), "uint"
  // (uint64), "word" (a list of str among the categories) or "optional" (a
  // list of int or None).
  pybind11::tuple Tables(int first, int last, bool roundsTable) const;

 private:
  SweepPlan plan_;
  std::uint64_t seed_ = 0;
};

}  // namespace vestrel
