#include "model/seeds.h"

namespace vestrel {
namespace {

// SplitMix64's output function: a bijection of 64-bit words whose every
// output bit depends on every input bit.
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Absorbs one word; a bijection of the state for every word.
std::uint64_t Absorb(std::uint64_t state, std::uint64_t word) { return Mix(state ^ word) + 0x9E3779B97F4A7C15ull; }

}  // namespace

std::uint64_t DeriveSeed(std::uint64_t base, std::string_view point, std::uint64_t replicate) {
  std::uint64_t state = Absorb(0x76657374726C7364ull, base);
  // The text eight bytes at a time, little-endian whatever the machine, then
  // its length, so that texts differing only in trailing zero bytes differ.
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < point.size(); ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(point[i])} << (8 * (i % 8));
    if (i % 8 == 7) {
      state = Absorb(state, word);
      word = 0;
    }
  }
  if (point.size() % 8 != 0) state = Absorb(state, word);
  state = Absorb(state, point.size());
  return Mix(Absorb(state, replicate));
}

}  // namespace vestrel
