#pragma once
// What the tables say of runs of many opinions. The summary and the rounds
// table keep their columns of opinions 1..4 (init1..init4, final1..final4,
// pop1..pop4), so that every sweep of at most four opinions writes the bytes
// it always has; a sweep of more opinions gains a summary column of the
// opinions that survive, and any sweep may write its populations as a long
// table, a row per run, round and opinion.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/run_tables.h"
#include "experiment/sweep.h"

namespace vestrel {

// The opinions the summary's columns hold, and the rounds table's.
inline constexpr int kOpinionColumns = RoundSeries::kFewestOpinions;

// The summary's columns of outcomes a sweep of `grid` adds after all others:
// `surviving` (the opinions that hold an agent at the end) when a point has
// more than kOpinionColumns opinions, else none.
std::vector<TableColumn> OptionalOutcomeColumns(const Grid& grid);

// Calls row(round, opinion, count) for each row of a run in the long table
// of populations: a row per round and opinion of the run, rounds from 0
// (the start).
template <typename Row>
void ForEachPopulation(const RunRecord& record, Row&& row) {
  for (std::size_t round = 0; round < record.series.size(); ++round) {
    const RoundRecord counts = record.series[round];
    for (int k = 1; k <= record.params.opinionCount; ++k)
      row(static_cast<std::int64_t>(round), k, std::int64_t{counts.population[k]});
  }
}

// That table as CSV: its header "run,round,opinion,count", and run `run`'s
// rows, each ended by '\n' and handed to `write` one at a time.
std::string PopulationsHeader();
void WritePopulationsRows(int run, const RunRecord& record, const std::function<void(std::string_view)>& write);

}  // namespace vestrel
