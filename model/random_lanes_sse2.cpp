// Blocks of draws in 128-bit vectors; built for this instruction set alone.
#include <immintrin.h>

#include "model/random_lane_steps.h"

namespace vestrel::lanes {
namespace {

using Lanes = std::uint64_t __attribute__((vector_size(16)));

struct Multiply {
  Lanes operator()(const Lanes& a, const Lanes& b) const {
    return reinterpret_cast<Lanes>(_mm_mul_epu32(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
  }
};

}  // namespace

bool FillSse2(Block& block) { return FillWith<Lanes, Multiply>(block); }

}  // namespace vestrel::lanes
