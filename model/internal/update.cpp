#include "model/internal/update.h"

#include "model/internal/influence.h"

namespace vestrel {

Opinion ChooseOpinion(const double* influence, int count, Random& rng) {
  return PickLeader(Leaders(influence, count), rng);
}

void UpdateCell(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule, RunState& run) {
  const LatticeGrid& source = SourceLattice(state, rule);
  AdoptLeader(state, LeadersAt(state, neighbourhood, source, run.CellX, run.CellY), rule, run);
}

}  // namespace vestrel
