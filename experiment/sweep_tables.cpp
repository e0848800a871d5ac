#include "experiment/sweep_tables.h"

#include <algorithm>
#include <iterator>

#include "experiment/opinion_tables.h"
#include "experiment/time_average_tables.h"

namespace vestrel {
namespace {

bool Names(const std::vector<std::string>& names, const std::string& name) {
  return std::ranges::find(names, name) != names.end();
}

// The optional settings columns of the plan's tables: those its grid sets,
// or those of the sweep whose run it replays.
std::vector<const SettingColumn*> OptionalSettings(const SweepPlan& plan) {
  if (!plan.replayed) return OptionalSettingsColumns(plan.grid);
  std::vector<const SettingColumn*> columns = OptionalSettingsColumns();
  std::erase_if(columns, [&](const SettingColumn* column) { return !Names(plan.replayed->columns, column->name); });
  return columns;
}

std::vector<TableColumn> OptionalOutcomes(const SweepPlan& plan) {
  if (!plan.replayed) return OptionalOutcomeColumns(plan.grid);
  ModelParams many;  // a point whose sweep has every outcome column
  many.opinionCount = kOpinionColumns + 1;
  std::vector<TableColumn> columns = OptionalOutcomeColumns(Grid(many, {}));
  std::erase_if(columns, [&](const TableColumn& column) { return !Names(plan.replayed->columns, column.name); });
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

}  // namespace

std::vector<TableColumn> SweepSummaryColumns(const SweepPlan& plan) {
  std::vector<TableColumn> columns = SummaryColumns(OptionalSettings(plan));
  std::ranges::move(OptionalOutcomes(plan), std::back_inserter(columns));
  if (plan.measureFrom > 0) std::ranges::move(TimeAverageColumnsOf(plan), std::back_inserter(columns));
  return columns;
}

std::vector<TableColumn> SweepRoundsColumns(const SweepPlan& plan) {
  std::vector<TableColumn> columns = RoundsColumns(plan.observeRounds, OptionalSettings(plan));
  if (plan.measureFrom > 0) std::ranges::move(RoundMeasureColumns(), std::back_inserter(columns));
  return columns;
}

}  // namespace vestrel
