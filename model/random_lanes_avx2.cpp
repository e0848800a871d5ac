// Blocks of draws in 256-bit vectors; built for this instruction set alone.
#include <immintrin.h>

#include "model/random_lane_steps.h"

namespace vestrel::lanes {
namespace {

using Lanes = std::uint64_t __attribute__((vector_size(32)));

struct Multiply {
  Lanes operator()(const Lanes& a, const Lanes& b) const {
    return reinterpret_cast<Lanes>(_mm256_mul_epu32(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b)));
  }
};

}  // namespace

bool FillAvx2(Block& block) { return FillWith<Lanes, Multiply>(block); }

}  // namespace vestrel::lanes
