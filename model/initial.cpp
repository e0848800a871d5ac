/*
 * Puts a model state at the start of a run: random generator, lattice, agent strengths, tallies
 * and change history, then the influence tables. DefaultValues drives it, filling the lattice cell
 * by cell through PickOpinion and then calling GiveStrengths. Both draw from the one generator in
 * the state, so the order of the draws decides which cell and which agent gets which number.
 */
#include "model/initial.h"

#include "model/internal/influence.h"
#include "model/internal/round_end.h"

namespace vestrel {

// Walks the cumulative shares: with shares 0.3 and 0.7, r = 0.3 gives opinion 1 and r = 0.31 gives
// opinion 2.
Opinion PickOpinion(const ModelParams& params, double r) {
  double sum = 0.0;
  for (int k = 1; k <= params.opinionCount; ++k) {
    sum += params.shares[k - 1];
    if (r <= sum) return static_cast<Opinion>(k);
  }
  return static_cast<Opinion>(params.opinionCount);  // only when the shares fall short of 1.0
}

void GiveStrengths(ModelState& state, const ModelParams& params) {
  AgentStrengths& strengths = state.Strengths;
  if (params.strengths == StrengthKind::Given) {
    strengths = *params.givenStrengths;
    return;
  }
  // Drops strengths left from an earlier run, so equal strengths end with empty tables.
  strengths = {};
  if (params.strengths == StrengthKind::Equal) return;
  const LatticeGrid& lattice = state.Lattice;
  strengths.persuasiveness.resize(static_cast<std::size_t>(lattice.CellCount()));
  strengths.supportiveness.resize(strengths.persuasiveness.size());
  // A real's 53 bits, cut to the unit: exact, so every platform holds the same.
  const auto draw = [&] { return static_cast<std::uint64_t>(state.Rng.Real() / kStrengthUnit); };
  for (int x = 1; x <= lattice.Width(); ++x)
    for (int y = 1; y <= lattice.Height(); ++y) {
      // IndexOf counts cells from 1, the strength tables from 0.
      const auto s = static_cast<std::size_t>(lattice.IndexOf(x, y) - 1);
      strengths.persuasiveness[s] = draw();
      strengths.supportiveness[s] = draw();
    }
}

void DefaultValues(ModelState& state, const ModelParams& params, RunView& view, const LatticeGrid* start,
                   const std::function<void()>& poll) {
  state.Rng.ReseedFromClock();
  state.OpinionCount = params.opinionCount;
  state.SizeOpinionTables(params.opinionCount);

  if (state.Lattice.Width() != params.width || state.Lattice.Height() != params.height) {
    state.Lattice = LatticeGrid(params.width, params.height);
    state.Snapshot = LatticeGrid(params.width, params.height);
  }
  // Polled between columns, which leaves the draws as they are.
  constexpr int kCellsBetweenPolls = 1 << 20;
  int sincePoll = 0;
  for (int x = 1; params.start == StartKind::Shares && x <= params.width; ++x) {
    for (int y = 1; y <= params.height; ++y) state.Lattice[x][y] = PickOpinion(params, state.Rng.Real());
    // Counts whole columns: at height 1024 the poll comes after every 1024 columns.
    if ((sincePoll += params.height) >= kCellsBetweenPolls && poll) {
      sincePoll = 0;
      poll();
    }
  }
  if (params.start == StartKind::Distinct)
    for (int x = 1; x <= params.width; ++x)
      for (int y = 1; y <= params.height; ++y) state.Lattice[x][y] = static_cast<Opinion>(state.Lattice.IndexOf(x, y));
  // Copied after the fill, so GiveStrengths draws from the same point in the generator's sequence
  // with or without a given start.
  if (start != nullptr) state.Lattice = *start;
  GiveStrengths(state, params);

  for (int k = 1; k <= state.OpinionCount; ++k) state.Tally[k] = 0;
  CountPopulation(state.Lattice, state.OpinionCount, state.Tally);
  for (int k = 1; k <= state.OpinionCount; ++k) view.ShowInitialTally(k, state.Tally[k]);

  for (int i = 1; i <= kChangeHistoryDepth; ++i) state.ChangeHistory[i] = 0;
  // A poll that throws here leaves the lattice, strengths and tallies already set.
  SyncInfluence(state, Neighbourhood::Of(params), SourceLattice(state, UpdateRule::Of(params)), poll);
}

}  // namespace vestrel
