// Blocks of draws in 512-bit vectors; built for this instruction set alone.
#include <immintrin.h>

#include "model/random_lane_steps.h"

namespace vestrel::lanes {
namespace {

using Lanes = std::uint64_t __attribute__((vector_size(64)));

// The masked form, every lane taken: GCC 12's plain form starts from an
// undefined vector that its own warnings call uninitialised.
struct Multiply {
  Lanes operator()(const Lanes& a, const Lanes& b) const {
    return reinterpret_cast<Lanes>(
        _mm512_maskz_mul_epu32(0xFF, reinterpret_cast<__m512i>(a), reinterpret_cast<__m512i>(b)));
  }
};

}  // namespace

bool FillAvx512(Block& block) { return FillWith<Lanes, Multiply>(block); }

}  // namespace vestrel::lanes
