/*
 * Gathers the runs of a sweep into running statistics per grid point and prints them as an aligned
 * text table. Add folds one finished run into its point, so no run record has to be kept. Table
 * first decides from all points together which columns are needed, then builds the header and the
 * rows under those same conditions, and Aligned pads the result.
 */
#include "batch/grid_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "experiment/reports.h"
#include "experiment/settings_table.h"
#include "model/presets.h"
#include "model/run_state.h"

namespace vestrel {
namespace {

// The order is shared with Point::stops and with the "limit", "stable", "consensus" headings in
// Table; change all three together.
constexpr std::array<unsigned, 3> kStopBits{kStopLimit, kStopStable, kStopConsensus};

// Whatever the locale: a decimal point, never a comma.
std::string Fixed(double value, int decimals) {
  char text[64];
  // to_chars writes no terminating zero, so the string is built from its end pointer.
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  return std::string(text, end);
}

void AddStats(std::vector<std::string>& row, const RunningStats& stats, int decimals) {
  row.push_back(Fixed(stats.Mean(), decimals));
  // Sd() gives 0 for a single number, which would read as runs that all agreed; hence the dash.
  row.push_back(stats.Count() >= 2 ? Fixed(stats.Sd(), decimals) : "-");
}

// The rows with every column as wide as its widest cell.
std::string Aligned(const std::vector<std::vector<std::string>>& rows) {
  // The first row sets the number of columns: a later row with more cells would index past widths.
  std::vector<std::size_t> widths(rows.front().size());
  for (const auto& row : rows)
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // The last cell gets no padding, so lines carry no trailing blanks.
      if (c + 1 < row.size()) line += std::string(widths[c] - row[c].size() + 2, ' ');
    }
    text += line + "\n";
  }
  return text;
}

}  // namespace

void RunningStats::Add(double x) {
  ++count_;
  const double delta = x - mean_;
  mean_ += delta / count_;
  // One factor uses the mean before this number, the other the mean after it. For 2 then 4: delta
  // is 2, the mean becomes 3, squares_ grows by 2 * 1 = 2, and Sd() is sqrt(2 / 1), about 1.41.
  squares_ += delta * (x - mean_);
}

double RunningStats::Sd() const { return count_ < 2 ? 0.0 : std::sqrt(squares_ / (count_ - 1)); }

void GridReport::Add(std::int64_t point, const ModelParams& params, const RunRecord& record) {
  Point& p = points_[point];
  p.params = params;
  p.rounds.Add(record.rounds);
  const double agents = static_cast<double>(params.width) * params.height;
  // The last entry of the series is the final round, so the record must hold at least one. Index 0
  // of the population is no opinion and is left out in both branches below.
  const auto final = record.series.back().population;
  if (params.start == StartKind::Distinct) {
    // An opinion an agent: the opinions that survive say more than each share.
    p.surviving.Add(static_cast<double>(std::ranges::count_if(final.subspan(1), [](std::int32_t n) { return n > 0; })));
  } else {
    // Slot 0 stays unused so that k indexes directly. Runs of one point share their opinion count,
    // so after the first run this changes nothing.
    p.shares.resize(static_cast<std::size_t>(params.opinionCount) + 1);
    for (int k = 1; k <= params.opinionCount; ++k) p.shares[k].Add(final[k] / agents);
  }
  // The reasons are separate bits: a run that stopped for two of them at once counts under both,
  // and the stop columns may add up to more than the runs.
  for (std::size_t i = 0; i < kStopBits.size(); ++i) p.stops[i] += (record.stopReasons & kStopBits[i]) != 0;
  // Period 1 is a lattice equal to the round before it, which stands still rather than cycles.
  p.cycling += record.cycle.period >= 2;
}

std::string GridReport::Table() const {
  int opinions = 0;  // share columns: as many as the largest preset of the grid has opinions
  bool distinct = false;
  for (const auto& [index, p] : points_) {
    // The cast comes before the subtraction: a distinct start has no shares, giving -1, which max
    // discards, where an unsigned size would wrap around.
    opinions = std::max(opinions, static_cast<int>(p.shares.size()) - 1);
    distinct = distinct || p.params.start == StartKind::Distinct;
  }

  // The shares column only where the preset column cannot say them, and a
  // later setting's only where a point sets it, so that the table of
  // earlier grids reads as it always has.
  std::vector<const SettingColumn*> columns = SettingsColumns();
  const auto anyPoint = [this](const std::function<bool(const ModelParams&)>& test) {
    return std::ranges::any_of(points_, [&](const auto& point) { return test(point.second.params); });
  };
  if (anyPoint([](const ModelParams& p) { return PresetOf(p) == nullptr; }))
    std::ranges::copy(AddedSettingsColumns(), std::back_inserter(columns));
  for (const SettingColumn* column : OptionalSettingsColumns())
    if (anyPoint([column](const ModelParams& p) { return DiffersFromDefault(*column, p); })) columns.push_back(column);
  const auto settingsOf = [&](const ModelParams& params) {
    std::vector<std::string> values;
    for (const SettingColumn* column : columns) values.push_back(column->text(params));
    return values;
  };
  // Starts with one empty row, the header. Its cells must be added in the same order and under the
  // same conditions as those of the point rows below.
  std::vector<std::vector<std::string>> rows{{}};
  for (const SettingColumn* column : columns) rows[0].push_back(column->name);
  for (const char* name : {"runs", "rounds_mean", "rounds_sd"}) rows[0].push_back(name);
  for (int k = 1; k <= opinions; ++k)
    for (const char* stat : {"_mean", "_sd"}) rows[0].push_back("share" + std::to_string(k) + stat);
  if (distinct)
    for (const char* name : {"surviving_mean", "surviving_sd"}) rows[0].push_back(name);
  for (const char* name : {"limit", "stable", "consensus", "cycling"}) rows[0].push_back(name);

  for (const auto& [index, p] : points_) {
    std::vector<std::string> row = settingsOf(p.params);
    row.push_back(std::to_string(p.rounds.Count()));
    AddStats(row, p.rounds, 2);
    for (int k = 1; k <= opinions; ++k) {
      // With points of 3 and 5 opinions, the first has 4 slots, so k = 4 and 5 get a dash for both
      // mean and deviation. A distinct start gets dashes for every k.
      if (k < static_cast<int>(p.shares.size())) {
        AddStats(row, p.shares[k], 4);
      } else {
        row.insert(row.end(), 2, "-");
      }
    }
    if (distinct) {
      if (p.params.start == StartKind::Distinct)
        AddStats(row, p.surviving, 2);
      else
        row.insert(row.end(), 2, "-");
    }
    for (const int count : p.stops) row.push_back(std::to_string(count));
    row.push_back(std::to_string(p.cycling));
    rows.push_back(std::move(row));
  }
  return Aligned(rows);
}

}  // namespace vestrel
