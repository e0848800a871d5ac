#pragma once
// Blocks of draws made in the vector lanes of one instruction set each
// (random_lanes_*.cpp, each compiled for its own set, x86-64 only): eight
// stretches of the generator's stream, each kLaneSteps outputs long, step
// side by side. Random::FillBlock picks one at run time.

#include <cstdint>

namespace vestrel::lanes {

inline constexpr int kLanes = 8;
inline constexpr int kLaneSteps = 512;

// What a block starts from and what it gives: output i of stretch j at
// outputs[i * kLanes + j], its two halves' draws below n at draws[...] (the
// high half's in the low word), and the state where the last stretch ends.
struct Block {
  std::uint64_t starts[kLanes][4];
  std::uint32_t n;
  std::uint32_t threshold;  // a half whose product with n has a low word below it is drawn again
  std::uint64_t* outputs;
  std::uint64_t* draws;
  std::uint64_t end[4];
};

// Each fills `block` and returns whether any of its values is drawn again.
using Fill = bool (*)(Block& block);
bool FillSse2(Block& block);
bool FillAvx2(Block& block);
bool FillAvx512(Block& block);

}  // namespace vestrel::lanes
