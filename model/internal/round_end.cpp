/*
 * Closes a round: recounts the population, updates the view, then decides whether the run stops.
 * EndRound comes before CheckStop, whose consensus test reads the population row that EndRound
 * recounts. Both CheckStop overloads go through CheckStopWith and differ only in their test of
 * stability; AtFixedPoint supplies the costlier one, going cell by cell.
 */
#include "model/internal/round_end.h"

#include "model/internal/influence.h"
#include "model/log_lines.h"

namespace vestrel {

void EndRound(ModelState& state, const UpdateRule& rule, const RunState& run, RunView& view) {
  if (rule.Synchronous() && view.ShowsEachUpdate()) {
    // The map turns to the new round in the shuffled visiting order.
    const LatticeGrid& lattice = state.Lattice;
    for (int i = 1; i <= lattice.CellCount(); ++i) {
      const int s = run.VisitOrder[i];
      view.DrawCell(lattice.XOf(s), lattice.YOf(s));
    }
  }
  const int n = state.OpinionCount;
  // CountPopulation adds to what the row holds, so the old counts must go first.
  for (int k = 1; k <= n; ++k) state.Population[1][k] = 0;
  CountPopulation(state.Lattice, state.OpinionCount, state.Population[1]);
  view.DrawProcess(run.Round);

  for (int k = 1; k <= n; ++k) {
    state.Tally[k] = state.Population[1][k];  // the same count
    view.ShowTally(k, state.Tally[k]);
  }
}

namespace {

// CheckStop with `stable(changeHistory)` the test of a stable lattice.
template <typename Stable>
void CheckStopWith(ModelState& state, const UpdateRule& rule, RunState& run, RunView& view, const Stable& stable) {
  // Reasons are combined as bits, so one round can record the limit, stability and consensus
  // together.
  if (run.Round >= run.MaxRounds) run.StopReasons |= kStopLimit;

  view.AppendLog(RoundLine(run.Round, run.Changes));

  auto& history = state.ChangeHistory;
  // Shifts from the oldest entry down; going upwards would copy history[1] over every entry.
  for (int i = kChangeHistoryDepth; i >= 2; --i) history[i] = history[i - 1];
  history[1] = run.Changes;
  // The rule is asked first, so a costly stability test runs only where it can matter.
  if (rule.AbsorbsStable() && stable(history)) run.StopReasons |= kStopStable;
  if (rule.AbsorbsConsensus()) {
    // The count must equal all cells, so a single cell of code 0 rules consensus out.
    for (int k = 1; k <= state.OpinionCount; ++k)
      if (state.Population[1][k] == state.Lattice.CellCount()) run.StopReasons |= kStopConsensus;
  }

  if (run.StopReasons != 0) run.StopRequested = true;
}

}  // namespace

void CheckStop(ModelState& state, const UpdateRule& rule, RunState& run, RunView& view) {
  CheckStopWith(state, rule, run, view, [](const auto& history) { return history[1] + history[2] == 0; });
}

void CheckStop(ModelState& state, const UpdateRule& rule, RunState& run, RunView& view,
               const std::function<bool()>& fixedPoint) {
  // A round with changes fails the first test and spares the scan of the lattice.
  CheckStopWith(state, rule, run, view, [&](const auto& history) { return history[1] == 0 && fixedPoint(); });
}

bool AtFixedPoint(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule,
                  const std::function<void()>& tested) {
  // An update whose own opinion alone leads may still draw (noise), and
  // then every update may change its agent.
  constexpr LeaderMask kOneLeader = 1;
  if (rule.Draws(kOneLeader)) return false;
  const LatticeGrid& lattice = state.Lattice;
  const int count = state.OpinionCount;
  for (int x = 1; x <= lattice.Width(); ++x)
    for (int y = 1; y <= lattice.Height(); ++y) {
      const Opinion own = lattice[x][y];
      // Opinion k is bit k - 1 of a mask: own opinion 3 must give exactly 4, and a tie with
      // opinion 1 would give 5 and fail. More opinions than a mask holds, or a rule that does not
      // choose among leaders, take the influence branch.
      if (count <= kMaskOpinions && rule.ChoosesAmongLeaders()) {
        if (LeadersAt(state, neighbourhood, lattice, x, y) != static_cast<LeaderMask>(1u << (own - 1))) return false;
      } else if (const InfluenceTable influence = RingScanInfluence(state, neighbourhood, lattice, x, y);
                 rule.ratchet ? SoleLeader(influence.data(), count, HeldOpinion{state.Population[1].data()}) != own
                              : SoleLeader(influence.data(), count) != own) {
        return false;
      }
      tested();
    }
  return true;
}

}  // namespace vestrel
