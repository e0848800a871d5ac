#pragma once
// The table a batch of several runs prints at its end: one row per grid
// point with its settings, its runs, the mean and standard deviation of the
// rounds and of each opinion's final share, the runs per stop reason, and
// the runs that ended in a cycle of period 2 or more.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "experiment/batch_run.h"
#include "model/params.h"

namespace vestrel {

// Mean and sample standard deviation of a stream of numbers (Welford's
// update, which keeps its precision over long streams).
class RunningStats {
 public:
  void Add(double x);
  int Count() const { return count_; }
  double Mean() const { return mean_; }
  // Needs two numbers at least; 0 before.
  double Sd() const;

 private:
  int count_ = 0;
  double mean_ = 0;
  double squares_ = 0;  // sum of squared deviations from the mean
};

class GridReport {
 public:
  // A run of grid point `point` (its index in the grid), played with `params`.
  void Add(std::int64_t point, const ModelParams& params, const RunRecord& record);
  // A header and a row per grid point that had runs, columns separated by
  // two blanks at least and each line ended by '\n'. A standard deviation of
  // a single run shows as "-", as do the shares of opinions a preset lacks.
  std::string Table() const;

 private:
  struct Point {
    ModelParams params;
    RunningStats rounds;
    std::vector<RunningStats> shares;  // opinions 1..params.opinionCount; none for a distinct start
    RunningStats surviving;            // the opinions left at the end, for a distinct start
    std::array<int, 3> stops{};        // limit, stable, consensus
    int cycling = 0;                   // runs ending in a cycle of period 2 or more
  };

  std::map<std::int64_t, Point> points_;  // the points that had runs, in grid order
};

}  // namespace vestrel
