#pragma once
// With at most the nearest neighbours acting, a cell's sums follow from its
// own opinion and the four around it, and its leaders only from its own
// opinion and how many neighbours hold each opinion: a table holds them for
// every such mix, keyed by the own opinion and a base-5 digit per opinion.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/internal/insides.h"
#include "model/internal/leaders.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/ring_counts.h"
#include "model/internal/ring_weights.h"
#include "model/lattice.h"

namespace vestrel {

class NearestTable {
 public:
  // Fills the table for `neighbourhood`, of at most one ring and
  // kCountedOpinions opinions, with its weights.
  void Tabulate(const Neighbourhood& neighbourhood, const RingWeights& weights);

  // The leaders on a cell of opinion `own` with these neighbours (0 for none).
  LeaderMask LeadersFor(Opinion own, const std::array<Opinion, 4>& around) const {
    return leaders_[static_cast<std::size_t>(own * span_ + digit_[around[0]] + digit_[around[1]] + digit_[around[2]] +
                                             digit_[around[3]])];
  }
  // Writes influence[1..opinionCount] and tally[1..opinionCount] for such a
  // cell, exactly as the ring scan would.
  void Sums(Opinion own, std::array<Opinion, 4> around, double* influence, std::int32_t* tally) const;

 private:
  Neighbourhood neighbourhood_{.opinionCount = 0};
  double self_ = 0.0;                              // the own opinion's weight, 0 when it does not act
  double one_ = 0.0;                               // ring 1's
  std::array<int, kCountedOpinions + 1> digit_{};  // of each opinion, 0 for none
  int span_ = 0;
  std::vector<LeaderMask> leaders_;  // by own opinion * span_ + the neighbours' digits
};

}  // namespace vestrel
