#include "experiment/sweep_tables.h"

#include <algorithm>
#include <iterator>

#include "experiment/cluster_tables.h"
#include "experiment/opinion_tables.h"
#include "experiment/time_average_tables.h"

namespace vestrel {

std::vector<TableColumn> SweepSummaryColumns(const SweepPlan& plan) {
  std::vector<TableColumn> columns = SummaryColumns(OptionalSettingsColumns(plan.grid));
  std::ranges::move(OptionalOutcomeColumns(plan.grid), std::back_inserter(columns));
  if (plan.measureFrom > 0) std::ranges::move(TimeAverageColumns(plan.grid), std::back_inserter(columns));
  if (plan.clustersByOpinion) std::ranges::move(OpinionClusterColumns(plan.grid), std::back_inserter(columns));
  return columns;
}

std::vector<TableColumn> SweepRoundsColumns(const SweepPlan& plan) {
  std::vector<TableColumn> columns = RoundsColumns(plan.observeRounds, OptionalSettingsColumns(plan.grid));
  if (plan.measureFrom > 0) std::ranges::move(RoundMeasureColumns(), std::back_inserter(columns));
  return columns;
}

}  // namespace vestrel
