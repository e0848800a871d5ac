#pragma once
// The end of a round: displays brought up to date, then the stop tests.

#include "model/run_state.h"
#include "model/run_view.h"
#include "model/params.h"
#include "model/state.h"

namespace vestrel {

// Redraws the map in synchronous mode, moves the population to row 2 and
// recounts row 1, draws the round's chart column and shows the tallies.
void EndRound(ModelState& state, const ModelParams& params, const RunState& run, RunView& view);

// Logs the round's line, records its changes and sets StopRequested when the
// round limit is reached, two rounds in a row changed nothing, or one opinion
// holds every agent.
void CheckStop(ModelState& state, RunState& run, RunView& view);

// Counts every cell of the lattice into counts[1..] (x outer, y inner).
template <typename Table>
void CountPopulation(const LatticeGrid& lattice, Table& counts) {
  for (int x = 1; x <= lattice.Width(); ++x)
    for (int y = 1; y <= lattice.Height(); ++y) counts[lattice[x][y]] += 1;
}

}  // namespace vestrel
