#pragma once
// Spatial observables of a lattice: its clusters (connected cells of one
// opinion, 4-neighbour adjacency) and its interface density. Pure functions
// in time linear in the agents (up to the inverse Ackermann function of
// union-find); on a torus the cells across each edge are neighbours.

#include <cstdint>
#include <vector>

#include "model/lattice.h"

namespace vestrel {

// The cluster label of every cell, 1..n, in scan order: the entry of cell
// (x, y) is at (y - 1) * width + (x - 1), row by row as the Python arrays of
// shape (height, width) hold it. Clusters are numbered in the order of their
// first cell in that scan, so the first cell's label is 1.
std::vector<std::int32_t> ClusterLabels(const LatticeGrid& lattice, bool torus);

// A cluster size and how many clusters have it.
struct ClusterSizeCount {
  std::int32_t size = 0;
  std::int32_t count = 0;
  bool operator==(const ClusterSizeCount&) const = default;
};

// The sizes of each opinion's clusters: entry k, for opinions 1 to
// `opinionCount` (or the largest on the lattice, if larger; entry 0 is
// empty), holds opinion k's cluster sizes, smallest first, each with how
// many of its clusters have it; none for an opinion no agent holds.
std::vector<std::vector<ClusterSizeCount>> ClusterSizesByOpinion(const LatticeGrid& lattice, bool torus,
                                                                 int opinionCount);

struct LatticeObservables {
  std::int32_t clusters = 0;        // number of clusters
  std::int32_t largestCluster = 0;  // agents of the largest one
  double meanCluster = 0;           // agents / clusters
  double interface = 0;             // share of unlike pairs among nearest-neighbour pairs
};

// The pairs are each cell with its right and its lower neighbour: W*(H-1) +
// H*(W-1) on a bounded lattice (interface 0 when there are none, as on 1x1),
// 2*W*H on a torus, where on a 1- or 2-wide (or high) torus a cell pairs with
// itself or the same two cells pair twice, each counted. A lattice without
// agents gives all zeros.
LatticeObservables Observe(const LatticeGrid& lattice, bool torus);
// The same with the one array it needs in `scratch`, resized to the agents
// and overwritten: kept across calls (each round of a run), it is allocated
// once.
LatticeObservables Observe(const LatticeGrid& lattice, bool torus, std::vector<std::int32_t>& scratch);

}  // namespace vestrel
