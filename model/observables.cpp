#include "model/observables.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace vestrel {
namespace {

// A union-find forest of the cells in one array, a cell (x, y) at
// (x - 1) * height + (y - 1), column by column as the lattice is stored:
// entry j is the index of a cell of the same cluster nearer the root, or,
// negative, marks a root and holds minus its cluster's size. Union by size
// and path halving make the finds almost linear (inverse Ackermann) in the
// cells.
class Forest {
 public:
  explicit Forest(std::int32_t* entry) : entry_(entry) {}

  std::int32_t Root(std::int32_t j) {
    while (entry_[j] >= 0) {
      const std::int32_t parent = entry_[j];
      if (entry_[parent] < 0) return parent;
      entry_[j] = entry_[parent];  // skip to the grandparent
      j = entry_[j];
    }
    return j;
  }

  // Joins the clusters of root `root` and of cell `j`; returns the joined root.
  std::int32_t Join(std::int32_t root, std::int32_t j) {
    j = Root(j);
    if (root == j) return root;
    if (entry_[root] > entry_[j]) std::swap(root, j);  // root the larger
    entry_[root] += entry_[j];
    entry_[j] = root;
    return root;
  }

 private:
  std::int32_t* entry_;
};

// Fills entry[0, cells) with the forest of the clusters of `lattice` and
// returns its unlike nearest-neighbour pairs: each cell with its upper and
// left neighbour, and on a torus each edge cell with the one across the
// edge, which is each cell with its lower and right neighbour once over.
std::int64_t Build(const LatticeGrid& lattice, bool torus, std::int32_t* entry) {
  const int width = lattice.Width();
  const int height = lattice.Height();
  Forest forest(entry);
  std::int64_t unlike = 0;
  std::int32_t j = 0;
  std::int32_t root = 0;  // the root of cell j - 1's cluster
  for (int x = 1; x <= width; ++x) {
    const Opinion* column = lattice[x];
    const Opinion* left = lattice[x - 1];
    for (int y = 1; y <= height; ++y, ++j) {
      const Opinion here = column[y];
      const bool likeUp = y > 1 && column[y - 1] == here;
      if (likeUp) {
        entry[j] = root;
        --entry[root];
      } else {
        entry[j] = -1;
        root = j;
        unlike += y > 1;
      }
      if (x == 1) continue;
      if (left[y] != here)
        ++unlike;
      else if (!(likeUp && left[y - 1] == here))  // else joined through (x - 1, y - 1) already
        root = forest.Join(root, j - height);
    }
  }
  if (torus) {
    // Column width meets column 1, and row height row 1.
    const auto acrossEdge = [&](std::int32_t a, std::int32_t b, bool like) {
      if (like)
        forest.Join(forest.Root(a), b);
      else
        ++unlike;
    };
    const std::int32_t lastColumn = (width - 1) * height;
    for (int y = 1; y <= height; ++y) acrossEdge(lastColumn + y - 1, y - 1, lattice[width][y] == lattice[1][y]);
    for (int x = 1; x <= width; ++x) {
      const std::int32_t top = (x - 1) * height;
      acrossEdge(top + height - 1, top, lattice[x][height] == lattice[x][1]);
    }
  }
  return unlike;
}

}  // namespace

std::vector<std::int32_t> ClusterLabels(const LatticeGrid& lattice, bool torus) {
  const std::int32_t cells = lattice.CellCount();
  std::vector<std::int32_t> labels(static_cast<std::size_t>(cells));
  if (cells == 0) return labels;
  // Left uninitialised, as Build writes every entry (std::make_unique_for_overwrite, where the library has it).
  const std::unique_ptr<std::int32_t[]> entry(new std::int32_t[static_cast<std::size_t>(cells)]);
  Build(lattice, torus, entry.get());
  // Row by row, each cell takes its root's label, the root getting the next
  // one when the cell is its cluster's first. A labelled entry holds
  // -cells - label: below every size, and a root to the finds after it.
  Forest forest(entry.get());
  const int height = lattice.Height();
  std::int32_t count = 0;
  std::size_t i = 0;
  for (int y = 0; y < height; ++y)
    for (std::int32_t j = y; j < cells; j += height, ++i) {
      const std::int32_t root = forest.Root(j);
      if (entry[root] >= -cells) entry[root] = -cells - ++count;
      entry[j] = entry[root];
      labels[i] = -cells - entry[j];
    }
  return labels;
}

std::vector<std::vector<ClusterSizeCount>> ClusterSizesByOpinion(const LatticeGrid& lattice, bool torus,
                                                                 int opinionCount) {
  const std::int32_t cells = lattice.CellCount();
  std::vector<std::vector<std::int32_t>> sizes(static_cast<std::size_t>(std::max(opinionCount, 0)) + 1);
  if (cells > 0) {
    std::vector<std::int32_t> entry(static_cast<std::size_t>(cells));
    Build(lattice, torus, entry.data());
    // A root's entry holds minus its cluster's size; its cell, column by column, gives the opinion.
    const int height = lattice.Height();
    for (std::int32_t j = 0; j < cells; ++j) {
      if (entry[j] >= 0) continue;
      const std::size_t opinion = lattice[j / height + 1][j % height + 1];
      if (opinion >= sizes.size()) sizes.resize(opinion + 1);
      sizes[opinion].push_back(-entry[j]);
    }
  }
  std::vector<std::vector<ClusterSizeCount>> counted(sizes.size());
  for (std::size_t k = 1; k < sizes.size(); ++k) {
    std::sort(sizes[k].begin(), sizes[k].end());  // (not std::ranges: the page's library lacks it)
    for (const std::int32_t size : sizes[k])
      if (!counted[k].empty() && counted[k].back().size == size)
        ++counted[k].back().count;
      else
        counted[k].push_back({size, 1});
  }
  return counted;
}

LatticeObservables Observe(const LatticeGrid& lattice, bool torus) {
  std::vector<std::int32_t> scratch;
  return Observe(lattice, torus, scratch);
}

LatticeObservables Observe(const LatticeGrid& lattice, bool torus, std::vector<std::int32_t>& scratch) {
  LatticeObservables observed;
  const std::int32_t cells = lattice.CellCount();
  if (cells == 0) return observed;
  scratch.resize(static_cast<std::size_t>(cells));
  const std::int64_t unlike = Build(lattice, torus, scratch.data());
  for (const std::int32_t entry : scratch)
    if (entry < 0) {
      ++observed.clusters;
      observed.largestCluster = std::max(observed.largestCluster, -entry);
    }
  observed.meanCluster = static_cast<double>(cells) / observed.clusters;
  const std::int64_t width = lattice.Width();
  const std::int64_t height = lattice.Height();
  const std::int64_t pairs = torus ? 2 * width * height : width * (height - 1) + height * (width - 1);
  observed.interface = pairs == 0 ? 0 : static_cast<double>(unlike) / static_cast<double>(pairs);
  return observed;
}

}  // namespace vestrel
