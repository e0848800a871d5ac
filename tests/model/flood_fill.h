#pragma once
// An independent labelling of a lattice's clusters for the tests: a plain
// flood fill, against which the union-find of model/observables is held.

#include <map>
#include <utility>
#include <vector>

#include "model/lattice.h"
#include "model/observables.h"

namespace vestrel {

// Flood fill from each unlabelled cell in scan order, each cell visiting its
// four neighbours as the lattice's edges allow.
inline std::vector<std::int32_t> FloodLabels(const LatticeGrid& lattice, bool torus) {
  const int width = lattice.Width();
  const int height = lattice.Height();
  std::vector<std::int32_t> labels(static_cast<std::size_t>(lattice.CellCount()));
  std::int32_t count = 0;
  for (int start = 0; start < lattice.CellCount(); ++start) {
    if (labels[start] != 0) continue;
    labels[start] = ++count;
    std::vector<int> open{start};
    while (!open.empty()) {
      const int x = open.back() % width + 1;
      const int y = open.back() / width + 1;
      open.pop_back();
      for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
        if (torus) nx = (nx + width - 1) % width + 1, ny = (ny + height - 1) % height + 1;
        if (nx < 1 || nx > width || ny < 1 || ny > height || lattice[nx][ny] != lattice[x][y]) continue;
        auto& label = labels[static_cast<std::size_t>((ny - 1) * width + nx - 1)];
        if (label == 0) label = count, open.push_back((ny - 1) * width + nx - 1);
      }
    }
  }
  return labels;
}

// Each opinion's cluster sizes as the flood fill's clusters give them: a
// histogram of sizes per opinion, the opinion of a cluster its cells'.
inline std::vector<std::vector<ClusterSizeCount>> FloodSizesByOpinion(const LatticeGrid& lattice, bool torus,
                                                                      int opinions) {
  const std::vector<std::int32_t> labels = FloodLabels(lattice, torus);
  std::vector<int> size(labels.size() + 1), opinionOf(labels.size() + 1);
  for (int i = 0; i < lattice.CellCount(); ++i) {
    ++size[labels[i]];
    opinionOf[labels[i]] = lattice[i % lattice.Width() + 1][i / lattice.Width() + 1];
  }
  std::vector<std::map<int, int>> histogram(opinions + 1);
  for (std::size_t label = 1; label < size.size(); ++label)
    if (size[label] > 0) ++histogram[opinionOf[label]][size[label]];
  std::vector<std::vector<ClusterSizeCount>> sizes(opinions + 1);
  for (int k = 1; k <= opinions; ++k)
    for (const auto& [clusterSize, count] : histogram[k]) sizes[k].push_back({clusterSize, count});
  return sizes;
}

}  // namespace vestrel
