#pragma once
// What the tables say of each opinion's clusters in a run's final lattice:
// columns that end the summary when a sweep asks for them, and the long
// table of cluster sizes, a row per run, opinion and size.

#include <string>
#include <vector>

#include "experiment/run_tables.h"
#include "experiment/sweep.h"

namespace vestrel {

// clusters1..K, largest_cluster1..K and mean_cluster1..K for the most
// opinions K of a point of `grid`: each opinion's clusters, the agents of
// its largest and its agents per cluster (0, 0 and empty for an opinion no
// agent holds). Read from the record's finalClusterSizes.
std::vector<TableColumn> OpinionClusterColumns(const Grid& grid);
// The same for `opinions` opinions.
std::vector<TableColumn> OpinionClusterColumns(int opinions);

// The long table as CSV: its header "run,opinion,size,count", and run
// `run`'s rows, each opinion's sizes smallest first, each ended by '\n'.
std::string ClusterSizesHeader();
std::string ClusterSizesRows(int run, const RunRecord& record);

}  // namespace vestrel
