#include "experiment/sweep_tables.h"

#include <algorithm>
#include <iterator>

#include "experiment/opinion_tables.h"
#include "experiment/time_average_tables.h"

namespace vestrel {
namespace {

// (Not std::ranges::move: the web page's standard library lacks it.)
void Append(std::vector<TableColumn>& columns, std::vector<TableColumn> more) {
  std::move(more.begin(), more.end(), std::back_inserter(columns));
}

}  // namespace

std::vector<TableColumn> SweepSummaryColumns(const SweepPlan& plan) {
  std::vector<TableColumn> columns = SummaryColumns(OptionalSettingsColumns(plan.grid));
  Append(columns, OptionalOutcomeColumns(plan.grid));
  if (plan.measureFrom > 0) Append(columns, TimeAverageColumns(plan.grid));
  return columns;
}

std::vector<TableColumn> SweepRoundsColumns(const SweepPlan& plan) {
  std::vector<TableColumn> columns = RoundsColumns(plan.observeRounds, OptionalSettingsColumns(plan.grid));
  if (plan.measureFrom > 0) Append(columns, RoundMeasureColumns());
  return columns;
}

}  // namespace vestrel
