#pragma once
// With accumulative sums, the inner rings bound every opinion's influence
// from below and above; the draw of a heat bath (heat_bath.h) mostly falls
// so far from the bounds' thresholds that the inner rings already name the
// opinion HeatBathPick would take from the exact sums.

#include <algorithm>
#include <cstdint>

#include "model/internal/heat_bath.h"
#include "model/internal/insides.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/ring_counts.h"
#include "model/internal/ring_weights.h"
#include "model/lattice.h"
#include "model/real_math.h"

namespace vestrel {

// The opinion HeatBathPick(exact influences, n, temperature, u) takes, if
// it is the same for every influence from sum[k] - below to sum[k] + above,
// else 0. The chance that a draw picks one of opinions 1..k is bounded by
// the least and the most those bounds allow; a draw within 2^-30 of a bound
// (far beyond the roundings of the exact choice, about 2^-40) is left to the
// exact sums.
inline Opinion CertainPick(const double* sum, double below, double above, int n, double temperature, double u) {
  constexpr double kMargin = 0x1p-30;
  const double inverse = 1.0 / temperature;  // the bounds need no exact quotient
  double reference = sum[1];
  for (int k = 2; k <= n; ++k) reference = std::max(reference, sum[k]);
  // Each opinion's weight at its most, relative to the largest; its least
  // is `spread` times that.
  double most[kCountedOpinions + 1];
  double all = 0.0;
  for (int k = 1; k <= n; ++k) {
    most[k] = sum[k] == reference ? 1.0 : RealExp((sum[k] - reference) * inverse);
    all += most[k];
  }
  const double spread = RealExp(-(below + above) * inverse);
  // Bounds wider than the temperature leave the choice open, and a weight
  // that rounds to 0 could matter.
  if (!(spread >= 0.25)) return 0;
  double before = 0.0;
  for (int k = 1; k <= n; ++k) {
    before += most[k];
    const double after = std::max(all - before, 0.0);
    // The chance of opinions 1..k at least and at most.
    const double atLeast = spread * before / (spread * before + after), atMost = before / (before + spread * after);
    if (u < atLeast - kMargin) return static_cast<Opinion>(k);
    if (!(u >= atMost + kMargin)) return 0;
  }
  return 0;
}

// The heat bath's choice for a cell of opinion `own` from the inner rings,
// or 0 when the exact sums must decide. Reads ring d's lanes (in Counts'
// layout) as readRing(d), from ring 1 outwards, and counts the rings read
// in ringsRead. A choice is tried once the most the outer rings can add is
// half the temperature, and again each time it is a quarter of what it
// was.
template <typename Counts, typename ReadRing>
Opinion EarlyHeatBathPick(const Neighbourhood& neighbourhood, const RingWeights& weights, Opinion own,
                          double temperature, double u, ReadRing&& readRing, int& ringsRead) {
  const int n = neighbourhood.opinionCount;
  double sum[kCountedOpinions + 1] = {};
  const double self = weights.Self();
  sum[own] = self;
  neighbourhood.AddField(sum);
  const double all = weights.Reach(neighbourhood.rings);
  // Added in another order than the exact sums (the field first), as
  // EarlyLeader's.
  const double slack = (self + all + neighbourhood.field) * 0x1p-30;
  double tryAt = temperature / 2;
  for (int d = 1; d <= neighbourhood.rings; ++d) {
    const typename Counts::Word word = readRing(d);
    ringsRead = d;
    const double weight = weights.Ring(d).Value();
    for (int k = 1; k <= n; ++k) sum[k] += Counts::CountIn(word, k) * weight;
    const double rest = all - weights.Reach(d) + slack;  // the most any opinion can still gain
    if (rest > tryAt) continue;
    if (const Opinion picked = CertainPick(sum, slack, rest, n, temperature, u)) return picked;
    tryAt = rest / 4;
  }
  return 0;
}

}  // namespace vestrel
