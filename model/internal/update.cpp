/*
 * Plays one cell's update on the lattice the rule reads from. When leaders suffice and fit a mask,
 * they go to AdoptLeader; otherwise every influence is worked out and Adopt stores the choice.
 */
#include "model/internal/update.h"

#include "model/internal/influence.h"

namespace vestrel {

Opinion ChooseOpinion(const double* influence, int count, Random& rng) { return PickLeader(influence, count, rng); }

void UpdateCell(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule, RunState& run) {
  const LatticeGrid& source = SourceLattice(state, rule);
  const int x = run.CellX, y = run.CellY;
  if (state.OpinionCount <= kMaskOpinions && rule.ChoosesAmongLeaders()) [[likely]]
    return AdoptLeader(state, LeadersAt(state, neighbourhood, source, x, y), rule, run);
  Adopt(state, ChooseFromInfluences(state, neighbourhood, rule, source, x, y), rule, run);
}

}  // namespace vestrel
