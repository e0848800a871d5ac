#include "model/random.h"

#include <atomic>
#include <chrono>

namespace vestrel {
namespace {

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
  hasSpare_ = false;
}

void Random::ReseedFromClock() {
  if (clocked_) Seed(ClockSeed());
}

}  // namespace vestrel
