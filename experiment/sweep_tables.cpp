#include "experiment/sweep_tables.h"

#include <algorithm>
#include <iterator>

#include "experiment/cluster_tables.h"
#include "experiment/opinion_tables.h"
#include "experiment/time_average_tables.h"

namespace vestrel {
namespace {

// (Not std::ranges::move: the web page's standard library lacks it.)
void Append(std::vector<TableColumn>& columns, std::vector<TableColumn> more) {
  std::move(more.begin(), more.end(), std::back_inserter(columns));
}

bool Names(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The optional settings columns of the plan's tables: those its grid sets,
// or those of the sweep whose run it replays.
std::vector<const SettingColumn*> OptionalSettings(const SweepPlan& plan) {
  if (!plan.replayed) return OptionalSettingsColumns(plan.grid);
  std::vector<const SettingColumn*> columns = OptionalSettingsColumns();
  columns.erase(
      std::remove_if(columns.begin(), columns.end(),
                     [&](const SettingColumn* column) { return !Names(plan.replayed->columns, column->name); }),
      columns.end());
  return columns;
}

std::vector<TableColumn> OptionalOutcomes(const SweepPlan& plan) {
  if (!plan.replayed) return OptionalOutcomeColumns(plan.grid);
  ModelParams many;  // a point whose sweep has every outcome column
  many.opinionCount = kOpinionColumns + 1;
  std::vector<TableColumn> columns = OptionalOutcomeColumns(Grid(many, {}));
  columns.erase(std::remove_if(columns.begin(), columns.end(),
                               [&](const TableColumn& column) { return !Names(plan.replayed->columns, column.name); }),
                columns.end());
  return columns;
}

// A replayed run's sweep may have had points of more opinions: its summary
// has a share column of each.
std::vector<TableColumn> TimeAverageColumnsOf(const SweepPlan& plan) {
  if (!plan.replayed) return TimeAverageColumns(plan.grid);
  int most = plan.grid.At(0).opinionCount;
  while (Names(plan.replayed->columns, "share" + std::to_string(most + 1) + "_mean")) ++most;
  return TimeAverageColumns(most);
}

// The same for each opinion's clusters.
std::vector<TableColumn> OpinionClusterColumnsOf(const SweepPlan& plan) {
  if (!plan.replayed) return OpinionClusterColumns(plan.grid);
  int most = plan.grid.At(0).opinionCount;
  while (Names(plan.replayed->columns, "clusters" + std::to_string(most + 1))) ++most;
  return OpinionClusterColumns(most);
}

}  // namespace

std::vector<TableColumn> SweepSummaryColumns(const SweepPlan& plan) {
  std::vector<TableColumn> columns = SummaryColumns(OptionalSettings(plan));
  Append(columns, OptionalOutcomes(plan));
  if (plan.measureFrom > 0) Append(columns, TimeAverageColumnsOf(plan));
  if (plan.clustersByOpinion) Append(columns, OpinionClusterColumnsOf(plan));
  return columns;
}

std::vector<TableColumn> SweepRoundsColumns(const SweepPlan& plan) {
  std::vector<TableColumn> columns = RoundsColumns(plan.observeRounds, OptionalSettings(plan));
  const std::vector<TableColumn> measures = RoundMeasureColumns();  // m, surviving
  if (plan.measureFrom > 0) {
    Append(columns, measures);
  } else if (plan.grid.AnyValue([](const ModelParams& p) { return p.start == StartKind::Distinct || p.ratchet; })) {
    // Sweeps of opinions that die out follow how many survive each round.
    columns.push_back(measures.back());
  }
  return columns;
}

}  // namespace vestrel
