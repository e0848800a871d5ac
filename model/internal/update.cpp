#include "model/internal/update.h"

#include "model/internal/influence.h"

namespace vestrel {

Opinion ChooseOpinion(const double* influence, int count, Random& rng) {
  return PickLeader(Leaders(influence, count), rng);
}

void UpdateCell(ModelState& state, const Neighbourhood& neighbourhood, bool synchronous, RunState& run) {
  const LatticeGrid& source = SourceLattice(state, synchronous);
  AdoptLeader(state, LeadersAt(state, neighbourhood, source, run.CellX, run.CellY), synchronous, run);
}

void AdoptLeader(ModelState& state, LeaderMask leaders, bool synchronous, RunState& run) {
  const Opinion chosen = PickLeader(leaders, state.Rng);
  Opinion& cell = state.Lattice[run.CellX][run.CellY];
  if (cell != chosen) {
    run.Changes += 1;
    // Asynchronous updating reads the live lattice, so its mirror follows at once.
    if (!synchronous) state.Kernel->Set(run.CellX, run.CellY, chosen);
  }
  cell = chosen;
}

}  // namespace vestrel
