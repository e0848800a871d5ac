#pragma once
// Helpers for building hand-made model states in tests.

#include <memory>
#include <string>
#include <vector>

#include "model/internal/influence.h"
#include "model/initial.h"
#include "model/state.h"
#include "model/window_params.h"
#include "tests/model/recording_view.h"

namespace vestrel {

// The window's lattice, which most tests use.
inline constexpr int kSide = kWindowSide;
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

// A seeded model prepared by DefaultValues for `settings`, then holding `lattice`.
inline std::unique_ptr<ModelState> MakeState(const Settings& settings, const LatticeGrid& lattice, std::uint64_t seed = 1) {
  auto state = std::make_unique<ModelState>();
  state->Rng = Random::Seeded(seed);
  RecordingView view;
  DefaultValues(*state, ParamsOf(settings), view);
  state->Lattice = lattice;
  state->Snapshot = lattice;
  SyncInfluence(*state, ParamsOf(settings));
  return state;
}

// Every combination of the settings a run's result depends on besides the
// preset and the round limit: 6 exponents times 32 switch settings.
inline std::vector<Settings> AllInfluenceSettings() {
  std::vector<Settings> all;
  for (int par = 0; par <= 5; ++par)
    for (int mask = 0; mask < 32; ++mask) {
      Settings s;
      s.DistancePar = par;
      s.Edge = mask & 1;
      s.WideScope = mask & 2;
      s.RemoveSelf = mask & 4;
      s.SummationM = mask & 8;
      s.RandomSeq = mask & 16;
      all.push_back(s);
    }
  return all;
}

}  // namespace vestrel
