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

// With nearest neighbours only ring 1 is scanned, and the lowered radius
// stays until the next DefaultValues.
inline int RingsToScan(ModelState& state, const ModelParams& params) {
  if (params.nearestOnly) state.Radius = 1;
  return state.Radius < 1 ? 1 : state.Radius;
}

inline bool KernelServes(const ModelState& state) {
  return state.Method == ModelState::InfluenceMethod::Kernel && state.Kernel.Tracking();
}

// The kernel's terms for what ComputeInfluence works out.
inline InfluenceParams KernelParams(ModelState& state, const ModelParams& params) {
  const int scanned = RingsToScan(state, params);
  // A ring acts only up to DistanceLimit; rings are whole numbers of steps away.
  const int acting = state.DistanceLimit >= scanned ? scanned : static_cast<int>(state.DistanceLimit);
  InfluenceParams kernel;
  kernel.opinionCount = state.OpinionCount;
  kernel.rings = acting;
  kernel.exponent = params.Exponent();
  kernel.removeSelf = !params.selfActs;
  kernel.summation = params.accumulative;
  return kernel;
}

// LeadersAt by the literal ring scan.
LeaderMask RingScanLeadersAt(ModelState& state, const ModelParams& params, int x, int y);

// The opinions with the largest influence on cell (x, y), as Leaders would
// find them in ComputeInfluence's table; the kernel keeps them with its
// stored results. Inline: every update asks.
inline LeaderMask LeadersAt(ModelState& state, const ModelParams& params, int x, int y) {
  if (KernelServes(state)) return state.Kernel.LeadersAt(KernelParams(state, params), x, y);
  return RingScanLeadersAt(state, params, x, y);
}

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
