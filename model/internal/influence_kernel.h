#pragma once
// The fast influence kernel. It mirrors the lattice the influences are read
// from and counts the agents of every opinion on every ring around every
// cell (ring_counts.h), eight lookups a ring; the sums add each ring's
// weight (ring_weights.h) as many times as the ring holds agents, exactly
// as the literal ring scan does (ring_sums.h), unless the inner rings
// already name the leader (early_leader.h).
//
// A cell whose neighbourhood has not changed since it was last computed gets
// its stored result back (stored_results.h).
//
// In the Euclidean metric, shells of equal distance take the place of the
// rings, counted from a framed copy of the lattice (euclidean_shells.h).
//
// Manhattan neighbourhoods that the counts cannot hold (more opinions than
// their lanes, weights their sums cannot take, rings past a torus's limit)
// it scans ring by ring, each ring clipped to its agents (clipped_rings.h).
//
// With at most the nearest neighbours acting, a framed copy of the lattice
// takes the place of the counts and the stored results: five lookups are
// cheaper than either, and they name an entry of a table of the leading
// opinions (nearest_table.h).

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/internal/clipped_rings.h"
#include "model/internal/euclidean_shells.h"
#include "model/internal/framed_lattice.h"
#include "model/internal/insides.h"
#include "model/internal/leaders.h"
#include "model/internal/nearest_table.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/ring_counts.h"
#include "model/internal/ring_weights.h"
#include "model/internal/shared_parts.h"
#include "model/internal/stored_results.h"
#include "model/internal/strength_sums.h"
#include "model/lattice.h"

namespace vestrel {

class InfluenceKernel {
 public:
  // Makes the mirror equal to `source`, whose opinions are
  // 1..neighbourhood.opinionCount, and works out influences in
  // `neighbourhood` from then on. A lattice the kernel cannot count (more
  // opinions than its widest lanes hold, kCountedOpinions, or rings wider
  // than its lanes count), weights its sums cannot take
  // (RingWeights::AllNormal), or Manhattan rings past a torus's limit
  // (LargestTorusRings: every agent by its nearest image) it scans by
  // clipped rings in the Manhattan metric and leaves to the ring scan in
  // the Euclidean one (not tracking). The Euclidean metric it counts by shells
  // (euclidean_shells.h), every result computed anew. Calls `poll`, when
  // given, while it builds a large lattice's tables, so that a host may
  // stop there (by throwing, which leaves the kernel not tracking). Agents
  // of their own strengths, `strengths` (which must outlive the tracking),
  // it sums ring by ring (strength_sums.h), every result computed anew.
  // With `parts`, the threads they name share the building of the counts,
  // each with its own poll.
  void Track(const LatticeGrid& source, const Neighbourhood& neighbourhood, const std::function<void()>& poll = {},
             const AgentStrengths* strengths = nullptr, SharedParts* parts = nullptr);
  // With `only`, every Track leaves the kernel not tracking: the literal
  // ring scan serves every influence, as a host may ask.
  void LeaveToTheRingScan(bool only) { ringScanOnly_ = only; }
  // Whether the last Track succeeded, so Compute may be called.
  bool Tracking() const {
    return nearest_ || counts_.Counting() || shells_.Counting() || strengthSums_.Counting() || clipped_.Scanning();
  }
  // Whether it counts the agents of each opinion (at most kCountedOpinions)
  // rather than scanning.
  bool Counting() const { return Tracking() && !clipped_.Scanning(); }
  // Tells the mirror that source cell (x, y) now holds `opinion`; nothing
  // while not tracking.
  void Set(int x, int y, Opinion opinion);
  // The opinion a heat bath at `temperature` takes for cell (x, y) with the
  // draw u: HeatBathPick of the sums Compute gives, with accumulative sums
  // mostly found from the inner rings alone (early_heat_bath.h).
  Opinion HeatBathAt(int x, int y, double temperature, double u);
  // Marks the stored result of cell (x, y) as holding now, as LeadersAt
  // would on finding it unchanged: the caller knows that no agent within
  // the cell's reach has changed since it was found.
  void Confirm(int x, int y) {
    if (counts_.Counting()) results_.Stamp(results_.At(x, y));
  }
  // Asks the processor for the stored result of cell index `cell`, which
  // Compute will read soon: in a random visiting order over a large lattice
  // it would otherwise wait for memory. Only the ring counts store results
  // (those of another lattice's shape may be left from an earlier run).
  void Prefetch(int cell) const {
    if (counts_.Counting()) results_.Prefetch(cell);
  }
  // Writes influence[1..opinionCount] and tally[1..opinionCount] for cell
  // (x, y), exactly as the ring scan would from a zeroed influence table.
  // Computed anew on every call: updates ask for the leaders only.
  void Compute(int x, int y, double* influence, std::int32_t* tally);
  // Work space for computing a result: index d holds ring d's lanes around
  // the cell.
  using RingScratch = std::vector<std::uint64_t>;
  // One for the neighbourhood tracked now.
  RingScratch NewScratch() const { return RingScratch(ringWords_.size()); }

