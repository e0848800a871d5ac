#pragma once
// An update's choice in two steps: which opinions lead (a mask, so a kernel
// can store it with a cell's result), then one of them, a tie settled by a
// single random draw.

#include <bit>
#include <cstdint>

#include "model/internal/insides.h"
#include "model/random.h"

namespace vestrel {

// Bit k - 1 stands for opinion k.
using LeaderMask = std::uint8_t;

// The opinions whose influence among influence[1..count] is the largest.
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
inline std::uint8_t PickLeader(LeaderMask leaders, Random& rng) {
  unsigned mask = leaders;
  if (Tied(leaders)) {
    std::uint32_t tied = 0;
    for (unsigned rest = mask; rest != 0; rest &= rest - 1) ++tied;
    for (std::uint32_t skip = rng.Below(tied); skip > 0; --skip) mask &= mask - 1;
  }
  return static_cast<std::uint8_t>(std::countr_zero(mask) + 1);
}

}  // namespace vestrel
