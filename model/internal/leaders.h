#pragma once
// An update's choice in two steps: which opinions lead (a mask, so a kernel
// can store it with a cell's result), then one of them, a tie settled by a
// single random draw. Runs of more opinions than a mask holds choose from
// the influences themselves, with the same draws.

#include <bit>
#include <cstdint>

#include "model/internal/insides.h"
#include "model/lattice.h"
#include "model/random.h"

namespace vestrel {

// Bit k - 1 stands for opinion k.
using LeaderMask = std::uint8_t;
// The most opinions a mask holds.
inline constexpr int kMaskOpinions = 8;

// The opinions whose influence among influence[1..count] is the largest;
// count at most kMaskOpinions.
inline LeaderMask Leaders(const double* influence, int count) {
  double best = influence[1];
  for (int k = 2; k <= count; ++k)
    if (influence[k] > best) best = influence[k];
  LeaderMask leaders = 0;
  for (int k = 1; k <= count; ++k)
    if (influence[k] == best) leaders |= static_cast<LeaderMask>(1u << (k - 1));
  return leaders;
}

// Whether more than one opinion leads (tested so: popcount is a library call
// on older processors).
inline bool Tied(LeaderMask leaders) { return (leaders & (leaders - 1)) != 0; }

// The one leader, or among tied leaders in increasing order the one a draw
// of Below(number tied) picks; no draw without a tie.
inline Opinion PickLeader(LeaderMask leaders, Random& rng) {
  unsigned mask = leaders;
  if (Tied(leaders)) {
    std::uint32_t tied = 0;
    for (unsigned rest = mask; rest != 0; rest &= rest - 1) ++tied;
    for (std::uint32_t skip = rng.Below(tied); skip > 0; --skip) mask &= mask - 1;
  }
  return static_cast<Opinion>(std::countr_zero(mask) + 1);
}

// Which opinions an update may take: any of them, or with a ratchet only
// those that some agent holds, held[k] agents holding k. Every choice below
// looks at the opinions it may take alone, in increasing order; some
// opinion is always held.
struct AnyOpinion {
  constexpr bool operator()(int) const { return true; }
};
struct HeldOpinion {
  const std::int32_t* held;
  bool operator()(int k) const { return held[k] > 0; }
};

// The first opinion `available` allows.
template <typename Available>
int FirstAvailable(Available available) {
  int first = 1;
  while (!available(first)) ++first;
  return first;
}

// The opinion of largest influence among influence[1..count], or 0 when
// several share it.
template <typename Available = AnyOpinion>
Opinion SoleLeader(const double* influence, int count, Available available = {}) {
  int best = FirstAvailable(available);
  bool tied = false;
  for (int k = best + 1; k <= count; ++k) {
    if (!available(k)) continue;
    if (influence[k] > influence[best]) {
      best = k;
      tied = false;
    } else if (influence[k] == influence[best]) {
      tied = true;
    }
  }
  return tied ? Opinion{0} : static_cast<Opinion>(best);
}

// PickLeader(Leaders(influence, count), rng) for any count: the same draw,
// among the tied opinions in increasing order.
template <typename Available = AnyOpinion>
Opinion PickLeader(const double* influence, int count, Random& rng, Available available = {}) {
  const int first = FirstAvailable(available);
  double best = influence[first];
  for (int k = first + 1; k <= count; ++k)
    if (available(k) && influence[k] > best) best = influence[k];
  std::uint32_t tied = 0;
  for (int k = first; k <= count; ++k) tied += available(k) && influence[k] == best;
  std::uint32_t skip = tied > 1 ? rng.Below(tied) : 0;
  for (int k = first;; ++k)
    if (available(k) && influence[k] == best && skip-- == 0) return static_cast<Opinion>(k);
}

// One of the opinions `available` allows among 1..count, uniformly: the
// one a draw of Below(number allowed) picks in increasing order.
template <typename Available = AnyOpinion>
Opinion PickUniformly(int count, Random& rng, Available available = {}) {
  std::uint32_t allowed = 0;
  for (int k = 1; k <= count; ++k) allowed += available(k);
  std::uint32_t skip = rng.Below(allowed);
  for (int k = 1;; ++k)
    if (available(k) && skip-- == 0) return static_cast<Opinion>(k);
}

}  // namespace vestrel
