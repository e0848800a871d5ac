#include "model/initial.h"

#include "model/influence.h"

namespace vestrel {

Opinion PickOpinion(const OpinionPreset& preset, double r) {
  double sum = 0.0;
  for (int k = 1; k <= preset.opinionCount; ++k) {
    sum += preset.shares[k - 1];
    if (r <= sum) return static_cast<Opinion>(k);
  }
  return preset.opinionCount;  // unreachable: the shares add up to exactly 1.0
}

void DefaultValues(ModelState& state, const Settings& settings, RunView& view, const LatticeGrid* start) {
  state.Rng.ReseedFromClock();
  const OpinionPreset& preset = kOpinionPresets.at(settings.Opinions);
  state.OpinionCount = preset.opinionCount;

  state.Radius = 12;
  state.DistanceLimit = 12.0;
  if (settings.WideScope) {
    state.Radius = 24;
    state.DistanceLimit = 12.0 * 2.0;
  }

  for (int x = 1; x <= kSide; ++x)
    for (int y = 1; y <= kSide; ++y) state.Lattice[x][y] = PickOpinion(preset, state.Rng.Real());
  if (start != nullptr) state.Lattice = *start;

  for (int k = 1; k <= state.OpinionCount; ++k) state.Tally[k] = 0;
  for (int x = 1; x <= kSide; ++x)
    for (int y = 1; y <= kSide; ++y) state.Tally[state.Lattice[x][y]] += 1;
  for (int k = 1; k <= state.OpinionCount; ++k) view.ShowInitialTally(k, state.Tally[k]);

  for (int i = 1; i <= kMaxOpinions; ++i) state.ChangeHistory[i] = 0;
  SyncInfluence(state, settings);
}

}  // namespace vestrel
