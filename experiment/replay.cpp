#include "experiment/replay.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <map>
#include <system_error>

#include "experiment/cluster_tables.h"
#include "experiment/decimal.h"
#include "experiment/opinion_tables.h"
#include "experiment/run_tables.h"
#include "experiment/settings_table.h"
#include "experiment/time_average_tables.h"
#include "model/input_error.h"

namespace vestrel {
namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line)
    if (c == ',')
      fields.emplace_back();
    else
      fields.back().push_back(c);
  return fields;
}

// Every column a summary of this version may have.
std::vector<std::string> SummaryColumnNames() {
  ModelParams most;  // a point of the most opinions, with every column of outcomes and shares
  most.opinionCount = kMostOpinions;
  std::vector<TableColumn> columns = SummaryColumns(OptionalSettingsColumns());
  for (TableColumn& column : OptionalOutcomeColumns(Grid(most, {}))) columns.push_back(std::move(column));
  for (TableColumn& column : TimeAverageColumns(kMostOpinions)) columns.push_back(std::move(column));
  for (TableColumn& column : OpinionClusterColumns(kMostOpinions)) columns.push_back(std::move(column));
  std::vector<std::string> names;
  for (const TableColumn& column : columns) names.push_back(column.name);
  return names;
}

// Whether the settings already given cover `setting`: one of them excludes it, or it one of them.
bool Covered(const std::vector<const Setting*>& given, const Setting& setting) {
  // (Not std::ranges: the web page's standard library lacks it.)
  const auto names = [](const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  return std::any_of(given.begin(), given.end(), [&](const Setting* other) {
    return names(other->excludes, setting.name) || names(setting.excludes, other->name);
  });
}

}  // namespace

std::vector<Field> SummaryRowOf(const std::string& path, int run) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw InputError(path + ": cannot read: " + std::generic_category().message(errno));
  std::string line;
  std::vector<std::string> header;
  int number = 0;
  const std::string wanted = std::to_string(run);
  while (std::getline(file, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields = Split(line);
    if (number == 1) {
      if (fields.front() != "run") throw InputError(path + ":1:1: not a summary: its header does not start with run");
      header = std::move(fields);
      continue;
    }
    if (fields.front() != wanted) continue;
    if (fields.size() != header.size())
      throw InputError(path + ":" + std::to_string(number) + ": " + std::to_string(fields.size()) +
                       " fields, but the header names " + std::to_string(header.size()) + " columns");
    std::vector<Field> row;
    for (std::size_t c = 0; c < header.size(); ++c) row.emplace_back(header[c], fields[c]);
    return row;
  }
  if (file.bad()) throw InputError(path + ": cannot read: " + std::generic_category().message(errno));
  if (number == 0) throw InputError(path + ": not a summary: the file is empty");
  throw InputError(path + ": holds no run " + wanted);
}

SweepPlan ReplayPlan(const std::vector<Field>& row, const std::string& where) {
  static const std::vector<std::string> known = SummaryColumnNames();
  std::map<std::string, std::string> fields;
  std::vector<std::string> columns;
  for (const auto& [name, text] : row) {
    if (std::find(known.begin(), known.end(), name) == known.end())
      throw InputError(where + ": column '" + name + "' is not one a summary of this version has (a newer one's?)");
    if (!fields.emplace(name, text).second) throw InputError(where + ": column '" + name + "' is there twice");
    columns.push_back(name);
  }
  const auto field = [&](const std::string& name) -> const std::string& {
    const auto found = fields.find(name);
    if (found == fields.end()) throw InputError(where + ": not a summary row: it has no column '" + name + "'");
    return found->second;
  };
  // Where every summary has a column, the row must too.
  for (const std::string& name : AllSettingsColumnNames())
    if (const auto& optional = OptionalSettingsColumns(); std::none_of(
            optional.begin(), optional.end(), [&](const SettingColumn* column) { return column->name == name; }))
      field(name);

  std::vector<GivenSetting> given;
  std::vector<const Setting*> settings;
  for (const Setting& setting : SettingsTable()) {
    std::string value;
    bool absent = false, empty = true;
    for (const SettingColumn& column : setting.columns) {
      const auto found = fields.find(column.name);
      // A column added since (reach) stands only in the tables of sweeps
      // that set it: its absence is the default.
      if (found == fields.end() && column.since == Publication::Optional && setting.columns.size() > 1) continue;
      absent = absent || found == fields.end();
      if (found == fields.end()) continue;
      // Every agent in reach: the ring count is then the farthest agent's
      // distance, and the value is "all".
      if (column.name == "reach") {
        if (found->second == "all") value = "all";
        break;
      }
      empty = empty && found->second.empty();
      // A size of two columns is one value, WxH.
      value.append(value.empty() ? "" : "x").append(found->second);
    }
    if (absent || empty || setting.columns.empty() || Covered(settings, setting)) continue;
    if (value.find(',') != std::string::npos)
      throw InputError(where + ": " + setting.name + ": '" + value + "' is a list, not one value");
    given.push_back({&setting, value, setting.name});
    settings.push_back(&setting);
  }
  SweepPlan plan;
  try {
    plan.grid = GridOf(given);
  } catch (const InputError& e) {
    throw InputError(where + ": " + e.what());
  }
  const auto whole = [&]<typename T>(const std::string& name, T least) {
    const std::string& text = field(name);
    try {
      return DecimalValue<T>(name, text, least);
    } catch (const InputError& e) {
      throw InputError(where + ": " + e.what());
    }
  };
  plan.seed = whole("seed", std::uint64_t{0});
  plan.replayed = ReplayedRun{whole("run", 1), whole("base_seed", std::uint64_t{0}), columns};
  const std::string& stop = field("stop");
  plan.stopOnCycle = stop == "cycle" || stop.ends_with("+cycle");
  plan.clustersByOpinion = fields.contains("clusters1");  // a row with each opinion's clusters has them again
  if (fields.contains("measured_rounds")) {
    // The rounds from R0 to the end, or none for a run that ended before R0:
    // any R0 beyond its rounds measures the same.
    const int rounds = whole("rounds", 0);
    const auto measured = whole("measured_rounds", 0);
    if (measured > rounds)
      throw InputError(where + ": measured_rounds: " + std::to_string(measured) + " of " + std::to_string(rounds) +
                       " rounds");
    plan.measureFrom = measured > 0 ? rounds - measured + 1 : std::min(rounds, std::numeric_limits<int>::max() - 1) + 1;
  }
  return plan;
}

std::vector<Field> SettingValues(const ModelParams& point) {
  std::vector<Field> values;
  std::vector<const Setting*> settings;
  for (const Setting& setting : SettingsTable())
    if (std::string value = setting.value(point); !value.empty() && !Covered(settings, setting)) {
      values.emplace_back(setting.name, std::move(value));
      settings.push_back(&setting);
    }
  return values;
}

}  // namespace vestrel
