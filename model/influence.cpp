#include "model/influence.h"

#include <algorithm>
#include <cmath>

#include "model/weights.h"

namespace vestrel {
namespace {

// Under "nb" only ring 1 is scanned, and the lowered radius stays until the next DefaultValues.
int RingsToScan(ModelState& state, const Settings& settings) {
  if (settings.DistancePar == 0) state.Radius = 1;
  return std::clamp<int>(state.Radius, 1, kMaxRadius);
}

void Normalize(const ModelState& state, const Settings& settings, InfluenceTable& influence) {
  if (settings.SummationM) return;
  for (int k = 1; k <= state.OpinionCount; ++k)
    if (state.Tally[k] > 0) influence[k] /= std::sqrt(static_cast<double>(state.Tally[k]));
}

}  // namespace

const LatticeGrid& SourceLattice(const ModelState& state, const Settings& settings) {
  return settings.RandomSeq ? state.Lattice : state.Snapshot;
}

void SyncInfluence(ModelState& state, const Settings& settings) {
  state.Kernel.Track(SourceLattice(state, settings), settings.Edge, state.OpinionCount);
}

void ComputeInfluence(ModelState& state, const Settings& settings, int x, int y, InfluenceTable& influence) {
  if (state.Method == ModelState::InfluenceMethod::RingScan) return ComputeInfluenceRingScan(state, settings, x, y, influence);
  const int scanned = RingsToScan(state, settings);
  // A ring acts only up to DistanceLimit; rings are whole numbers of steps away.
  const int acting = state.DistanceLimit >= scanned ? scanned : static_cast<int>(state.DistanceLimit);
  InfluenceParams params;
  params.opinionCount = state.OpinionCount;
  params.rings = acting;
  params.exponent = DistanceExponent(settings.DistancePar);
  params.edge = settings.Edge;
  params.removeSelf = settings.RemoveSelf;
  params.summation = settings.SummationM;
  state.Kernel.Compute(params, x, y, influence.data(), state.Tally.data());
}

void ComputeInfluenceRingScan(ModelState& state, const Settings& settings, int x, int y, InfluenceTable& influence) {
  const int rings = RingsToScan(state, settings);
  const LatticeGrid& source = SourceLattice(state, settings);
  const int exponent = DistanceExponent(settings.DistancePar);
  for (int k = 1; k <= state.OpinionCount; ++k) state.Tally[k] = 0;

  if (!settings.RemoveSelf) {
    const Opinion own = source[x][y];
    influence[own] += SelfWeight(exponent);
    state.Tally[own] += 1;
  }

  // Side s starts at start[s] and walks by step[s]: together the four sides
  // visit the 4d positions at distance d once, starting on the left.
  constexpr int kStartX[4] = {-1, 0, 1, 0}, kStartY[4] = {0, 1, 0, -1};
  constexpr int kStepX[4] = {1, 1, -1, -1}, kStepY[4] = {1, -1, -1, 1};
  for (int d = 1; d <= rings; ++d) {
    for (int side = 0; side < 4; ++side) {
      for (int m = 0; m < d; ++m) {
        const int rawX = x + kStartX[side] * d + m * kStepX[side];
        const int rawY = y + kStartY[side] * d + m * kStepY[side];
        int nx = rawX, ny = rawY;
        if (settings.Edge) {
          if (nx < 1 || nx > kSide || ny < 1 || ny > kSide) continue;
        } else {
          if (nx <= 0) nx += kSide;
          if (nx > kSide) nx -= kSide;
          if (ny <= 0) ny += kSide;
          if (ny > kSide) ny -= kSide;
        }
        const double distance = std::abs(x - rawX) + std::abs(y - rawY);
        if (distance > state.DistanceLimit) continue;
        const Opinion o = source[nx][ny];
        influence[o] += NeighbourWeight(static_cast<int>(distance), exponent);
        state.Tally[o] += 1;
      }
    }
  }
  Normalize(state, settings, influence);
}

}  // namespace vestrel
