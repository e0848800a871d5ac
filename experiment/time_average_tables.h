#pragma once
// The tables' columns of time averages (time_averages.h), which a sweep's
// tables hold only when its runs measure them, after all their other
// columns, so that every other table keeps its bytes.

#include <vector>

#include "experiment/run_tables.h"
#include "experiment/sweep.h"

namespace vestrel {

// The summary's: measured_rounds (the rounds averaged), m_mean, m2_mean,
// m4_mean, chi, binder, surviving_mean, clusters_mean, and share1_mean to
// shareN_mean for N the most opinions of a point of `grid`. A run that
// measured no round has each average missing (NaN).
std::vector<TableColumn> TimeAverageColumns(const Grid& grid);
// The same for `mostOpinions` opinions.
std::vector<TableColumn> TimeAverageColumns(int mostOpinions);
// The rounds table's: each round's m (the largest opinion's share of the
// agents) and surviving (the opinions that hold an agent).
std::vector<TableColumn> RoundMeasureColumns();

}  // namespace vestrel
