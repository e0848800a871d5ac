/*
 * Turns the cluster sizes kept in a run's record into table cells and CSV rows. The column
 * functions build closures that read a row's record only when a cell is asked for, while
 * ClusterSizesRows writes the same sizes out in full. Both number opinions from 1 and pass over
 * entry 0.
 */
#include "experiment/cluster_tables.h"

#include <cmath>
#include <cstdint>

namespace vestrel {
namespace {

// Opinion k's cluster sizes in the final lattice; none for an opinion past the run's.
const std::vector<ClusterSizeCount>& SizesOf(const RunRecord& record, int k) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::vector<ClusterSizeCount> none;
  const auto& sizes = record.finalClusterSizes;
  return static_cast<std::size_t>(k) < sizes.size() ? sizes[static_cast<std::size_t>(k)] : none;
}

std::int64_t ClusterCount(const std::vector<ClusterSizeCount>& sizes) {
  std::int64_t clusters = 0;
  for (const ClusterSizeCount& entry : sizes) clusters += entry.count;
  return clusters;
}

}  // namespace

std::vector<TableColumn> OpinionClusterColumns(const Grid& grid) { return OpinionClusterColumns(grid.MostOpinions()); }

std::vector<TableColumn> OpinionClusterColumns(int opinions) {
  std::vector<TableColumn> columns;
  // Each closure captures k by value, since it outlives the loop. Three loops, not one, keep the
  // columns of a kind together.
  for (int k = 1; k <= opinions; ++k)
    columns.push_back({"clusters" + std::to_string(k), CellKind::Whole,
                       [k](const TableRow& row) -> Cell { return ClusterCount(SizesOf(row.record, k)); }});
  for (int k = 1; k <= opinions; ++k)
    columns.push_back({"largest_cluster" + std::to_string(k), CellKind::Whole, [k](const TableRow& row) -> Cell {
                         // Sizes run smallest first, so the last entry is the largest cluster.
                         const auto& sizes = SizesOf(row.record, k);
                         return std::int64_t{sizes.empty() ? 0 : sizes.back().size};
                       }});
  for (int k = 1; k <= opinions; ++k)
    columns.push_back({"mean_cluster" + std::to_string(k), CellKind::Real, [k](const TableRow& row) -> Cell {
                         // Three clusters of 1 agent and two of 4 make 11 agents in 5 clusters, a
                         // mean of 2.2. An opinion without clusters gives NaN, not a division by
                         // zero.
                         const auto& sizes = SizesOf(row.record, k);
                         std::int64_t agents = 0;
                         for (const ClusterSizeCount& entry : sizes) agents += std::int64_t{entry.size} * entry.count;
                         return sizes.empty() ? std::nan("") : static_cast<double>(agents) / ClusterCount(sizes);
                       }});
  return columns;
}

std::string ClusterSizesHeader() { return "run,opinion,size,count\n"; }

std::string ClusterSizesRows(int run, const RunRecord& record) {
  std::string text;
  const std::string runText = std::to_string(run) + ",";
  for (std::size_t k = 1; k < record.finalClusterSizes.size(); ++k)
    for (const ClusterSizeCount& entry : record.finalClusterSizes[k])
      text.append(runText)
          .append(std::to_string(k))
          .append(",")
          .append(std::to_string(entry.size))
          .append(",")
          .append(std::to_string(entry.count)) += '\n';
  return text;
}

}  // namespace vestrel
