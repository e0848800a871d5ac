#pragma once
// SplitMix64's output function: a bijection of 64-bit words whose every
// output bit depends on every input bit. Seeds are derived with it, so it
// never changes.

#include <cstdint>

namespace vestrel {

inline std::uint64_t Mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace vestrel
