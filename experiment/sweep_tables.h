#pragma once
// The columns of the tables a sweep writes, as its plan asks for them: the
// runner's CSV files and Python's DataFrames of one sweep have the same.

#include <vector>

#include "experiment/run_tables.h"
#include "experiment/sweep_plan.h"

namespace vestrel {

// The summary's: its columns, those of the optional settings the grid
// sets, surviving in a sweep of many opinions, then the time averages
// when the plan measures them, then each opinion's clusters when it asks.
std::vector<TableColumn> SweepSummaryColumns(const SweepPlan& plan);
// The rounds table's: its columns, with the observables of every round
// when the plan keeps them, those of the optional settings, then each
// round's measures when the plan measures time averages.
std::vector<TableColumn> SweepRoundsColumns(const SweepPlan& plan);

}  // namespace vestrel
