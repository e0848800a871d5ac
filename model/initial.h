#pragma once

#include "model/run_view.h"
#include "model/settings.h"
#include "model/state.h"

namespace vestrel {

// A fresh random start: reseeds from the clock, sets OpinionCount, Radius and
// DistanceLimit from the settings, fills the lattice by the preset's shares
// (one random real per cell, x outer, y inner), counts it into Tally, shows
// the tallies in the top counter row and clears ChangeHistory.
// Given a `start` lattice (opinions 1..the preset's count), copies it instead
// of filling at random; the random reals are drawn all the same.
void DefaultValues(ModelState& state, const Settings& settings, RunView& view, const LatticeGrid* start = nullptr);

// The opinion a uniform draw r in [0, 1) picks: the first k whose running sum
// of shares is at least r.
Opinion PickOpinion(const OpinionPreset& preset, double r);

}  // namespace vestrel
