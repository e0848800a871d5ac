#pragma once

#include "model/internal/influence.h"
#include "model/internal/influence_kernel.h"
#include "model/internal/insides.h"
#include "model/internal/leaders.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/update_rule.h"
#include "model/run_state.h"
#include "model/state.h"

namespace vestrel {

// Gives the agent at (CellX, CellY) the opinion `rule` chooses from the
// influences on it (the largest, exact ties broken uniformly at random).
// Counts a change into run.Changes when the opinion differs from the one
// the cell held.
void UpdateCell(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule, RunState& run);

// Gives the agent at (CellX, CellY) the opinion `chosen`, counting a change
// as UpdateCell does. Inline, as the two below: on the path of every update.
inline void Adopt(ModelState& state, Opinion chosen, const UpdateRule& rule, RunState& run) {
  Opinion& cell = state.Lattice[run.CellX][run.CellY];
  if (cell != chosen) {
    run.Changes += 1;
    // Asynchronous updating reads the live lattice, so its mirror and its
    // counts follow at once; a synchronous round's stay those of its start.
    if (!rule.Synchronous()) {
      state.Kernel->Set(run.CellX, run.CellY, chosen);
      state.Population[1][cell] -= 1;
      state.Population[1][chosen] += 1;
    }
  }
  cell = chosen;
}

// UpdateCell with the cell's leaders already worked out.
inline void AdoptLeader(ModelState& state, LeaderMask leaders, const UpdateRule& rule, RunState& run) {
  Adopt(state, rule.Choose(leaders, state.Lattice[run.CellX][run.CellY], state.Rng), rule, run);
}

// A synchronous round's update of the agent at (CellX, CellY) in the
// visiting order, from the mask its round's start found (round_leaders.h);
// only an update that draws is left to play here. A rule that chooses from
// every influence, or a run of more opinions than a mask holds, works the
// influences out again from the round-start lattice.
inline void UpdateAtItsTurn(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule,
                            LeaderMask found, RunState& run) {
  if (!rule.Draws(found)) return;
  if (state.OpinionCount <= kMaskOpinions && rule.ChoosesAmongLeaders()) [[likely]]
    return AdoptLeader(state, found, rule, run);
  Adopt(state, ChooseFromInfluences(state, neighbourhood, rule, state.Snapshot, run.CellX, run.CellY), rule, run);
}

// The opinion UpdateCell picks from influences 1..count: the largest, a tie
// settled by one random draw among the tied opinions in increasing order.
Opinion ChooseOpinion(const double* influence, int count, Random& rng);

}  // namespace vestrel
