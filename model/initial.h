#pragma once

#include <functional>

#include "model/params.h"
#include "model/run_view.h"
#include "model/state.h"

namespace vestrel {

// A fresh random start: reseeds from the clock, sets OpinionCount from the
// parameters, fills a width x height lattice by the
// shares (one random real per cell, x outer, y inner), or for a distinct
// start with opinion s at cell index s and no draw, gives the agents
// their strengths (GiveStrengths), counts the lattice into Tally,
// shows the tallies in the top counter row and clears ChangeHistory.
// Given a `start` lattice (of the parameters' size, opinions 1..opinionCount),
// copies it instead of filling at random; the random reals are drawn all the same.
// Calls `poll`, when given, while it fills a large lattice and builds the
// kernel's tables, so that a host may stop there by throwing.
void DefaultValues(ModelState& state, const ModelParams& params, RunView& view, const LatticeGrid* start = nullptr,
                   const std::function<void()>& poll = {});

// Sets state.Strengths as the parameters say: none for equal strengths,
// the given ones, or for uniform ones two reals of each agent in the order
// of the start's draws (x outer, y inner), its persuasiveness then its
// supportiveness, each cut to the unit of strengths. Called by
// DefaultValues after the start's draws.
void GiveStrengths(ModelState& state, const ModelParams& params);

// The opinion a uniform draw r in [0, 1) picks: the first k whose running sum
// of shares is at least r.
Opinion PickOpinion(const ModelParams& params, double r);

}  // namespace vestrel
