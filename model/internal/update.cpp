#include "model/internal/update.h"

#include "model/internal/influence.h"

namespace vestrel {

Opinion ChooseOpinion(const double* influence, int count, Random& rng) { return PickLeader(influence, count, rng); }

void UpdateCell(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule, RunState& run) {
  const LatticeGrid& source = SourceLattice(state, rule);
  const int x = run.CellX, y = run.CellY;
  if (KernelServes(state)) return AdoptLeader(state, state.Kernel->LeadersAt(x, y), rule, run);
  if (state.OpinionCount <= kMaskOpinions)
    return AdoptLeader(state, RingScanLeadersAt(state, neighbourhood, source, x, y), rule, run);
  Adopt(state, rule.ChooseFrom(RingScanInfluence(state, neighbourhood, source, x, y).data(), state.Rng), rule, run);
}

Opinion ChooseFromRoundStart(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule,
                             Opinion sole, const RunState& run) {
  if (sole != 0) return rule.WithNoise(sole, state.Rng);
  const InfluenceTable influence = RingScanInfluence(state, neighbourhood, state.Snapshot, run.CellX, run.CellY);
  return rule.ChooseFrom(influence.data(), state.Rng);
}

}  // namespace vestrel
