#include "model/update.h"

#include "model/influence.h"
#include "model/leaders.h"

namespace vestrel {

Opinion ChooseOpinion(const double* influence, int count, Random& rng) {
  return PickLeader(Leaders(influence, count), rng);
}

void UpdateCell(ModelState& state, const ModelParams& params, RunState& run) {
  const Opinion chosen = PickLeader(LeadersAt(state, params, run.CellX, run.CellY), state.Rng);

  Opinion& cell = state.Lattice[run.CellX][run.CellY];
  if (cell != chosen) {
    run.Changes += 1;
    // Asynchronous updating reads the live lattice, so its mirror follows at once.
    if (!params.synchronous) state.Kernel.Set(run.CellX, run.CellY, chosen);
  }
  cell = chosen;
}

}  // namespace vestrel
