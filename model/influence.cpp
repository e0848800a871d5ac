/*
 * Works out how strongly each opinion presses on one cell, either through the kernel or by walking
 * the rings position by position. Both ways leave their agent counts in state.Tally, so each query
 * overwrites those of the one before. The ring scan reads the lattice SourceLattice picks, while
 * the kernel answers from its own mirror of it, which SyncInfluence brings up to date.
 */
#include "model/influence.h"

#include <cmath>
#include <cstdlib>

#include "model/weights.h"

namespace vestrel {
namespace {

void Normalize(const ModelState& state, const ModelParams& params, InfluenceTable& influence) {
  if (params.accumulative) return;
  // Four agents with a summed influence of 2.0 give 2.0 / sqrt(4) = 1.0. An opinion without agents
  // is skipped, since 0 / 0 would put a NaN in the table.
  for (int k = 1; k <= state.OpinionCount; ++k)
    if (state.Tally[k] > 0) influence[k] /= std::sqrt(static_cast<double>(state.Tally[k]));
}

}  // namespace

const LatticeGrid& SourceLattice(const ModelState& state, const ModelParams& params) {
  return params.synchronous ? state.Snapshot : state.Lattice;
}

void SyncInfluence(ModelState& state, const ModelParams& params) {
  state.Kernel.Track(SourceLattice(state, params), params.bounded, state.OpinionCount, params.ActingRings());
}

void ComputeInfluence(ModelState& state, const ModelParams& params, int x, int y, InfluenceTable& influence) {
  // The kernel overwrites entries 1..OpinionCount while the scan adds to them, so the two agree
  // only on a zeroed table.
  if (!KernelServes(state)) return ComputeInfluenceRingScan(state, params, x, y, influence);
  state.Kernel.Compute(KernelParams(state, params), x, y, influence.data(), state.Tally.data());
}

LeaderMask RingScanLeadersAt(ModelState& state, const ModelParams& params, int x, int y) {
  InfluenceTable influence{};
  ComputeInfluenceRingScan(state, params, x, y, influence);
  return Leaders(influence.data(), state.OpinionCount);
}

void ComputeInfluenceRingScan(ModelState& state, const ModelParams& params, int x, int y, InfluenceTable& influence) {
  const int rings = RingsToScan(state, params);
  const LatticeGrid& source = SourceLattice(state, params);
  const int width = source.Width(), height = source.Height();
  const int exponent = params.Exponent();
  for (int k = 1; k <= state.OpinionCount; ++k) state.Tally[k] = 0;

  if (params.selfActs) {
    const Opinion own = source[x][y];
    influence[own] += SelfWeight(exponent);
    state.Tally[own] += 1;
  }

  // Side s starts at start[s] and walks by step[s]: together the four sides
  // visit the 4d positions at distance d once, starting on the left.
  constexpr int kStartX[4] = {-1, 0, 1, 0}, kStartY[4] = {0, 1, 0, -1};
  // At d = 2, side 0 visits (-2, 0) and (-1, 1) and stops short of (0, 2), where side 1 starts, so
  // no corner counts twice.
  constexpr int kStepX[4] = {1, 1, -1, -1}, kStepY[4] = {1, -1, -1, 1};
  for (int d = 1; d <= rings; ++d) {
    for (int side = 0; side < 4; ++side) {
      for (int m = 0; m < d; ++m) {
        const int rawX = x + kStartX[side] * d + m * kStepX[side];
        const int rawY = y + kStartY[side] * d + m * kStepY[side];
        int nx = rawX, ny = rawY;
        if (params.bounded) {
          if (nx < 1 || nx > width || ny < 1 || ny > height) continue;
        } else {
          // One shift per axis is enough only while d does not exceed the side: on width 50, -3
          // becomes 47.
          if (nx <= 0) nx += width;
          if (nx > width) nx -= width;
          if (ny <= 0) ny += height;
          if (ny > height) ny -= height;
        }
        // Measured from the raw position: for x = 1 the neighbour at raw 0 is 1 step away, though
        // it wraps to the far edge.
        const double distance = std::abs(x - rawX) + std::abs(y - rawY);
        if (distance > state.DistanceLimit) continue;
        const Opinion o = source[nx][ny];
        influence[o] += NeighbourWeight(static_cast<int>(distance), exponent);
        state.Tally[o] += 1;
      }
    }
  }
  Normalize(state, params, influence);
}

}  // namespace vestrel
