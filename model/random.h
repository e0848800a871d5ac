#pragma once
// The model's one source of randomness: xoshiro256** with exact, unbiased
// mappings to reals and bounded integers, so a seeded run gives the same
// draws on every platform and compiler.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vestrel {

// How ForEachPairBelow makes its blocks of draws: one value at a time (the
// serial form, on every processor), or stretches of the stream side by side
// in the vector lanes of an instruction set. Every path gives the same draws.
enum class DrawPath { Serial, Sse2, Avx2, Avx512 };
// The paths this processor and build can take, the serial form first.
std::vector<DrawPath> DrawPathsHere();
// The path draws take: the widest this processor runs, unless UseDrawPath
// chose another.
DrawPath CurrentDrawPath();
// Makes every later block of draws take `path`, for tests and benchmarks
// that compare the paths; throws std::invalid_argument for a path that is
// not in DrawPathsHere().
void UseDrawPath(DrawPath path);
const char* NameOf(DrawPath path);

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
  // For `pairs` pairs of Below(n) in turn, use(first, second): the same
  // draws as calling Below, and the stream goes on as after those calls.
  // Unless the draw path is serial, most pairs come from blocks of outputs
  // generated several stretches of the stream side by side (FillBlock),
  // which one generator's serial chain cannot do; a block is made only when
  // the draws will take all of it. `ahead`, when given, hears the draws of
  // a block some dozens of draws before `use` does, so that it can fetch
  // what `use` will touch.
  struct NothingAhead {
    void operator()(std::uint32_t) const {}
  };
  template <typename Use, typename Ahead = NothingAhead>
  void ForEachPairBelow(std::uint32_t n, std::int64_t pairs, Use&& use, Ahead&& ahead = {});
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
    std::uint64_t result;
    Scramble(s_[1], result);
    Advance(s_);
    return result;
  }

  bool IsSeeded() const { return !clocked_; }

  // The generator's two halves, written for one word or for lanes of words.
  // (By reference: vectors passed by value would raise ABI warnings.)
  template <typename Word>
  static void Scramble(const Word& s1, Word& result) {
    const Word times5 = s1 + (s1 << 2);
    const Word rotated = (times5 << 7) | (times5 >> 57);
    result = rotated + (rotated << 3);
  }
  template <typename Word>
  static void Advance(Word* s) {
    const Word t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = (s[3] << 45) | (s[3] >> 19);
  }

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
  friend class StrideJump;
  struct DrawBlock;
  // Advances the generator by DrawBlock::kOutputs outputs, writing them and
  // their draws below n into `block`, on `path` (not the serial form).
  void FillBlock(DrawPath path, std::uint32_t n, std::uint32_t threshold, DrawBlock& block);
  Random(bool clocked, std::uint64_t seed);
  void Seed(std::uint64_t seed);

  bool clocked_;
  std::uint64_t s_[4];
  std::uint32_t spare_ = 0;
  bool hasSpare_ = false;
};

// Outputs generated ahead for ForEachPairBelow.
struct Random::DrawBlock {
  static constexpr int kLanes = 8;    // stretches of the stream generated side by side
  static constexpr int kSteps = 512;  // outputs in each
  static constexpr int kOutputs = kLanes * kSteps;
  // Output j * kSteps + i of the block is at [i * kLanes + j].
  static int At(int output) { return output % kSteps * kLanes + output / kSteps; }

  std::uint64_t outputs[kOutputs];
  // The draws of an output's halves: the high half's in the low word.
  std::uint64_t draws[kOutputs];
  bool redraws;  // whether any value of the block is rejected
};

template <typename Use, typename Ahead>
void Random::ForEachPairBelow(std::uint32_t n, std::int64_t pairs, Use&& use, Ahead&& ahead) {
  // Below(n) rejects a value whose product with n has a low half below
  // this, and draws again.
  const std::uint32_t threshold = (0u - n) % n;
  std::uint32_t first = 0;
  bool pending = false;  // first holds the first draw of a pair
  const auto take = [&](std::uint32_t value) {
    const std::uint64_t product = std::uint64_t{value} * n;
    if (static_cast<std::uint32_t>(product) < threshold) return;
    const auto draw = static_cast<std::uint32_t>(product >> 32);
    if (pending) {
      use(first, draw);
      --pairs;
    } else {
      first = draw;
    }
    pending = !pending;
  };
  // A local copy can live in registers: use's stores could otherwise alias
  // the state and force a reload at every draw.
  Random rng = *this;
  DrawBlock block;
  const DrawPath path = CurrentDrawPath();
  if (path == DrawPath::Serial) {
    for (; pairs > 0; --pairs) {
      const std::uint32_t draw = rng.Below(n);
      use(draw, rng.Below(n));
    }
  }
  while (pairs > 0) {
    const std::int64_t valuesAtLeast = 2 * pairs - (pending ? 1 : 0);
    if (rng.hasSpare_ || valuesAtLeast < 2 * DrawBlock::kOutputs) {
      take(rng.Next32());
      continue;
    }
    rng.FillBlock(path, n, threshold, block);
    constexpr int kAhead = 32;  // outputs between `ahead` and `use`: about a memory access's worth
    if (block.redraws) {
      for (int k = 0; k < DrawBlock::kOutputs; ++k) {
        if (k + kAhead < DrawBlock::kOutputs) {
          const std::uint64_t later = block.outputs[DrawBlock::At(k + kAhead)];
          for (const std::uint32_t value : {static_cast<std::uint32_t>(later >> 32), static_cast<std::uint32_t>(later)})
            if (const std::uint64_t product = std::uint64_t{value} * n;
                static_cast<std::uint32_t>(product) >= threshold)
              ahead(static_cast<std::uint32_t>(product >> 32));
        }
        const std::uint64_t bits = block.outputs[DrawBlock::At(k)];
        take(static_cast<std::uint32_t>(bits >> 32));
        take(static_cast<std::uint32_t>(bits));
      }
      continue;
    }
    // Every value is a draw: pairs are whole outputs, or, after a spare
    // half, the low half of one output and the high half of the next.
    for (int lane = 0; lane < DrawBlock::kLanes; ++lane)
      for (int step = 0; step < DrawBlock::kSteps; ++step) {
        // The output kAhead on, in this lane or at the start of the next.
        const int later = step + kAhead < DrawBlock::kSteps
                              ? (step + kAhead) * DrawBlock::kLanes + lane
                              : (step + kAhead - DrawBlock::kSteps) * DrawBlock::kLanes + lane + 1;
        if (lane + 1 < DrawBlock::kLanes || step + kAhead < DrawBlock::kSteps) {
          ahead(static_cast<std::uint32_t>(block.draws[later]));
          ahead(static_cast<std::uint32_t>(block.draws[later] >> 32));
        }
        const std::uint64_t drawn = block.draws[step * DrawBlock::kLanes + lane];
        if (pending) {
          use(first, static_cast<std::uint32_t>(drawn));
          first = static_cast<std::uint32_t>(drawn >> 32);
        } else {
          use(static_cast<std::uint32_t>(drawn), static_cast<std::uint32_t>(drawn >> 32));
        }
      }
    pairs -= DrawBlock::kOutputs;
  }
  *this = rng;
}

// SplitMix64 step: a well-mixed 64-bit function, used to expand seeds.
std::uint64_t SplitMix64(std::uint64_t& state);

}  // namespace vestrel
