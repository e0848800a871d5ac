#pragma once
// Helpers for building hand-made model states in tests.

#include <memory>
#include <string>
#include <vector>

#include "model/initial.h"
#include "model/internal/influence.h"
#include "model/number_text.h"
#include "model/presets.h"
#include "model/state.h"
#include "tests/model/recording_view.h"

namespace vestrel {

// The default lattice, which most tests use.
inline constexpr int kSide = 50;
inline constexpr int kCellCount = kSide * kSide;
inline int CellXOf(int s) { return (s - 1) % kSide + 1; }
inline int CellYOf(int s) { return (s - 1) / kSide + 1; }

// A lattice from text rows: row y is rows[y - 1] and column x its character
// x - 1 (digits 1..9); a pattern shorter than the lattice repeats.
inline LatticeGrid LatticeOf(const std::vector<std::string>& rows) {
  LatticeGrid grid(kSide, kSide);
  for (int x = 1; x <= kSide; ++x)
    for (int y = 1; y <= kSide; ++y) {
      const std::string& row = rows[(y - 1) % rows.size()];
      grid[x][y] = static_cast<Opinion>(row[(x - 1) % row.size()] - '0');
    }
  return grid;
}

// The parameters of the defaults with `preset`'s shares.
inline ModelParams WithPreset(ModelParams params, const Preset& preset) {
  UsePreset(params, preset);
  return params;
}

// A seeded model prepared by DefaultValues for `params`, then holding `lattice`.
inline std::unique_ptr<ModelState> MakeState(const ModelParams& params, const LatticeGrid& lattice,
                                             std::uint64_t seed = 1) {
  auto state = std::make_unique<ModelState>();
  state->Rng = Random::Seeded(seed);
  RecordingView view;
  DefaultValues(*state, params, view);
  state->Lattice = lattice;
  state->Snapshot = lattice;
  SyncInfluence(*state, Neighbourhood::Of(params), SourceLattice(*state, UpdateRule::Of(params)));
  return state;
}

// ComputeInfluence, and the literal ring scan, for a run of `params`.
inline InfluenceTable InfluenceOf(ModelState& state, const ModelParams& params, int x, int y) {
  InfluenceTable influence{};
  ComputeInfluence(state, Neighbourhood::Of(params), SourceLattice(state, UpdateRule::Of(params)), x, y, influence);
  return influence;
}
inline InfluenceTable RingScanOf(ModelState& state, const ModelParams& params, int x, int y) {
  InfluenceTable influence{};
  ComputeInfluenceRingScan(state, Neighbourhood::Of(params), SourceLattice(state, UpdateRule::Of(params)), x, y,
                           influence);
  return influence;
}

// The distance laws the window offers (the nearest neighbours and the
// exponents 0 to 4) and two of the one-plus form.
inline std::vector<DistanceLaw> EveryDistanceLaw() {
  return {DistanceLaw::Nearest(), DistanceLaw::Power(0), DistanceLaw::Power(1),   DistanceLaw::Power(2),
          DistanceLaw::Power(3),  DistanceLaw::Power(4), DistanceLaw::OnePlus(0), DistanceLaw::OnePlus(2.5)};
}

// `law` as parameters name it: its exponent and its form.
inline void SetLaw(ModelParams& p, DistanceLaw law) {
  p.distance = law.InForm(LawForm::Power);
  p.law = law.Form();
}

// `all` and then a random-sequential copy of each asynchronous one: after
// them, so that the older orders' combinations keep their places.
inline std::vector<ModelParams> WithRandomSequential(std::vector<ModelParams> all) {
  const std::size_t older = all.size();
  for (std::size_t i = 0; i < older; ++i)
    if (all[i].order == UpdateOrder::Asynchronous) {
      all.push_back(all[i]);
      all.back().order = UpdateOrder::RandomSequential;
    }
  return all;
}

// Every combination of the settings a run's result depends on besides the
// shares and the round limit: 8 distance laws times 32 switch settings, then
// the asynchronous ones random-sequential.
inline std::vector<ModelParams> AllInfluenceParams() {
  std::vector<ModelParams> all;
  for (const DistanceLaw law : EveryDistanceLaw())
    for (int mask = 0; mask < 32; ++mask) {
      ModelParams p;
      SetLaw(p, law);
      p.bounded = mask & 1;
      p.rings = mask & 2 ? 24 : 12;
      p.selfActs = !(mask & 4);
      p.accumulative = mask & 8;
      p.order = mask & 16 ? UpdateOrder::Asynchronous : UpdateOrder::Synchronous;
      all.push_back(p);
    }
  return WithRandomSequential(std::move(all));
}

// The weights and switches a result depends on: every distance law, self on
// and off, both summations, every update order, the rest as in `base`.
inline std::vector<ModelParams> Variants(const ModelParams& base) {
  std::vector<ModelParams> all;
  for (const DistanceLaw law : EveryDistanceLaw())
    for (int mask = 0; mask < 8; ++mask) {
      ModelParams p = base;
      SetLaw(p, law);
      p.selfActs = (mask & 1) != 0;
      p.accumulative = (mask & 2) != 0;
      p.order = mask & 4 ? UpdateOrder::Synchronous : UpdateOrder::Asynchronous;
      all.push_back(p);
    }
  return WithRandomSequential(std::move(all));
}

inline std::string Describe(const ModelParams& p) {
  return "distance " + p.distance.Name() + (p.law == LawForm::OnePlus ? " one-plus" : "") +
         (p.metric == Metric::Euclidean ? " euclidean" : "") + " rings " +
         (p.allAgents ? std::string("all") : std::to_string(p.rings)) + (p.bounded ? " bounded" : " torus") +
         (p.selfActs ? " self" : "") + (p.accumulative ? " accumulative" : " fraction") +
         (p.order == UpdateOrder::Synchronous    ? " sync"
          : p.order == UpdateOrder::Asynchronous ? " async"
                                                 : " random-sequential") +
         (p.temperature > 0 ? " temperature " + ShortestText(p.temperature) : "") +
         (p.field > 0 ? " field " + ShortestText(p.field) : "") +
         (p.strengths == StrengthKind::Uniform ? " uniform strengths" : "");
}

}  // namespace vestrel
