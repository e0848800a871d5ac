#include "model/random.h"

#include <atomic>
#include <chrono>

namespace vestrel {
namespace {

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t ClockSeed() {
  // The counter keeps two reseeds within one clock tick apart.
  static std::atomic<std::uint64_t> calls{0};
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return static_cast<std::uint64_t>(ticks) ^ (0x9E3779B97F4A7C15ull * ++calls);
}

}  // namespace

std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

Random::Random(bool clocked, std::uint64_t seed) : clocked_(clocked), s_{} { Seed(seed); }

Random Random::Clocked() { return Random(true, ClockSeed()); }

Random Random::Seeded(std::uint64_t seed) { return Random(false, seed); }

void Random::Seed(std::uint64_t seed) {
  for (auto& word : s_) word = SplitMix64(seed);
}

void Random::ReseedFromClock() {
  if (clocked_) Seed(ClockSeed());
}

std::uint64_t Random::Next() {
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

double Random::Real() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

std::uint32_t Random::Below(std::uint32_t n) {
  std::uint64_t product = (Next() >> 32) * n;
  auto low = static_cast<std::uint32_t>(product);
  if (low < n) {
    const std::uint32_t threshold = (0u - n) % n;  // 2^32 mod n
    while (low < threshold) {
      product = (Next() >> 32) * n;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace vestrel
