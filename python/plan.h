#pragma once
// A sweep planned from Python's keywords: each setting's and option's value
// as text, read by the runner's own table, and played in this process
// through the typed sweep.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "experiment/run_tables.h"
#include "experiment/sweep_plan.h"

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
  // The plan that plays the run of a summary row again (replay.h), `row`
  // its fields by column, with the options given beside it.
  static PythonPlan Replaying(const std::vector<NamedText>& row, const std::vector<NamedText>& options,
                              const pybind11::object& init);

  int TotalRuns() const { return plan_.TotalRuns(); }
  std::uint64_t Seed() const { return seed_; }
  bool StopsOnCycle() const { return plan_.stopOnCycle; }
  int MeasureFrom() const { return plan_.measureFrom; }
  // The first and last run the plan's shard plays.
  std::pair<int, int> Runs() const { return {plan_.Range().first, plan_.Range().last}; }

  // The settings of the point of the plan's first run, as values of their
  // flags that give it again.
  std::vector<NamedText> FirstPointSettings() const;

  // Plays run `run` and gives its fields by name: seed, rounds, stop, log
  // (exactly what vestrel-batch prints for one run), changes, populations,
  // initial, final, period, cycle_start, settled, observables (None unless
  // the plan observes every round) and measures (the summary's time
  // averages by name; None unless the plan measures them).
  pybind11::dict PlayRun(int run) const;

  // Plays runs first..last on the plan's threads and gives the summary
  // table's columns, the rounds table's (none without `roundsTable`), the
  // long table of populations' (none without `populationsTable`) and the
  // runs' final lattices (none without `finals`), in run order. The
  // columns are as run_tables.h has them, each (name, kind, values,
  // categories): kind "int" (an int64 array), "uint" (uint64), "real"
  // (float64), "word" or "number_or_word" (a list of str among the
  // categories, some of them numbers for the second, the same for
  // every slice of the plan) or "optional" (a list of int or None).
  // `progress`, when not None, is called with the number of runs done
  // whenever it grew, and `poll`, when not None, every tenth of a second,
  // both from the calling thread; what either raises stops the runs and is
  // raised.
  pybind11::tuple Tables(int first, int last, bool roundsTable, bool populationsTable, bool finals,
                         const pybind11::object& progress, const pybind11::object& poll) const;
  // The header lines of the plan's summary, rounds and populations tables,
  // as the runner writes them for the same sweep.
  std::string SummaryHeader() const;
  std::string RoundsHeader() const;
  std::string PopulationsHeader() const;
  // Joins the tables the plan's shards wrote into `out` (MergeShards), on a
  // thread Ctrl-C stops. Throws InputError without the plan's own seed.
  void Merge(const std::string& out, const std::vector<std::string>& shards) const;

 private:
  // A Word column's categories: its words, then what the plan's points give it.
  std::vector<std::string> Categories(const TableColumn& column) const;

  PythonPlan(SweepPlan plan, const std::vector<NamedText>& options, const pybind11::object& init, bool sizeGiven);

  SweepPlan plan_;
  std::uint64_t seed_ = 0;
};

}  // namespace vestrel
