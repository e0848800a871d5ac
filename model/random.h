#pragma once
// The model's one source of randomness: xoshiro256** with exact, unbiased
// mappings to reals and bounded integers, so a seeded run gives the same
// draws on every platform and compiler.

#include <cstdint>

namespace vestrel {

class Random {
 public:
  // A generator that takes a fresh seed from the clock at every reseed.
  static Random Clocked();
  // A generator whose stream starts at `seed` and is never reseeded, so a
  // run driven by it repeats exactly.
  static Random Seeded(std::uint64_t seed);

  // Draws a new seed from the clock; does nothing on a seeded generator.
  void ReseedFromClock();
  // Uniform real in [0, 1) with 53 random bits.
  double Real();
  // Uniform integer in [0, n) for n >= 1 (Lemire's multiply-and-reject).
  std::uint32_t Below(std::uint32_t n);
  std::uint64_t Next();

  bool IsSeeded() const { return !clocked_; }

 private:
  Random(bool clocked, std::uint64_t seed);
  void Seed(std::uint64_t seed);

  bool clocked_;
  std::uint64_t s_[4];
};

// SplitMix64 step: a well-mixed 64-bit function, used to expand seeds.
std::uint64_t SplitMix64(std::uint64_t& state);

}  // namespace vestrel
