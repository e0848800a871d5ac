#include "model/internal/round_end.h"

#include "model/log_lines.h"

namespace vestrel {

void EndRound(ModelState& state, const UpdateRule& rule, const RunState& run, RunView& view) {
  if (rule.Synchronous()) {
    // The map turns to the new round in the shuffled visiting order.
    const LatticeGrid& lattice = state.Lattice;
    for (int i = 1; i <= lattice.CellCount(); ++i) {
      const int s = run.VisitOrder[i];
      view.DrawCell(lattice.XOf(s), lattice.YOf(s));
    }
  }
  const int n = state.OpinionCount;
  for (int k = 1; k <= n; ++k) {
    state.Population[2][k] = state.Population[1][k];
    state.Population[1][k] = 0;
  }
  CountPopulation(state.Lattice, state.OpinionCount, state.Population[1]);
  view.DrawProcess(run.Round);

  for (int k = 1; k <= n; ++k) {
    state.Tally[k] = state.Population[1][k];  // the same count
    view.ShowTally(k, state.Tally[k]);
  }
}

void CheckStop(ModelState& state, const UpdateRule& rule, RunState& run, RunView& view) {
  if (run.Round >= run.MaxRounds) run.StopReasons |= kStopLimit;

  view.AppendLog(RoundLine(run.Round, run.Changes));

  auto& history = state.ChangeHistory;
  for (int i = kChangeHistoryDepth; i >= 2; --i) history[i] = history[i - 1];
  history[1] = run.Changes;
  if (rule.Absorbs()) {
    if (history[1] + history[2] == 0) run.StopReasons |= kStopStable;
    for (int k = 1; k <= state.OpinionCount; ++k)
      if (state.Population[1][k] == state.Lattice.CellCount()) run.StopReasons |= kStopConsensus;
  }

  if (run.StopReasons != 0) run.StopRequested = true;
}

}  // namespace vestrel
