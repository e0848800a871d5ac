#pragma once
// The literal ring scan's sums by a shorter road, for the Manhattan
// neighbourhoods the counts cannot hold: lattices of more opinions than
// their lanes, weights their sums cannot take, and rings past a torus's
// limit. Each side of a ring is clipped to the positions that hold an agent
// (on the lattice, or on a torus its nearest image) instead of testing
// every position. Within a ring every agent adds the same weight, so the
// order of its agents leaves each sum as the scan's; the rings are added
// from the inside out, as there.

#include <cstdint>
#include <vector>

#include "model/internal/insides.h"
#include "model/internal/neighbourhood.h"
#include "model/lattice.h"

namespace vestrel {

class ClippedRings {
 public:
  // Scans in `neighbourhood` (Manhattan, agents all alike) on a lattice of
  // width x height from now on.
  void Prepare(const Neighbourhood& neighbourhood, int width, int height);
  void Clear() { scanning_ = false; }
  bool Scanning() const { return scanning_; }

  // Writes influence[1..n] and tally[1..n] for cell (x, y) of `source` as
  // the ring scan does (the field left out); reads nothing else, so threads
  // may ask at once.
  void Sums(const LatticeGrid& source, int x, int y, double* influence, std::int32_t* tally) const;

 private:
  Neighbourhood neighbourhood_;
  int rings_ = 0;
  std::vector<double> weight_;  // index d: ring d's
  bool scanning_ = false;
};

}  // namespace vestrel
