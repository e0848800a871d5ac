/*
 * Each column pairs a name with a function that reads its cell from a row only when asked. The
 * summary's averages come from the sums kept in the run's record, while the rounds table's
 * measures are worked out from that round's own population counts.
 */
#include "experiment/time_average_tables.h"

#include <algorithm>
#include <cstdint>

namespace vestrel {
namespace {

TableColumn Average(const std::string& name, double (TimeAverages::*average)() const) {
  return {name, CellKind::Real, [average](const TableRow& row) -> Cell { return (row.record.averages.*average)(); }};
}

}  // namespace

std::vector<TableColumn> TimeAverageColumns(const Grid& grid) { return TimeAverageColumns(grid.MostOpinions()); }

std::vector<TableColumn> TimeAverageColumns(int mostOpinions) {
  std::vector<TableColumn> columns{
      {"measured_rounds", CellKind::Whole, [](const TableRow& row) -> Cell { return row.record.averages.Rounds(); }},
      Average("m_mean", &TimeAverages::M),
      Average("m2_mean", &TimeAverages::M2),
      Average("m4_mean", &TimeAverages::M4),
      Average("chi", &TimeAverages::Susceptibility),
      Average("binder", &TimeAverages::Binder),
      Average("surviving_mean", &TimeAverages::Surviving),
      Average("clusters_mean", &TimeAverages::Clusters),
  };
  // rank is captured by value because the cells are read after the loop has ended. With
  // mostOpinions 3, a measured run of 2 opinions gets 0 in share3_mean.
  for (int rank = 1; rank <= mostOpinions; ++rank)
    columns.push_back({"share" + std::to_string(rank) + "_mean", CellKind::Real,
                       [rank](const TableRow& row) -> Cell { return row.record.averages.Share(rank); }});
  return columns;
}

std::vector<TableColumn> RoundMeasureColumns() {
  // (Not std::ranges: the web page's standard library lacks it.)
  const auto counts = [](const TableRow& row) {
    // The opinions' counts start at index 1. row.round indexes the series directly, so the record
    // must have kept its rounds.
    return row.record.series[static_cast<std::size_t>(row.round)].population.subspan(
        1, static_cast<std::size_t>(row.record.params.opinionCount));
  };
  return {{"m", CellKind::Real,
           [counts](const TableRow& row) -> Cell {
             const ModelParams& params = row.record.params;
             const auto c = counts(row);
             // The width is widened first, so the product is formed in 64 bits. Counts 50, 30 and
             // 20 on a 10 by 10 lattice give 0.5.
             return static_cast<double>(*std::max_element(c.begin(), c.end())) /
                    static_cast<double>(std::int64_t{params.width} * params.height);
           }},
          {"surviving", CellKind::Whole, [counts](const TableRow& row) -> Cell {
             const auto c = counts(row);
             return static_cast<std::int64_t>(std::count_if(c.begin(), c.end(), [](std::int32_t n) { return n > 0; }));
           }}};
}

}  // namespace vestrel
