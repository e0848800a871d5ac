/*
 * Turns a run's stop flags and last round into text; StopText alone holds the stop wording, and
 * both RunLine and StopWords go through it, so the words listed for a table match the ones a run
 * prints.
 */
#include "experiment/reports.h"

#include "model/run_state.h"

namespace vestrel {
namespace {

std::string Populations(const RoundRecord& round, int opinions, char separator) {
  std::string text;
  for (int k = 1; k <= opinions; ++k) text += separator + std::to_string(round.population[k]);
  return text;
}

}  // namespace

std::string StopText(unsigned stopReasons) {
  std::string text;
  for (const auto& [bit, name] : {std::pair<unsigned, const char*>{kStopLimit, "limit"},
                                  {kStopStable, "stable"},
                                  {kStopConsensus, "consensus"},
                                  {kStopCycle, "cycle"}})
    if ((stopReasons & bit) != 0) text.append(text.empty() ? "" : "+").append(name);
  return text;
}

std::vector<std::string> StopWords() {
  std::vector<std::string> words;
  // The OR of the four flags is the largest combination, so counting up to it reaches each one; 0
  // is left out because its text is empty.
  for (unsigned reasons = 1; reasons <= (kStopLimit | kStopStable | kStopConsensus | kStopCycle); ++reasons)
    words.push_back(StopText(reasons));
  return words;
}

std::string RunLine(int run, const RunRecord& record, int opinionCount) {
  return "run " + std::to_string(run) + " seed " + std::to_string(record.seed) + " rounds " +
         std::to_string(record.rounds) + " stop " + StopText(record.stopReasons) + " final" +
         Populations(record.series.back(), opinionCount, ' ');
}

}  // namespace vestrel
