#pragma once
// The agents' strengths on every ring around every cell, for runs whose
// agents act with their own strengths: for each opinion, the sum of its
// holders' persuasiveness and the sum of their supportiveness, each kept as
// diagonal prefix sums (diagonal_counts.h), so a ring's sums are eight
// lookups each. Strengths are whole units (strengths.h), so the sums are
// exact and a ring's sum is the one the literal ring scan adds up, agent
// by agent; the influences then weigh each ring's sum once, ring by ring,
// as the ring scan does, and the ring counts give the tallies.

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "model/internal/diagonal_counts.h"
#include "model/internal/insides.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/ring_counts.h"
#include "model/internal/ring_weights.h"
#include "model/lattice.h"
#include "model/strengths.h"

namespace vestrel {

class StrengthSums {
 public:
  // Sums the strengths of `lattice`'s agents in `neighbourhood` (Manhattan
  // rings within a torus's limit, at most kCountedOpinions opinions). Sums
  // nothing where a bounded lattice is thinner than its rings (the padding
  // would outgrow the agents many times), nor on a lattice of more than
  // kLargestSummed agents, whose tables outgrow the processor's caches: an
  // update's lookups then wait for memory, and the ring scan is as fast in
  // a sixth of the memory (1000 x 1000: 9.7 s a round against 9.3 s, 181
  // against 31 MB). The ring scan serves those. Calls `poll` while it sums
  // a large lattice; what that throws leaves nothing.
  void Rebuild(const LatticeGrid& lattice, const AgentStrengths& strengths, const Neighbourhood& neighbourhood,
               const std::function<void()>& poll);
  void Clear();
  bool Counting() const { return counts_.Counting(); }

  // Cell (x, y) changed from `old` to `opinion`.
  void Set(int x, int y, Opinion old, Opinion opinion);

  // Writes influence[1..n] and tally[1..n] for cell (x, y) of opinion
  // `own`, exactly as the ring scan (without the field); `rings` is work
  // space of a word a ring.
  void Sums(int x, int y, Opinion own, const RingWeights& weights, std::uint64_t* rings, double* influence,
            std::int32_t* tally) const;

 private:
  // Each word holds one exact sum, not lanes: the tables' arithmetic is
  // modulo the word, and no sum reaches 2^64 (strengths.h).
  static constexpr int kBlockSize = 64;
  static constexpr std::int64_t kLargestSummed = std::int64_t{512} * 512;
  using Table = DiagonalCounts<std::uint64_t, 16, kBlockSize>;
  static std::size_t TableOf(Opinion opinion, bool supporting) {
    return 2 * static_cast<std::size_t>(opinion - 1) + (supporting ? 1 : 0);
  }

  Neighbourhood neighbourhood_{.opinionCount = 0};
  int width_ = 0, height_ = 0;
  const AgentStrengths* strengths_ = nullptr;
  RingCounts counts_;          // the agents, for the tallies
  std::vector<Table> tables_;  // by TableOf: persuasiveness, supportiveness
};

}  // namespace vestrel
