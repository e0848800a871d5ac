#pragma once
// The start of a synchronous round: the round-start copy of the lattice,
// the kernel mirroring it, and the leaders of every cell, all worked out
// before any update plays. Every cell reads the round-start lattice, so its
// leaders depend on that lattice alone, not on the visiting order nor on the
// draws of the updates: threads can share the work in any split and give
// the same leaders. A cell whose update the rule says takes no draw (one
// leader, no noise) takes its opinion at once; the updates then settle the
// others in the visiting order, drawing exactly as if each had been worked
// out on its turn.

#include <functional>
#include <vector>

#include "model/internal/insides.h"
#include "model/internal/leaders.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/update_rule.h"
#include "model/large_table.h"
#include "model/state.h"

namespace vestrel {

// What a round's start keeps for a cell of a run of more opinions than a
// mask holds: a mark that says only whether its update draws, as a mask of
// one opinion or of two would (UpdateRule::Draws). An update that draws
// finds its leaders again when it plays (UpdateAtItsTurn).
inline constexpr LeaderMask kSoleMark = 0b01, kTiedMark = 0b11;

// What a round's start did: how many cells took their opinion at once and
// changed, and how many are left whose updates draw.
struct RoundStartCounts {
  int changes = 0;
  int drawing = 0;
};

// Sets state.Snapshot to state.Lattice, makes the kernel mirror it, writes
// leaders[s] for every cell index s (the mask of its leaders, or with more
// opinions than a mask holds its mark) and gives each cell whose update takes
// no draw (UpdateRule::Draws) its opinion in state.Lattice, on `threads` threads, the calling one among
// them; returns how many of those cells changed and how many cells' updates
// draw. Meanwhile `alongside` runs
// on the calling thread, which then joins the others; it must touch none of
// that (the visiting order is drawn there). Calls `poll` on the calling
// thread after that and between stretches of cells. What any of it throws
// stops the threads and is thrown from here.
RoundStartCounts StartSynchronousRound(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule,
                                       int threads, LargeTable<LeaderMask>& leaders,
                                       const std::function<void()>& alongside, const std::function<void()>& poll);

}  // namespace vestrel
