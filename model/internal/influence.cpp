#include "model/internal/influence.h"

#include <algorithm>
#include <cmath>

#include "model/internal/euclidean_disk.h"

namespace vestrel {

void ComputeInfluence(ModelState& state, const Neighbourhood& neighbourhood, const LatticeGrid& source, int x, int y,
                      InfluenceTable& influence) {
  if (!KernelServes(state)) return ComputeInfluenceRingScan(state, neighbourhood, source, x, y, influence);
  state.Kernel->Compute(x, y, influence.data(), state.Tally.data());
}

InfluenceTable RingScanInfluence(const ModelState& state, const Neighbourhood& neighbourhood, const LatticeGrid& source,
                                 int x, int y) {
  InfluenceTable influence(state.OpinionCount);
  TallyTable tally(state.OpinionCount);
  RingScan(neighbourhood, state.OpinionCount, source, state.Strengths, x, y, influence, tally.data());
  return influence;
}

Opinion ChooseFromInfluences(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule,
                             const LatticeGrid& source, int x, int y) {
  const Opinion own = state.Lattice[x][y];
  // The kernel's heat bath mostly settles the draw from the inner rings;
  // the ratchet's needs every influence, to leave out the opinions gone.
  if (KernelServes(state) && rule.temperature > 0.0 && !rule.ratchet) {
    const double u = state.Rng.Real();  // the heat bath's draw, then the noise's
    return rule.WithNoise(state.Kernel->HeatBathAt(x, y, rule.temperature, u), state.Rng);
  }
  // Every influence, by the kernel's exact sums or the scan, into tables of
  // this update's own (state.Tally keeps the counts the host is shown).
  InfluenceTable influence(state.OpinionCount);
  TallyTable tally(state.OpinionCount);
  if (KernelServes(state))
    state.Kernel->Compute(x, y, influence.data(), tally.data());
  else
    RingScan(neighbourhood, state.OpinionCount, source, state.Strengths, x, y, influence, tally.data());
  // With the ratchet, among the opinions held now, which a synchronous
  // round's counts keep at its start.
  if (rule.ratchet) return rule.ChooseFrom(influence.data(), own, state.Rng, HeldOpinion{state.Population[1].data()});
  return rule.ChooseFrom(influence.data(), own, state.Rng);
}

LeaderMask RingScanLeadersAt(const ModelState& state, const Neighbourhood& neighbourhood, const LatticeGrid& source,
                             int x, int y) {
  return Leaders(RingScanInfluence(state, neighbourhood, source, x, y).data(), state.OpinionCount);
}

void RingScan(const Neighbourhood& neighbourhood, int opinionCount, const LatticeGrid& source,
              const AgentStrengths& strengths, int x, int y, InfluenceTable& influenceTable, std::int32_t* tally) {
  const int width = source.Width(), height = source.Height();
  const bool bounded = neighbourhood.bounded;
  const DistanceLaw& law = neighbourhood.law;
  double* const influence = influenceTable.data();
  for (int k = 1; k <= opinionCount; ++k) tally[k] = 0;
  const Opinion own = source[x][y];
  // With strengths, agent j presses on this one with its supportiveness
  // where they agree and its persuasiveness where they differ.
  const bool strong = neighbourhood.strengths;
  const auto strength = [&](int nx, int ny, Opinion o) {
    const auto s = static_cast<std::size_t>(source.IndexOf(nx, ny) - 1);
    return o == own ? strengths.supportiveness[s] : strengths.persuasiveness[s];
  };

  if (neighbourhood.selfActs) {
    influence[own] +=
        strong ? static_cast<double>(strength(x, y, own)) * kStrengthUnit * law.SelfWeight() : law.SelfWeight();
    tally[own] += 1;
  }

  // A ring's (or a shell's) exact sums of strengths, weighed once when it
  // ends (EndRing): the sum is exact, so its order is not.
  OpinionTable<std::uint64_t> ringStrength(strong ? opinionCount : 0);
  const auto beginRing = [&] {
    if (strong) std::fill_n(ringStrength.data() + 1, opinionCount, 0);
  };
  const auto endRing = [&](double weight) {
    if (!strong) return;
    for (int k = 1; k <= opinionCount; ++k)
      if (ringStrength[k] > 0) influence[k] += static_cast<double>(ringStrength[k]) * kStrengthUnit * weight;
  };
  // The agent at offset (dx, dy) acts with `weight`: none off a bounded
  // lattice; on a torus, only by its nearest image, dx in (-width/2,
  // width/2] and dy likewise, so that each acts once however far the
  // neighbourhood reaches.
  const auto add = [&](int dx, int dy, double weight) {
    int nx = x + dx, ny = y + dy;
    if (bounded) {
      if (nx < 1 || nx > width || ny < 1 || ny > height) return;
    } else {
      if (2 * dx <= -width || 2 * dx > width || 2 * dy <= -height || 2 * dy > height) return;
      if (nx <= 0) nx += width;
      if (nx > width) nx -= width;
      if (ny <= 0) ny += height;
      if (ny > height) ny -= height;
    }
    const Opinion o = source[nx][ny];
    if (strong)
      ringStrength[o] += strength(nx, ny, o);
    else
      influence[o] += weight;
    tally[o] += 1;
  };

  if (neighbourhood.metric == Metric::Euclidean) {
    const EuclideanDisk& disk = DiskFor(neighbourhood, width, height);
    for (const EuclideanDisk::Shell& shell : disk.Shells()) {
      beginRing();
      for (int i = shell.begin; i < shell.end; ++i) {
        const EuclideanDisk::Offset offset = disk.Offsets()[static_cast<std::size_t>(i)];
        add(offset.dx, offset.dy, shell.weight);
      }
      endRing(shell.weight);
    }
  } else {
    // Side s starts at start[s] and walks by step[s]: together the four sides
    // visit the 4d positions at distance d once, starting on the left.
    constexpr int kStartX[4] = {-1, 0, 1, 0}, kStartY[4] = {0, 1, 0, -1};
    constexpr int kStepX[4] = {1, 1, -1, -1}, kStepY[4] = {1, -1, -1, 1};
    const int rings = ReachableRings(neighbourhood.rings, width, height, bounded);
    for (int d = 1; d <= rings; ++d) {
      const double weight = law.Weight(d);
      beginRing();
      for (int side = 0; side < 4; ++side)
        for (int m = 0; m < d; ++m)
          add(kStartX[side] * d + m * kStepX[side], kStartY[side] * d + m * kStepY[side], weight);
      endRing(weight);
    }
  }

  if (!neighbourhood.accumulative)
    for (int k = 1; k <= opinionCount; ++k)
      if (tally[k] > 0) influence[k] /= std::sqrt(static_cast<double>(tally[k]));
  neighbourhood.AddField(influence);
}

}  // namespace vestrel
