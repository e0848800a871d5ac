/*
 * Turns a run's per-round population counts into an extra summary column and the rows of a long
 * CSV table.
 */
#include "experiment/opinion_tables.h"

namespace vestrel {

std::vector<TableColumn> OptionalOutcomeColumns(const Grid& grid) {
  if (grid.MostOpinions() <= kOpinionColumns) return {};
  return {{"surviving", CellKind::Whole, [](const TableRow& row) -> Cell {
             // The series must hold at least one round, as back() on an empty one is undefined.
             const RoundRecord last = row.record.series.back();
             std::int64_t surviving = 0;
             // Opinions count from 1; final counts 5, 0, 3, 0, 2 give 3.
             for (int k = 1; k <= row.record.params.opinionCount; ++k) surviving += last.population[k] > 0;
             return surviving;
           }}};
}

std::string PopulationsHeader() { return "run,round,opinion,count\n"; }

void WritePopulationsRows(int run, const RunRecord& record, const std::function<void(std::string_view)>& write) {
  std::string text;
  const std::string runText = std::to_string(run) + ",";
  ForEachPopulation(record, [&](std::int64_t round, int opinion, std::int64_t count) {
    // Each row overwrites the same buffer, so `write` must use or copy its view before returning.
    text.assign(runText).append(std::to_string(round)).append(",").append(std::to_string(opinion));
    text.append(",").append(std::to_string(count)) += '\n';
    write(text);
  });
}

}  // namespace vestrel
