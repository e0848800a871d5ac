#pragma once
// What the runner reports about its runs: the summary table (one row per
// run), the rounds table (one row per run and round), both CSV, and the
// line a run of several prints on standard output.

#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "model/params.h"

namespace vestrel {

// "limit", "stable", "consensus", "cycle", joined by '+' when several fired at once.
std::string StopText(unsigned stopReasons);
// Every text StopText gives a run, which stops for one reason at least.
std::vector<std::string> StopWords();

// Each header and row ends with '\n'. The summary ends with the final
// lattice's cycle: its period (0 when it repeats no earlier round's) and
// the round the cycle began (empty without one).
std::string SummaryHeader();
std::string SummaryRow(int run, const RunRecord& record, const ModelParams& settings);

std::string RoundsHeader();
std::string RoundsRows(int run, const RunRecord& record, const ModelParams& settings);

// "run 2 seed 123 rounds 41 stop stable final 1490 1010": the final
// population of the preset's opinions only.
std::string RunLine(int run, const RunRecord& record, int opinionCount);

}  // namespace vestrel
