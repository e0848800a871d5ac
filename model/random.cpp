#include "model/random.h"

#include <atomic>
#include <chrono>
#include <iterator>
#include <stdexcept>
#include <string>

#include "model/random_lanes.h"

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

namespace {

// Each path's block filler, none for the serial form, and whether this
// processor runs it (the vector paths are built for x86-64 outside Windows,
// whose compilers do not align the stack for wide vectors).
lanes::Fill FillerOf(DrawPath path) {
#if VESTREL_DRAW_LANES
  __builtin_cpu_init();  // for a draw made before the runtime's own start-up code ran
  switch (path) {
    case DrawPath::Serial:
      return nullptr;
    case DrawPath::Sse2:
      return lanes::FillSse2;
    case DrawPath::Avx2:
      return __builtin_cpu_supports("avx2") ? lanes::FillAvx2 : nullptr;
    case DrawPath::Avx512:
      return __builtin_cpu_supports("avx512f") ? lanes::FillAvx512 : nullptr;
  }
#endif
  (void)path;
  return nullptr;
}

bool RunsHere(DrawPath path) { return path == DrawPath::Serial || FillerOf(path) != nullptr; }

constexpr DrawPath kWidestFirst[] = {DrawPath::Avx512, DrawPath::Avx2, DrawPath::Sse2, DrawPath::Serial};

std::atomic<DrawPath>& PathInUse() {
  static std::atomic<DrawPath> path = [] {
    for (const DrawPath widest : kWidestFirst)
      if (RunsHere(widest)) return widest;
    return DrawPath::Serial;
  }();
  return path;
}

}  // namespace

std::vector<DrawPath> DrawPathsHere() {
  std::vector<DrawPath> paths;
  for (auto at = std::rbegin(kWidestFirst); at != std::rend(kWidestFirst); ++at)
    if (RunsHere(*at)) paths.push_back(*at);
  return paths;
}

DrawPath CurrentDrawPath() { return PathInUse().load(std::memory_order_relaxed); }

void UseDrawPath(DrawPath path) {
  if (!RunsHere(path)) throw std::invalid_argument(std::string("this processor cannot draw with ") + NameOf(path));
  PathInUse().store(path, std::memory_order_relaxed);
}

const char* NameOf(DrawPath path) {
  switch (path) {
    case DrawPath::Serial:
      return "serial";
    case DrawPath::Sse2:
      return "sse2";
    case DrawPath::Avx2:
      return "avx2";
    case DrawPath::Avx512:
      return "avx512";
  }
  return "unknown";
}

// Eight stretches of the stream, kSteps apart, step side by side in the
// lanes of vectors; the draws and the rejection test are made there too.
void Random::FillBlock(DrawPath path, std::uint32_t n, std::uint32_t threshold, DrawBlock& block) {
  static_assert(DrawBlock::kLanes == lanes::kLanes && DrawBlock::kSteps == lanes::kLaneSteps);
  lanes::Block lanesBlock{
      .starts = {}, .n = n, .threshold = threshold, .outputs = block.outputs, .draws = block.draws, .end = {}};
  for (int w = 0; w < 4; ++w) lanesBlock.starts[0][w] = s_[w];
  for (int lane = 1; lane < DrawBlock::kLanes; ++lane) {
    for (int w = 0; w < 4; ++w) lanesBlock.starts[lane][w] = lanesBlock.starts[lane - 1][w];
    StrideJump::Get().Apply(lanesBlock.starts[lane]);
  }
  block.redraws = FillerOf(path)(lanesBlock);
  // The last stretch ends where the block does.
  for (int w = 0; w < 4; ++w) s_[w] = lanesBlock.end[w];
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
