#pragma once
// How strongly each opinion presses on one cell.

#include <array>

#include "model/leaders.h"
#include "model/params.h"
#include "model/state.h"

namespace vestrel {

using InfluenceTable = std::array<double, 11>;  // entries 1..OpinionCount used

// The influences of every opinion on cell (x, y), added to `influence`, which
// must be zero on entry; writes Tally[1..OpinionCount] with the number of
// agents that acted. With nearest neighbours only it sets Radius to 1. Works
// by state.Method; the fast kernel must mirror the source lattice (see
// SyncInfluence).
void ComputeInfluence(ModelState& state, const ModelParams& params, int x, int y, InfluenceTable& influence);

// The opinions with the largest influence on cell (x, y), as Leaders would
// find them in ComputeInfluence's table; the kernel keeps them with its
// stored results.
LeaderMask LeadersAt(ModelState& state, const ModelParams& params, int x, int y);

// The literal ring scan, position by position: the reference the fast kernel
// is held to.
void ComputeInfluenceRingScan(ModelState& state, const ModelParams& params, int x, int y, InfluenceTable& influence);

// The lattice influences are read from: Lattice when updating asynchronously,
// Snapshot when synchronously.
const LatticeGrid& SourceLattice(const ModelState& state, const ModelParams& params);

// Brings the fast kernel's mirror up to date with the source lattice; needed
// after anything but UpdateCell writes to it.
void SyncInfluence(ModelState& state, const ModelParams& params);

}  // namespace vestrel