  // The opinions with the largest of those influences (Leaders), without
  // the sums themselves when a stored result or the nearest table has them.
  LeaderMask LeadersAt(int x, int y) { return LeadersAt(x, y, ringWords_); }
  // The same with the caller's scratch. A cell's result is stored in that
  // cell's record only, so while the mirror does not change, threads may
  // ask for distinct cells at once, each with a scratch of its own.
  LeaderMask LeadersAt(int x, int y, RingScratch& scratch) {
    if (nearest_) return nearestTable_.LeadersFor(framed_.At(x, y), framed_.Neighbours(x, y));
    if (shells_.Counting()) return shells_.LeadersAt(x, y, mirror_[x][y], scratch.data());
    if (strengthSums_.Counting()) return StrongLeadersAt(x, y, scratch);
    if (clipped_.Scanning()) return ScannedLeadersAt(x, y);
    // A result computed since the last change needs no check.
    const StoredResults::Record& record = results_.At(x, y);
    if (results_.Fresh(record)) return record.leaders;
    return CurrentRecord(x, y, scratch).leaders;
  }

 private:
  static constexpr int kEarlyChecks = 8;  // changes a leader settled early is checked against

  // LeadersAt for agents of their own strengths, and by clipped rings.
  LeaderMask StrongLeadersAt(int x, int y, RingScratch& scratch) const;
  LeaderMask ScannedLeadersAt(int x, int y) const;
  // The stored result of cell (x, y), computed first (in `scratch`) when
  // stale.
  const StoredResults::Record& CurrentRecord(int x, int y, RingScratch& scratch);
  // A reader of cell (x, y)'s rings from ring 1 outwards, each into
  // rings[d]: ring 1 from the framed copy, four bytes close together, where
  // the counts take eight lookups in two larger tables.
  template <class Counts>
  auto RingReader(const Counts& counts, int x, int y, std::uint64_t* rings) const {
    return [&counts, this, x, y, rings](int d) {
      using Word = typename Counts::Word;
      Word word = 0;
      if (d == 1)
        for (const Opinion o : framed_.Neighbours(x, y)) word = static_cast<Word>(word + Counts::LaneOf(o));
      else
        word = counts.Ring(x + counts.PadX(), y + counts.PadY(), d);
      rings[d] = word;
      return word;
    };
  }
  // Reads rings ringsRead + 1 on around cell (x, y) into `rings` and writes
  // the sums over every ring into influence[1..n] and tally[1..n].
  template <class Counts>
  void SumRings(const Counts& counts, int x, int y, int ringsRead, std::uint64_t* rings, double* influence,
                std::int32_t* tally) const;

  // What the results are for, its rings cut to those that can hold an agent
  // (a bounded lattice holds none past width + height - 2); no opinions
  // before the first Track.
  Neighbourhood neighbourhood_{.opinionCount = 0};
  RingWeights weights_;
  bool nearest_ = false;  // at most ring 1 acts: framed_ and nearestTable_ stand for the rest
  FramedLattice framed_;  // the mirror in a frame, for ring 1
  NearestTable nearestTable_;
  LatticeGrid mirror_;
  RingCounts counts_;
  EuclideanShells shells_;     // counting instead of counts_ for the Euclidean metric
  StrengthSums strengthSums_;  // counting instead of counts_ for agents of their own strengths
  ClippedRings clipped_;       // scanning the mirror instead, where nothing counts
  StoredResults results_;
  RingScratch ringWords_;  // the scratch of the calling thread's updates
  bool ringScanOnly_ = false;
};

}  // namespace vestrel
