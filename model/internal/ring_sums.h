#pragma once
// A cell's influences from the agents of each opinion on each ring: each
// ring's weight is added as many times as the ring holds agents, with the
// exact shortcut of exact_sum.h, so the sums equal the literal ring scan's
// bit for bit.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/internal/exact_sum.h"
#include "model/internal/insides.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/ring_weights.h"
#include "model/lattice.h"

namespace vestrel {

// Rings up to this many hold too few agents for the outer rings' steps to
// wrap a 64-bit sum: 2 * 31 * 32 agents, each step at most 2^53.
inline constexpr int kUncheckedRings = 31;

// Writes influence[1..opinionCount] and tally[1..opinionCount] for a cell of
// opinion `own` whose ring d holds the agents of rings[d], a word in Counts'
// lanes, for d in 1..neighbourhood.rings.
template <typename Counts>
void ExactSums(const Neighbourhood& neighbourhood, const RingWeights& weights, Opinion own, const std::uint64_t* rings,
               double* influence, std::int32_t* tally) {
  using Word = typename Counts::Word;
  constexpr int kOpinions = Counts::kOpinions;
  const auto countIn = [&](int d, int k) { return Counts::CountIn(static_cast<Word>(rings[d]), k); };
  const bool self = neighbourhood.selfActs;
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
  for (int k = 1; k <= kOpinions; ++k) {
    if (k > neighbourhood.opinionCount) break;  // lanes no opinion of the run uses
    // Ring 1 weighs 1.0 at every exponent; its few additions are done as they
    // stand, which carries small sums through the binades they cross first.
    double start = self && own == k ? weights.Self() : 0.0;
    int count = self && own == k ? 1 : 0;
    const int inRingOne = neighbourhood.rings >= 1 ? countIn(1, k) : 0;
    for (int i = 0; i < inRingOne; ++i) start += weights.Ring(1).Value();
    count += inRingOne;

    // The outer rings in one go: if the sum ends in the binade it started in,
    // it stayed there throughout and every step was exact. The total cannot
    // wrap within kUncheckedRings; wider neighbourhoods go ring by ring.
    SplitDouble sum = SplitDouble::Of(start);
    const std::uint64_t* steps = weights.Steps().RowFor(sum);
    std::uint64_t mantissa = neighbourhood.rings <= kUncheckedRings ? sum.mantissa : ~std::uint64_t{0};
    if (neighbourhood.rings <= kUncheckedRings)
      for (int d = 2; d <= neighbourhood.rings; ++d) {
        const int c = countIn(d, k);
        count += c;
        mantissa += static_cast<std::uint64_t>(c) * steps[d];
      }
    else
      for (int d = 2; d <= neighbourhood.rings; ++d) count += countIn(d, k);
    if (mantissa <= SplitDouble::kMaxMantissa) {
      sum.mantissa = mantissa;
    } else {  // the sum crosses a binade, a step depends on it, or many rings: ring by ring
      for (int d = 2; d <= neighbourhood.rings; ++d) {
        const auto c = static_cast<std::uint64_t>(countIn(d, k));
        if (c == 0) continue;
        const std::uint64_t room = SplitDouble::kMaxMantissa - sum.mantissa;
        // A step is at most 2^53, so below 2^10 agents the product cannot wrap.
        if (c < 1024 ? c * steps[d] <= room : steps[d] <= room / c) {
          sum.mantissa += c * steps[d];
        } else {
          AddRepeated(sum, weights.Ring(d), static_cast<int>(c));
          steps = weights.Steps().RowFor(sum);
        }
      }
    }
    tally[k] = count;
    influence[k] = sum.Value();
    if (!neighbourhood.accumulative && count > 0) influence[k] /= std::sqrt(static_cast<double>(count));
  }
}

}  // namespace vestrel
