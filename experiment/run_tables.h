#pragma once
// The columns of the tables a sweep writes: the summary, a row per run, and
// the rounds table, a row per run and round. Each column has a name, a kind
// and its value in a row; the CSV files write the values as text and the
// Python module as typed arrays, so both have the same columns in the same
// order. Columns added later go after all earlier ones.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "experiment/batch_run.h"
#include "experiment/settings_table.h"

namespace vestrel {

// What a row is of: a run, and for the rounds table one of its rounds.
struct TableRow {
  int run;
  const RunRecord& record;
  int round = 0;
};

using Cell = std::variant<std::int64_t, std::uint64_t, double, std::string, std::optional<std::int64_t>>;

struct TableColumn {
  std::string name;
  CellKind kind;
  std::function<Cell(const TableRow&)> cell;
  // A Word column's words that come first among its categories; with
  // `setting`, the column's text of a run's settings, by which a host can
  // list the words the points of a grid give it.
  std::vector<std::string> words = {};
  SettingText setting = {};
};

// The summary's columns; with `observables`, the rounds table's gains the
// spatial observables of every round. Both end with the `optional` columns
// of settings (OptionalSettingsColumns).
std::vector<TableColumn> SummaryColumns(const std::vector<const SettingColumn*>& optional = {});
std::vector<TableColumn> RoundsColumns(bool observables, const std::vector<const SettingColumn*>& optional = {});
// A run's rounds with their observables alone: round, clusters,
// largest_cluster, mean_cluster, interface.
std::vector<TableColumn> RoundObservablesColumns();

// A cell as the CSV files write it: whole numbers in decimal, reals in the
// shortest decimal that reads back as the same double, nothing for a
// missing value (a real's NaN among them).
std::string CellText(const Cell& cell);
// The header line, and the rows of one run (one, or one per round with
// `perRound`), each ended by '\n'.
std::string CsvHeader(const std::vector<TableColumn>& columns);
std::string CsvRows(const std::vector<TableColumn>& columns, int run, const RunRecord& record, bool perRound);
// The same rows handed to `write` one at a time, so that a run of millions
// of rounds never holds its whole table as text.
void WriteCsvRows(const std::vector<TableColumn>& columns, int run, const RunRecord& record, bool perRound,
                  const std::function<void(std::string_view)>& write);

}  // namespace vestrel
