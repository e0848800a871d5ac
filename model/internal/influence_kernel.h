#pragma once
// The fast influence kernel. It mirrors the lattice the influences are read
// from and counts the agents of every opinion on every ring around every
// cell (ring_counts.h), eight lookups a ring. Each ring's weight is then
// added as many times as the ring holds agents with the exact shortcut of
// exact_sum.h, so results equal the literal ring scan bit for bit.
//
// A cell whose neighbourhood has not changed since it was last computed gets
// its stored result back.
//
// With at most the nearest neighbours acting, a framed copy of the lattice
// takes the place of the counts and the stored results: five lookups are
// cheaper than either, and they name an entry of a table of the leading
// opinions (nearest_table.h).

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "model/internal/framed_lattice.h"
#include "model/lattice.h"
#include "model/internal/leaders.h"
#include "model/internal/nearest_table.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/ring_counts.h"
#include "model/internal/ring_weights.h"

namespace vestrel {

class InfluenceKernel {
 public:
  // Makes the mirror equal to `source`, whose opinions are
  // 1..neighbourhood.opinionCount, and works out influences in
  // `neighbourhood` from then on. A lattice the kernel cannot count (more
  // opinions than its widest lanes hold at that ring count) leaves it not
  // tracking.
  void Track(const LatticeGrid& source, const Neighbourhood& neighbourhood);
  // Whether the last Track succeeded, so Compute may be called.
  bool Tracking() const { return nearest_ || counts_.Counting(); }
  // Tells the mirror that source cell (x, y) now holds `opinion`.
  void Set(int x, int y, Opinion opinion);
  // Asks the processor for the stored result of cell index `cell`, which
  // Compute will read soon: in a random visiting order over a large lattice
  // it would otherwise wait for memory.
  void Prefetch(int cell) const {
#if defined(__GNUC__)
    if (!cache_.empty()) __builtin_prefetch(cache_.data() + recordWords_ * static_cast<std::size_t>(cell), 1);
#else
    (void)cell;
#endif
  }
  // Writes influence[1..opinionCount] and tally[1..opinionCount] for cell
  // (x, y), exactly as the ring scan would from a zeroed influence table.
  void Compute(int x, int y, double* influence, std::int32_t* tally);
  // The opinions with the largest of those influences (Leaders), without
  // the sums themselves when a stored result or the nearest table has them.
  LeaderMask LeadersAt(int x, int y) {
    if (nearest_) return nearestTable_.LeadersFor(framed_.At(x, y), framed_.Neighbours(x, y));
    // A result computed since the last change needs no check.
    const std::uint64_t* record = cache_.data() + recordWords_ * static_cast<std::size_t>(mirror_.IndexOf(x, y));
    if (record[0] == changes_) return static_cast<LeaderMask>(record[1]);
    return static_cast<LeaderMask>(CurrentRecord(x, y, false)[1]);
  }

 private:
  static constexpr int kLogSize = 64;  // recent changes remembered for the cache
  static constexpr int kEarlyChecks = 8;  // changes a leader settled early is checked against

  bool NeighbourhoodUnchanged(int x, int y, int rings, std::uint64_t since) const {
    return since == changes_ || NoChangeWithin(x, y, rings, since);
  }
  bool NoChangeWithin(int x, int y, int rings, std::uint64_t since) const;
  // Makes every stored result stale: each is older than the change log.
  void DropResults() { changes_ += kLogSize + 1; }
  // Room for a stored result of every cell, all of them stale.
  void ShapeResults(int opinionCount);
  // The stored result of cell (x, y), computed first when stale; with
  // `needSums`, one that holds the sums and not only the leaders.
  const std::uint64_t* CurrentRecord(int x, int y, bool needSums);
  // A record's second word: the leaders, the rings they depend on, and
  // whether the sums follow.
  static std::uint64_t Verdict(LeaderMask leaders, int rings, bool sums) {
    return leaders | static_cast<std::uint64_t>(rings) << 8 | (sums ? std::uint64_t{1} << 40 : 0);
  }
  static int VerdictRings(std::uint64_t verdict) { return static_cast<int>(verdict >> 8 & 0xFFFFFFFFu); }
  static bool VerdictHasSums(std::uint64_t verdict) { return (verdict >> 40 & 1) != 0; }
  // With accumulative sums, an opinion ahead after the inner rings by more
  // than the outer rings could give any other is certain to lead. Reads
  // rings into ringWords_ as it goes, counting them in ringsRead; returns
  // that leader, or 0 when the sums must decide.
  template <typename Counts>
  LeaderMask EarlyLeader(const Counts& counts, int x, int y, int& ringsRead);
  template <typename Counts>
  void Calculate(const Counts& counts, int x, int y, int ringsRead, double* influence, std::int32_t* tally);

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

  // Changes seen, counted from past the log so that a zeroed record is stale.
  std::uint64_t changes_ = kLogSize + 1;
  std::array<std::uint32_t, kLogSize> changeLog_{};  // cell index of change n at n % kLogSize
  // The stored results, a record of recordWords_ words for each cell index:
  // changes_ when computed, the leaders, influence[1..n], then tally[1..n]
  // two to a word.
  std::size_t recordWords_ = 0;
  std::vector<std::uint64_t> cache_;


  std::vector<std::uint64_t> ringWords_;  // Calculate's per-ring counts
};

}  // namespace vestrel
