#pragma once
// With accumulative sums, an opinion ahead after the inner rings by more
// than the outer rings could give any other is certain to lead, and is
// found before the exact sums.

#include <cstdint>

#include "model/internal/insides.h"
#include "model/internal/leaders.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/ring_counts.h"
#include "model/internal/ring_weights.h"
#include "model/lattice.h"

namespace vestrel {

// That leader of a cell of opinion `own`, or 0 when the sums must decide.
// Reads ring d's lanes (in Counts' layout) as readRing(d), from ring 1
// outwards, and counts the rings read in ringsRead. Always inlined: as a
// call of its own it costs every fresh update a few per cent.
template <typename Counts, typename ReadRing>
[[gnu::always_inline]] inline LeaderMask EarlyLeader(const Neighbourhood& neighbourhood, const RingWeights& weights,
                                                     Opinion own, ReadRing&& readRing, int& ringsRead) {
  const int n = neighbourhood.opinionCount;
  double sum[kCountedOpinions + 1] = {};
  const double self = weights.Self();
  sum[own] = self;
  const double all = weights.Reach(neighbourhood.rings);
  // These sums are added in another order than the exact ones; both stay
  // within a few thousand roundings of the true sums, far inside this.
  const double slack = (self + all) * 0x1p-30;
  for (int d = 1; d <= neighbourhood.rings; ++d) {
    const typename Counts::Word word = readRing(d);
    ringsRead = d;
    const double weight = weights.Ring(d).Value();
    for (int k = 1; k <= n; ++k) sum[k] += Counts::CountIn(word, k) * weight;
    const double rest = all - weights.Reach(d) + slack;  // the most any opinion can still gain
    if (self + weights.Reach(d) <= rest) continue;       // no lead can be larger yet
    int best = 1;
    double top = sum[1], next = 0.0;
    for (int k = 2; k <= n; ++k) {
      if (sum[k] > top) {
        next = top;
        top = sum[k];
        best = k;
      } else if (sum[k] > next) {
        next = sum[k];
      }
    }
    if (top - next > rest) return static_cast<LeaderMask>(1u << (best - 1));
  }
  return 0;
}

}  // namespace vestrel
