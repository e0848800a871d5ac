#pragma once
// The choice at a social temperature: every opinion may be taken, with a
// chance that grows as the exponential of its influence over the
// temperature (a heat bath), so the leader is only the likeliest.

#include "model/internal/insides.h"
#include "model/internal/leaders.h"
#include "model/internal/opinion_table.h"
#include "model/lattice.h"
#include "model/random.h"
#include "model/real_math.h"

namespace vestrel {

// The largest of influence[first..count] that `available` allows. Not
// inlined: GCC then keeps the largest in memory through the loop, a store
// and a load an opinion.
template <typename Available>
[[gnu::noinline]] double LargestAvailable(const double* influence, int first, int count, Available available) {
  double largest = influence[first];
  for (int k = first + 1; k <= count; ++k)
    if (available(k) && influence[k] > largest) largest = influence[k];
  return largest;
}

// With M the largest of influence[1..count], the weights
// q_k = exp((influence[k] - M) / temperature) and the draw u in [0, 1):
// the least k with u * (q_1 + ... + q_count) < q_1 + ... + q_k, the sums
// added in increasing k; the last opinion should rounding leave none.
// Only the opinions `available` allows (leaders.h) take part.
template <typename Available = AnyOpinion>
Opinion HeatBathPick(const double* influence, int count, double temperature, double u, Available available = {}) {
  const int first = FirstAvailable(available);
  const double largest = LargestAvailable(influence, first, count, available);
  // The weights first, then their sum: a loop without calls keeps the sum
  // in a register.
  OpinionTable<double> weight(count);
  for (int k = first; k <= count; ++k)
    // The leaders weigh 1 exactly, even where an influence is infinite.
    if (available(k)) weight[k] = influence[k] == largest ? 1.0 : RealExp((influence[k] - largest) / temperature);
  double total = 0.0;
  for (int k = first; k <= count; ++k)
    if (available(k)) total += weight[k];
  const double target = u * total;
  double below = 0.0;
  int last = first;
  for (int k = first; k <= count; ++k) {
    if (!available(k)) continue;
    below += weight[k];
    if (target < below) return static_cast<Opinion>(k);
    last = k;
  }
  return static_cast<Opinion>(last);
}

// HeatBathPick with its one draw, u = rng.Real().
template <typename Available = AnyOpinion>
Opinion HeatBathChoice(const double* influence, int count, double temperature, Random& rng, Available available = {}) {
  return HeatBathPick(influence, count, temperature, rng.Real(), available);
}

}  // namespace vestrel
