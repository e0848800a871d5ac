#include "model/update.h"

#include "model/influence.h"

namespace vestrel {

Opinion ChooseOpinion(const double* influence, int count, Random& rng) {
  double best = influence[1];
  for (int k = 2; k <= count; ++k)
    if (influence[k] > best) best = influence[k];

  Opinion tied[kMaxOpinions + 1];
  int tiedCount = 0;
  for (int k = 1; k <= count; ++k)
    if (influence[k] == best) tied[++tiedCount] = static_cast<Opinion>(k);

  if (tiedCount == 1) return tied[1];
  return tied[1 + rng.Below(static_cast<std::uint32_t>(tiedCount))];
}

void UpdateCell(ModelState& state, const ModelParams& params, RunState& run) {
  InfluenceTable influence{};
  ComputeInfluence(state, params, run.CellX, run.CellY, influence);
  const Opinion chosen = ChooseOpinion(influence.data(), state.OpinionCount, state.Rng);

  Opinion& cell = state.Lattice[run.CellX][run.CellY];
  if (cell != chosen) {
    run.Changes += 1;
    // Asynchronous updating reads the live lattice, so its mirror follows at once.
    if (!params.synchronous) state.Kernel.Set(run.CellX, run.CellY, chosen);
  }
  cell = chosen;
}

}  // namespace vestrel
