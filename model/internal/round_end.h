#pragma once
// The end of a round: displays brought up to date, then the stop tests.

#include <array>
#include <cstdint>
#include <functional>
#include <tuple>

#include "model/internal/insides.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/update_rule.h"
#include "model/run_state.h"
#include "model/run_view.h"
#include "model/state.h"

namespace vestrel {

// Redraws the map in synchronous mode, moves the population to row 2 and
// recounts row 1, draws the round's chart column and shows the tallies.
void EndRound(ModelState& state, const UpdateRule& rule, const RunState& run, RunView& view);

// Logs the round's line, records its changes and sets StopRequested when the
// round limit is reached, or where `rule` absorbs, when two rounds in a row
// changed nothing or one opinion holds every agent.
void CheckStop(ModelState& state, const UpdateRule& rule, RunState& run, RunView& view);
// The same for a round that need not visit every agent (random-sequential):
// a round that changed nothing shows no stable lattice by itself, so such a
// round asks `fixedPoint` (AtFixedPoint) whether the run is stable.
void CheckStop(ModelState& state, const UpdateRule& rule, RunState& run, RunView& view,
               const std::function<bool()>& fixedPoint);

// Whether no update can change the live lattice: every agent's update under
// `rule` keeps its opinion without a draw, its own opinion alone leading.
// Calls `tested` after each agent's test, so that a host can be polled.
bool AtFixedPoint(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule,
                  const std::function<void()>& tested);

// Counts every cell of the lattice, which holds codes 0..codes, into
// counts[0..codes].
template <typename Table>
void CountPopulation(const LatticeGrid& lattice, int codes, Table& counts) {
  // Four small tables in turn, so that runs of one opinion do not wait on
  // their own increments; lattices of many codes count into one.
  constexpr int kFewCodes = 16;
  if (codes >= kFewCodes) {
    for (int x = 1; x <= lattice.Width(); ++x)
      for (int y = 1; y <= lattice.Height(); ++y) counts[lattice[x][y]] += 1;
    return;
  }
  std::array<std::array<std::int32_t, kFewCodes>, 4> partial{};
  for (int x = 1; x <= lattice.Width(); ++x) {
    const Opinion* column = lattice[x] + 1;
    int y = 0;
    for (; y + 4 <= lattice.Height(); y += 4)
      for (int part = 0; part < 4; ++part) partial[part][column[y + part]] += 1;
    for (; y < lattice.Height(); ++y) partial[0][column[y]] += 1;
  }
  for (int k = 0; k <= codes; ++k) counts[k] += partial[0][k] + partial[1][k] + partial[2][k] + partial[3][k];
}

}  // namespace vestrel
