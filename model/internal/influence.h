#pragma once
// How strongly each opinion presses on one cell.

#include <array>
#include <cstdint>
#include <functional>

#include "model/internal/influence_kernel.h"
#include "model/internal/insides.h"
#include "model/internal/leaders.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/opinion_table.h"
#include "model/internal/update_rule.h"
#include "model/state.h"

namespace vestrel {

using InfluenceTable = OpinionTable<double>;    // entries 1..OpinionCount used
using TallyTable = OpinionTable<std::int32_t>;  // the same, agents counted

// The lattice influences are read from: Lattice when updating
// asynchronously, Snapshot when synchronously.
inline const LatticeGrid& SourceLattice(const ModelState& state, const UpdateRule& rule) {
  return rule.Synchronous() ? state.Snapshot : state.Lattice;
}

// The influences of every opinion on cell (x, y) of `source` in
// `neighbourhood`, added to `influence`, which must be zero on entry and
// have room for the run's opinions; writes
// Tally[1..OpinionCount] with the number of agents that acted. Works by
// the kernel when it tracks, else by the ring scan; the fast kernel must
// mirror `source` (see SyncInfluence).
void ComputeInfluence(ModelState& state, const Neighbourhood& neighbourhood, const LatticeGrid& source, int x, int y,
                      InfluenceTable& influence);

// The literal ring scan, position by position: the reference the fast kernel
// is held to. Writes tally[1..opinionCount] as ComputeInfluence writes Tally.
// Where the neighbourhood's agents act with their strengths, `strengths`
// holds them.
void RingScan(const Neighbourhood& neighbourhood, int opinionCount, const LatticeGrid& source,
              const AgentStrengths& strengths, int x, int y, InfluenceTable& influence, std::int32_t* tally);

// ComputeInfluence by the literal ring scan.
inline void ComputeInfluenceRingScan(ModelState& state, const Neighbourhood& neighbourhood, const LatticeGrid& source,
                                     int x, int y, InfluenceTable& influence) {
  RingScan(neighbourhood, state.OpinionCount, source, state.Strengths, x, y, influence, state.Tally.data());
}

// The influences on cell (x, y) by the literal ring scan. It writes nothing
// outside, so threads may ask at once.
InfluenceTable RingScanInfluence(const ModelState& state, const Neighbourhood& neighbourhood, const LatticeGrid& source,
                                 int x, int y);

// The opinion `rule` chooses for cell (x, y) from every opinion's
// influence on it, with state.Rng: for a rule that chooses from more than
// the leaders, and for runs of more opinions than a mask holds. By the
// kernel when it serves, else by the ring scan. Apart from the updates by
// leaders, so that theirs keep a small frame.
Opinion ChooseFromInfluences(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule,
                             const LatticeGrid& source, int x, int y);

// LeadersAt by the literal ring scan, for at most kMaskOpinions; threads may
// ask at once.
LeaderMask RingScanLeadersAt(const ModelState& state, const Neighbourhood& neighbourhood, const LatticeGrid& source,
                             int x, int y);

inline bool KernelServes(const ModelState& state) { return state.Kernel->Tracking(); }

// The opinions with the largest influence on cell (x, y), as Leaders would
// find them in ComputeInfluence's table, for at most kMaskOpinions; the
// kernel keeps them with its stored results. Inline: every update asks.
inline LeaderMask LeadersAt(ModelState& state, const Neighbourhood& neighbourhood, const LatticeGrid& source, int x,
                            int y) {
  if (KernelServes(state)) return state.Kernel->LeadersAt(x, y);
  return RingScanLeadersAt(state, neighbourhood, source, x, y);
}

// Makes the fast kernel mirror `source` and work in `neighbourhood`; needed
// after anything but UpdateCell writes to the source lattice. `poll` and
// `parts` as in InfluenceKernel::Track.
inline void SyncInfluence(ModelState& state, const Neighbourhood& neighbourhood, const LatticeGrid& source,
                          const std::function<void()>& poll = {}, SharedParts* parts = nullptr) {
  state.Kernel->Track(source, neighbourhood, poll, &state.Strengths, parts);
}

}  // namespace vestrel
