#include "model/random.h"

#include <atomic>
#include <chrono>
#include <cstring>

namespace vestrel {
namespace {

std::uint64_t ClockSeed() {
  // The counter keeps two reseeds within one clock tick apart.
  static std::atomic<std::uint64_t> calls{0};
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return static_cast<std::uint64_t>(ticks) ^ (0x9E3779B97F4A7C15ull * ++calls);
}

}  // namespace

// The generator's state after DrawBlock::kSteps steps, from any state: the
// steps are linear over GF(2), so the map is a 256 x 256 bit matrix, kept
// as the images of each nibble of the state (32 KB, built once).
class StrideJump {
 public:
  static const StrideJump& Get() {
    static const StrideJump jump;
    return jump;
  }

  void Apply(std::uint64_t* s) const {
    // Four sums side by side, so the additions need not wait for each other.
    std::uint64_t to[4][4] = {};
    for (int nibble = 0; nibble < kNibbles; nibble += 4)
      for (int part = 0; part < 4; ++part) {
        const int at = nibble + part;
        const auto* image = images_[at][(s[at / 16] >> (4 * (at % 16))) & 15];
        for (int w = 0; w < 4; ++w) to[part][w] ^= image[w];
      }
    for (int w = 0; w < 4; ++w) s[w] = to[0][w] ^ to[1][w] ^ to[2][w] ^ to[3][w];
  }

 private:
  static constexpr int kNibbles = 64;

  StrideJump() {
    for (int nibble = 0; nibble < kNibbles; ++nibble)
      for (int value = 0; value < 16; ++value) {
        std::uint64_t s[4] = {};
        s[nibble / 16] = static_cast<std::uint64_t>(value) << (4 * (nibble % 16));
        for (int step = 0; step < Random::DrawBlock::kSteps; ++step) Random::Advance(s);
        for (int w = 0; w < 4; ++w) images_[nibble][value][w] = s[w];
      }
  }

  std::uint64_t images_[kNibbles][16][4];
};

// Eight stretches of the stream, kSteps apart, step side by side in the
// lanes of vectors; the draws and the rejection test are made there too.
// GCC's function versions (clang 14 leaves a member function's versions unresolved).
#if defined(__linux__) && defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void Random::FillBlock(std::uint32_t n, std::uint32_t threshold, DrawBlock& block) {
  using Lanes = std::uint64_t __attribute__((vector_size(8 * DrawBlock::kLanes)));
  std::uint64_t start[DrawBlock::kLanes][4];
  for (int w = 0; w < 4; ++w) start[0][w] = s_[w];
  for (int lane = 1; lane < DrawBlock::kLanes; ++lane) {
    for (int w = 0; w < 4; ++w) start[lane][w] = start[lane - 1][w];
    StrideJump::Get().Apply(start[lane]);
  }
  Lanes s[4];
  for (int w = 0; w < 4; ++w)
    for (int lane = 0; lane < DrawBlock::kLanes; ++lane) s[w][lane] = start[lane][w];

  const Lanes low32 = Lanes{} + 0xFFFFFFFFu, bound = Lanes{} + n;
  Lanes lowestHigh = low32, lowestLow = low32;  // of the products' low halves
  for (int step = 0; step < DrawBlock::kSteps; ++step) {
    Lanes out;
    Scramble(s[1], out);
    Advance(s);
    // Both factors below 2^32: one 32 x 32-bit multiplication a lane.
    const Lanes high = (out >> 32) * (bound & low32), low = (out & low32) * (bound & low32);
    const Lanes draws = (high >> 32) | (low & ~low32);
    std::memcpy(&block.outputs[step * DrawBlock::kLanes], &out, sizeof out);
    std::memcpy(&block.draws[step * DrawBlock::kLanes], &draws, sizeof draws);
    lowestHigh = lowestHigh < (high & low32) ? lowestHigh : (high & low32);
    lowestLow = lowestLow < (low & low32) ? lowestLow : (low & low32);
  }
  // The last stretch ends where the block does.
  for (int w = 0; w < 4; ++w) s_[w] = s[w][DrawBlock::kLanes - 1];
  block.redraws = false;
  for (int lane = 0; lane < DrawBlock::kLanes; ++lane)
    block.redraws |= lowestHigh[lane] < threshold || lowestLow[lane] < threshold;
}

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
