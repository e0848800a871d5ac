#pragma once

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

// UpdateCell with the cell's leaders already worked out. Inline: on the path
// of every update.
inline void AdoptLeader(ModelState& state, LeaderMask leaders, const UpdateRule& rule, RunState& run) {
  Opinion& cell = state.Lattice[run.CellX][run.CellY];
  const Opinion chosen = rule.Choose(leaders, cell, state.Rng);
  if (cell != chosen) {
    run.Changes += 1;
    // Asynchronous updating reads the live lattice, so its mirror follows at once.
    if (!rule.Synchronous()) state.Kernel->Set(run.CellX, run.CellY, chosen);
  }
  cell = chosen;
}

// The opinion UpdateCell picks from influences 1..count: the largest, a tie
// settled by one random draw among the tied opinions in increasing order.
Opinion ChooseOpinion(const double* influence, int count, Random& rng);

}  // namespace vestrel
