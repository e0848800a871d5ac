#include "model/internal/update.h"

#include "model/internal/influence.h"
#include "model/internal/leaders.h"

namespace vestrel {

Opinion ChooseOpinion(const double* influence, int count, Random& rng) {
  return PickLeader(Leaders(influence, count), rng);
}

void UpdateCell(ModelState& state, const Neighbourhood& neighbourhood, bool synchronous, RunState& run) {
  const LatticeGrid& source = SourceLattice(state, synchronous);
  const Opinion chosen = PickLeader(LeadersAt(state, neighbourhood, source, run.CellX, run.CellY), state.Rng);

  Opinion& cell = state.Lattice[run.CellX][run.CellY];
  if (cell != chosen) {
    run.Changes += 1;
    // Asynchronous updating reads the live lattice, so its mirror follows at once.
    if (!synchronous) state.Kernel->Set(run.CellX, run.CellY, chosen);
  }
  cell = chosen;
}

}  // namespace vestrel
