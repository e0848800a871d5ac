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
  double Real() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // Uniform integer in [0, n) for n >= 1 (Lemire's multiply-and-reject).
  std::uint32_t Below(std::uint32_t n) { return Accept(std::uint64_t{Next32()} * n, n); }
  // Two Below(n) in turn, the same draws: the first from the high half of a
  // 64-bit output and the second from its low half, in one step unless a
  // half is spare or one of them must be redrawn.
  void BelowTwice(std::uint32_t n, std::uint32_t& first, std::uint32_t& second) {
    if (!hasSpare_) {
      const std::uint64_t bits = Next();
      const std::uint64_t high = (bits >> 32) * n, low = (bits & 0xFFFFFFFFu) * n;
      if (static_cast<std::uint32_t>(high) >= n && static_cast<std::uint32_t>(low) >= n) {
        first = static_cast<std::uint32_t>(high >> 32);
        second = static_cast<std::uint32_t>(low >> 32);
        return;
      }
      spare_ = static_cast<std::uint32_t>(bits);
      hasSpare_ = true;
      first = Accept(high, n);
    } else {
      first = Below(n);
    }
    second = Below(n);
  }
  // 32 random bits: the two halves of one 64-bit output in turn, high first,
  // which halves the generator's cost for bounded draws.
  std::uint32_t Next32() {
    if (hasSpare_) {
      hasSpare_ = false;
      return spare_;
    }
    const std::uint64_t bits = Next();
    spare_ = static_cast<std::uint32_t>(bits);
    hasSpare_ = true;
    return static_cast<std::uint32_t>(bits >> 32);
  }
  std::uint64_t Next() {
    const std::uint64_t result = RotateLeft(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = RotateLeft(s_[3], 45);
    return result;
  }

  bool IsSeeded() const { return !clocked_; }

 private:
  // Below(n) from `product`, 32 random bits times n: rejects the few
  // products that would bias the result and draws again.
  std::uint32_t Accept(std::uint64_t product, std::uint32_t n) {
    auto low = static_cast<std::uint32_t>(product);
    if (low < n) {
      const std::uint32_t threshold = (0u - n) % n;  // 2^32 mod n
      while (low < threshold) {
        product = std::uint64_t{Next32()} * n;
        low = static_cast<std::uint32_t>(product);
      }
    }
    return static_cast<std::uint32_t>(product >> 32);
  }
  static constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  Random(bool clocked, std::uint64_t seed);
  void Seed(std::uint64_t seed);

  bool clocked_;
  std::uint64_t s_[4];
  std::uint32_t spare_ = 0;
  bool hasSpare_ = false;
};

// SplitMix64 step: a well-mixed 64-bit function, used to expand seeds.
std::uint64_t SplitMix64(std::uint64_t& state);

}  // namespace vestrel
