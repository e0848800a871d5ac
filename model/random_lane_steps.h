#pragma once
// The steps of a block of draws for lanes of any width, included only by
// the files compiled for one instruction set each (random_lanes_*.cpp).
// Everything here has internal linkage, so no instruction of one set is
// shared with code built for another.

#include <cstring>

#include "model/random.h"
#include "model/random_lanes.h"

namespace vestrel::lanes {
namespace {

// Fills `block` with `Lanes`, a vector of 64-bit words, and `Multiply`,
// which multiplies the low 32 bits of each word of two such vectors into
// the 64 bits of the word (one instruction on x86).
template <typename Lanes, typename Multiply>
bool FillWith(Block& block) {
  constexpr int kWidth = sizeof(Lanes) / sizeof(std::uint64_t);
  constexpr int kVectors = kLanes / kWidth;
  // The stretches step in groups of at least four lanes, whose states stay
  // in registers (SSE2 has too few for all eight).
  constexpr int kTogether = kWidth >= 4 ? 1 : 4 / kWidth;
  static_assert(kVectors % kTogether == 0);
  const Lanes low32 = Lanes{} + 0xFFFFFFFFu, bound = Lanes{} + block.n, threshold = Lanes{} + block.threshold;
  // A low word below the threshold leaves the top bit set in its difference.
  Lanes rejected = {};
  for (int group = 0; group < kVectors; group += kTogether) {
    Lanes s[kTogether][4];
    for (int v = 0; v < kTogether; ++v)
      for (int w = 0; w < 4; ++w) {
        std::uint64_t words[kWidth];
        for (int i = 0; i < kWidth; ++i) words[i] = block.starts[(group + v) * kWidth + i][w];
        std::memcpy(&s[v][w], words, sizeof words);
      }
    for (int step = 0; step < kLaneSteps; ++step)
      for (int v = 0; v < kTogether; ++v) {
        Lanes out;
        Random::Scramble(s[v][1], out);
        Random::Advance(s[v]);
        const Lanes high = Multiply{}(out >> 32, bound), low = Multiply{}(out, bound);
        const Lanes draws = (high >> 32) | (low & ~low32);
        rejected |= ((high & low32) - threshold) | ((low & low32) - threshold);
        const int at = step * kLanes + (group + v) * kWidth;
        std::memcpy(&block.outputs[at], &out, sizeof out);
        std::memcpy(&block.draws[at], &draws, sizeof draws);
      }
    // The last stretch ends where the block does.
    if (group + kTogether == kVectors)
      for (int w = 0; w < 4; ++w) block.end[w] = s[kTogether - 1][w][kWidth - 1];
  }
  bool redraws = false;
  for (int i = 0; i < kWidth; ++i) redraws |= (rejected[i] >> 63) != 0;
  return redraws;
}

}  // namespace
}  // namespace vestrel::lanes
