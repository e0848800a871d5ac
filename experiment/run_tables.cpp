/*
 * Builds the column lists of the summary, rounds and observables tables, and writes a run's rows
 * from such a list as CSV. Each column carries a function from a TableRow to a typed Cell;
 * WriteCsvRows calls these in list order and CellText makes the text, so a header fits its rows
 * only when both come from the same list. The Add helpers append to the list being built, which
 * makes the order of their calls the order of the columns in the file.
 */
#include "experiment/run_tables.h"

#include <cmath>

#include "experiment/reports.h"
#include "experiment/version.h"
#include "model/number_text.h"

namespace vestrel {
namespace {

RoundRecord RoundOf(const TableRow& row) { return row.record.series[static_cast<std::size_t>(row.round)]; }

// Widens a count to the signed 64-bit alternative of Cell, so that which numeric type a cell holds
// never rests on the integer type of the field it came from.
std::int64_t Whole(std::int64_t value) { return value; }

// Columns name1..name4 of each opinion's agents in `round`; 0 for opinions
// the run lacks. A run of more opinions gives the rest in the long table of
// populations (populations_table.h).
void AddOpinionColumns(std::vector<TableColumn>& columns, const std::string& name,
                       RoundRecord (*round)(const TableRow&)) {
  // Reading population[1] to population[4] is in range even for a run of two opinions: RoundSeries
  // gives each round at least five slots and fills the unused ones with 0.
  for (int k = 1; k <= RoundSeries::kFewestOpinions; ++k)
    columns.push_back({name + std::to_string(k), CellKind::Whole,
                       [round, k](const TableRow& row) -> Cell { return Whole(round(row).population[k]); }});
}

// The cell functions keep the SettingColumn pointer, not a copy, so the pointed-to columns must
// outlive every list built here.
void AddSettingsColumns(std::vector<TableColumn>& columns, const std::vector<const SettingColumn*>& settings) {
  for (const SettingColumn* setting : settings)
    columns.push_back({setting->name, setting->kind,
                       [setting](const TableRow& row) -> Cell {
                         const std::string text = setting->text(row.record.params);
                         // std::stoll throws on text that does not start with a number, so a
                         // setting that may be empty cannot be of kind Whole.
                         if (setting->kind == CellKind::Whole) return Whole(std::stoll(text));
                         double real = 0.0;  // the column's text is the shortest that reads back
                         // A Real whose text ReadDecimal refuses falls through and stays a string
                         // cell, as the remaining kinds do.
                         if (setting->kind == CellKind::Real && ReadDecimal(text, real)) return real;
                         return text;
                       },
                       setting->words, setting->text});
}

TableColumn RoundColumn() {
  return {"round", CellKind::Whole, [](const TableRow& row) -> Cell { return Whole(row.round); }};
}

// The clusters' count, the largest's and the mean size, and the interface density.
void AddObservableColumns(std::vector<TableColumn>& columns,
                          const LatticeObservables& (*observables)(const TableRow&)) {
  columns.push_back({"clusters", CellKind::Whole,
                     [observables](const TableRow& row) -> Cell { return Whole(observables(row).clusters); }});
  columns.push_back({"largest_cluster", CellKind::Whole,
                     [observables](const TableRow& row) -> Cell { return Whole(observables(row).largestCluster); }});
  columns.push_back({"mean_cluster", CellKind::Real,
                     [observables](const TableRow& row) -> Cell { return observables(row).meanCluster; }});
  columns.push_back(
      {"interface", CellKind::Real, [observables](const TableRow& row) -> Cell { return observables(row).interface; }});
}

std::vector<TableColumn> FirstSummaryColumns() {
  std::vector<TableColumn> columns{
      {"run", CellKind::Whole, [](const TableRow& row) -> Cell { return Whole(row.run); }},
      {"seed", CellKind::Unsigned, [](const TableRow& row) -> Cell { return row.record.seed; }},
      {"rounds", CellKind::Whole, [](const TableRow& row) -> Cell { return Whole(row.record.rounds); }},
      {"stop", CellKind::Word, [](const TableRow& row) -> Cell { return StopText(row.record.stopReasons); },
       StopWords()},
  };
  // The init and final columns need a series with at least its start; when the start is the only
  // round, both show the same counts.
  AddOpinionColumns(columns, "init", [](const TableRow& row) -> RoundRecord { return row.record.series.front(); });
  AddOpinionColumns(columns, "final", [](const TableRow& row) -> RoundRecord { return row.record.series.back(); });
  AddSettingsColumns(columns, SettingsColumns());
  columns.push_back(
      {"period", CellKind::Whole, [](const TableRow& row) -> Cell { return Whole(row.record.cycle.period); }});
  columns.push_back({"cycle_start", CellKind::OptionalWhole, [](const TableRow& row) -> Cell {
                       const Cycle& cycle = row.record.cycle;
                       // With period 0 there is no cycle to have a start, so the cell is missing
                       // and its field stays empty instead of reading as round 0.
                       return cycle.period > 0 ? std::optional<std::int64_t>(cycle.start) : std::nullopt;
                     }});
  // Kept apart from the settings above: moving these up would shift period and cycle_start for a
  // reader that goes by position.
  AddSettingsColumns(columns, AddedSettingsColumns());
  columns.push_back(
      {"settled", CellKind::Whole, [](const TableRow& row) -> Cell { return Whole(row.record.settled); }});
  AddObservableColumns(columns,
                       [](const TableRow& row) -> const LatticeObservables& { return row.record.finalObservables; });
  columns.push_back(
      {"version", CellKind::Word, [](const TableRow&) -> Cell { return std::string(VersionText()); }, {VersionText()}});
  columns.push_back({"base_seed", CellKind::Unsigned, [](const TableRow& row) -> Cell { return row.record.baseSeed; }});
  return columns;
}

}  // namespace

std::vector<TableColumn> SummaryColumns(const std::vector<const SettingColumn*>& optional) {
  // Built once, on the first call; each call extends its own copy, so the optional columns of one
  // table never show up in the next.
  static const std::vector<TableColumn> first = FirstSummaryColumns();
  std::vector<TableColumn> columns = first;
  AddSettingsColumns(columns, optional);
  return columns;
}

std::vector<TableColumn> RoundObservablesColumns() {
  std::vector<TableColumn> columns{RoundColumn()};
  AddObservableColumns(columns, [](const TableRow& row) -> const LatticeObservables& {
    // The record must hold observables for the row's round, counted from 0 at the start like the
    // series.
    return row.record.observables[static_cast<std::size_t>(row.round)];
  });
  return columns;
}

std::vector<TableColumn> RoundsColumns(bool observables, const std::vector<const SettingColumn*>& optional) {
  std::vector<TableColumn> columns{
      {"run", CellKind::Whole, [](const TableRow& row) -> Cell { return Whole(row.run); }},
      {"seed", CellKind::Unsigned, [](const TableRow& row) -> Cell { return row.record.seed; }},
      RoundColumn(),
      {"changes", CellKind::Whole, [](const TableRow& row) -> Cell { return Whole(RoundOf(row).changes); }},
  };
  AddOpinionColumns(columns, "pop", RoundOf);
  AddSettingsColumns(columns, SettingsColumns());
  AddSettingsColumns(columns, AddedSettingsColumns());
  if (observables) {
    const std::vector<TableColumn> observed = RoundObservablesColumns();
    // Skips the first observed column, round, which this table already has.
    columns.insert(columns.end(), observed.begin() + 1, observed.end());
  }
  // Last, so that a table with optional settings begins with the same columns as one without.
  AddSettingsColumns(columns, optional);
  return columns;
}

std::string CellText(const Cell& cell) {
  struct Text {
    std::string operator()(std::int64_t value) const { return std::to_string(value); }
    // Has its own overload so that a seed beyond the signed range, such as 2^63, is written
    // 9223372036854775808 and not as a negative number.
    std::string operator()(std::uint64_t value) const { return std::to_string(value); }
    std::string operator()(double value) const { return std::isnan(value) ? std::string() : ShortestText(value); }
    // Text goes out without quotes or escapes, so a word must hold no comma or line break.
    std::string operator()(const std::string& value) const { return value; }
    std::string operator()(const std::optional<std::int64_t>& value) const {
      return value ? std::to_string(*value) : std::string();
    }
  };
  return std::visit(Text{}, cell);
}

std::string CsvHeader(const std::vector<TableColumn>& columns) {
  std::string text;
  for (const TableColumn& column : columns) text.append(text.empty() ? "" : ",").append(column.name);
  return text + "\n";
}

void WriteCsvRows(const std::vector<TableColumn>& columns, int run, const RunRecord& record, bool perRound,
                  const std::function<void(std::string_view)>& write) {
  // A summary's single row carries round 0, which SummaryColumns never reads: its cells take the
  // start and end from the series.
  const int rows = perRound ? static_cast<int>(record.series.size()) : 1;
  std::string text;
  for (int round = 0; round < rows; ++round) {
    const TableRow row{run, record, round};
    text.clear();
    // The comma goes by index, not by whether the text is still empty as in CsvHeader, because an
    // empty first cell still counts as a field.
    for (std::size_t c = 0; c < columns.size(); ++c)
      text.append(c == 0 ? "" : ",").append(CellText(columns[c].cell(row)));
    text += "\n";
    // The buffer is reused for the next row, so `write` must copy what it wants to keep, as
    // CsvRows does by appending.
    write(text);
  }
}

std::string CsvRows(const std::vector<TableColumn>& columns, int run, const RunRecord& record, bool perRound) {
  std::string text;
  WriteCsvRows(columns, run, record, perRound, [&](std::string_view row) { text += row; });
  return text;
}

}  // namespace vestrel
