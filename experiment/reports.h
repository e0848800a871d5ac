#pragma once
// How the runner names a run's stop, and the line a run of several prints
// on standard output. (The tables' columns are in run_tables.h.)

#include <string>
#include <vector>

#include "experiment/batch_run.h"
#include "model/params.h"

namespace vestrel {

// "limit", "stable", "consensus", "cycle", joined by '+' when several fired at once.
std::string StopText(unsigned stopReasons);
// Every text StopText gives a run, which stops for one reason at least.
std::vector<std::string> StopWords();

// "run 2 seed 123 rounds 41 stop stable final 1490 1010": the final
// population of the preset's opinions only.
std::string RunLine(int run, const RunRecord& record, int opinionCount);

}  // namespace vestrel
