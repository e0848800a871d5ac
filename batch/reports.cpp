/*
 * Formats finished runs as CSV rows or a line of plain text, keeping no state. A header and its
 * rows are built separately but must list the same columns in the same order, so a column added to
 * one goes into the other at the same place.
 */
#include "batch/reports.h"

#include "batch/settings_table.h"
#include "model/run_state.h"

namespace vestrel {
namespace {

// Opinions count from 1, so population[0] is left out. The separator leads each number, so the
// result can follow a field directly: 1490 and 1010 with ' ' give " 1490 1010".
std::string Populations(const RoundRecord& round, int opinions, char separator) {
  std::string text;
  for (int k = 1; k <= opinions; ++k) text += separator + std::to_string(round.population[k]);
  return text;
}

std::string NumberedColumns(const std::string& name) {
  std::string text;
  for (int k = 1; k <= kMaxOpinions; ++k) text += "," + name + std::to_string(k);
  return text;
}

// The fields joined, each after a comma.
std::string Fields(const std::vector<std::string>& fields) {
  std::string text;
  for (const auto& field : fields) text += "," + field;
  return text;
}

}  // namespace

std::string StopText(unsigned stopReasons) {
  std::string text;
  // The order here, not the bit values, fixes the order of the names: kStopCycle | kStopLimit
  // gives "limit+cycle".
  for (const auto& [bit, name] : {std::pair<unsigned, const char*>{kStopLimit, "limit"},
                                  {kStopStable, "stable"},
                                  {kStopConsensus, "consensus"},
                                  {kStopCycle, "cycle"}})
    if ((stopReasons & bit) != 0) text.append(text.empty() ? "" : "+").append(name);
  return text;
}

std::vector<std::string> StopWords() {
  std::vector<std::string> words;
  // Counting reaches each combination once, 15 in all, only while the flags are the four lowest
  // bits; a gap would add empty or repeated texts.
  for (unsigned reasons = 1; reasons <= (kStopLimit | kStopStable | kStopConsensus | kStopCycle); ++reasons)
    words.push_back(StopText(reasons));
  return words;
}

std::string SummaryHeader() {
  return "run,seed,rounds,stop" + NumberedColumns("init") + NumberedColumns("final") + Fields(SettingsColumnNames()) +
         ",period,cycle_start\n";
}

std::string SummaryRow(int run, const RunRecord& record, const ModelParams& settings) {
  // The series must not be empty: its first entry fills the init columns, its last the final ones.
  // Without a cycle the last field is blank but keeps its comma, so the column count holds.
  return std::to_string(run) + "," + std::to_string(record.seed) + "," + std::to_string(record.rounds) + "," +
         StopText(record.stopReasons) + Populations(record.series.front(), kMaxOpinions, ',') +
         Populations(record.series.back(), kMaxOpinions, ',') + Fields(SettingsColumnValues(settings)) + "," +
         std::to_string(record.cycle.period) + "," +
         (record.cycle.period > 0 ? std::to_string(record.cycle.start) : std::string()) + "\n";
}

std::string RoundsHeader() {
  return "run,seed,round,changes" + NumberedColumns("pop") + Fields(SettingsColumnNames()) + "\n";
}

std::string RoundsRows(int run, const RunRecord& record, const ModelParams& settings) {
  const std::string prefix = std::to_string(run) + "," + std::to_string(record.seed) + ",";
  const std::string suffix = Fields(SettingsColumnValues(settings)) + "\n";
  std::string text;
  for (std::size_t round = 0; round < record.series.size(); ++round) {
    const RoundRecord& r = record.series[round];
    text +=
        prefix + std::to_string(round) + "," + std::to_string(r.changes) + Populations(r, kMaxOpinions, ',') + suffix;
  }
  return text;
}

// Ends without a newline, unlike the CSV rows.
std::string RunLine(int run, const RunRecord& record, int opinionCount) {
  return "run " + std::to_string(run) + " seed " + std::to_string(record.seed) + " rounds " +
         std::to_string(record.rounds) + " stop " + StopText(record.stopReasons) + " final" +
         Populations(record.series.back(), opinionCount, ' ');
}

}  // namespace vestrel
