#pragma once

#include "model/internal/influence_kernel.h"
#include "model/internal/leaders.h"
#include "model/internal/neighbourhood.h"
#include "model/run_state.h"
#include "model/state.h"

namespace vestrel {

// Gives the agent at (CellX, CellY) the opinion with the largest influence;
// exact ties are broken uniformly at random. Counts a change into
// run.Changes when the opinion differs from the one the cell held.
void UpdateCell(ModelState& state, const Neighbourhood& neighbourhood, bool synchronous, RunState& run);

// UpdateCell with the cell's leaders already worked out. Inline: on the path
// of every update.
inline void AdoptLeader(ModelState& state, LeaderMask leaders, bool synchronous, RunState& run) {
  const Opinion chosen = PickLeader(leaders, state.Rng);
  Opinion& cell = state.Lattice[run.CellX][run.CellY];
  if (cell != chosen) {
    run.Changes += 1;
    // Asynchronous updating reads the live lattice, so its mirror follows at once.
    if (!synchronous) state.Kernel->Set(run.CellX, run.CellY, chosen);
  }
  cell = chosen;
}

// The opinion UpdateCell picks from influences 1..count: the largest, a tie
// settled by one random draw among the tied opinions in increasing order.
Opinion ChooseOpinion(const double* influence, int count, Random& rng);

}  // namespace vestrel
