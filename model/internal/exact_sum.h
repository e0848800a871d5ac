#pragma once
// Adds one double weight to a running double sum many times over, with the
// result bit-identical to doing the additions one by one, in far fewer steps.
//
// Why it works: while a positive sum s stays in one binade [2^e, 2^(e+1)),
// every representable value there is a multiple of u = ulp(s), so s + w rounds
// to s + round(w / u) * u whatever s is, except when w / u is exactly halfway
// between two integers (then ties-to-even depends on s). Within a binade the
// sum therefore grows by the same integer number of ulps at every step.

#include <cstdint>
#include <cstring>
#include <vector>

#include "model/internal/insides.h"

namespace vestrel {

// A positive double split into a 53-bit integer mantissa and the exponent of
// its last bit: value = mantissa * 2^exponent.
struct SplitDouble {
  std::uint64_t mantissa = 0;  // 0, or in [2^52, 2^53)
  int exponent = 0;

  // Only for positive normal doubles, or zero.
  static SplitDouble Of(double value) {
    if (value == 0.0) return {};
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);  // std::bit_cast, which not every library of ours has
    return {(bits & kFraction) | kHidden, static_cast<int>(bits >> 52) - 1075};
  }
  double Value() const {
    if (mantissa == 0) return 0.0;
    const std::uint64_t bits = (static_cast<std::uint64_t>(exponent + 1075) << 52) | (mantissa & kFraction);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  static constexpr std::uint64_t kHidden = 1ull << 52;
  static constexpr std::uint64_t kFraction = kHidden - 1;
  static constexpr std::uint64_t kMaxMantissa = (1ull << 53) - 1;
};

// How many ulps of a sum each addition of `weight` moves it by, while the sum
// stays in a binade whose ulp is 2^sumExponent; kNoStep when the move depends
// on the sum itself (a halfway rounding, or a weight coarser than the sum).
inline constexpr std::uint64_t kNoStep = ~std::uint64_t{0};
constexpr std::uint64_t StepOf(SplitDouble weight, int sumExponent) {
  const int shift = sumExponent - weight.exponent;
  if (shift >= 54) return 0;  // w < ulp(s) / 2: the sum no longer moves
  if (shift < 0) return kNoStep;
  if (shift == 0) return weight.mantissa;
  const std::uint64_t rest = weight.mantissa & ((1ull << shift) - 1);
  const std::uint64_t half = 1ull << (shift - 1);
  if (rest == half) return kNoStep;
  return (weight.mantissa >> shift) + (rest > half ? 1 : 0);
}

// Same result as `count` times `sum = sum + weight` in double arithmetic, for
// a positive normal weight, a sum that is zero or positive normal, and a
// count below 2^31.
inline void AddRepeated(SplitDouble& sum, SplitDouble weight, int count) {
  auto addOnce = [&] { sum = SplitDouble::Of(sum.Value() + weight.Value()); };
  while (count > 0) {
    if (sum.mantissa == 0) {  // 0 + w is w exactly
      sum = weight;
      --count;
      continue;
    }
    const std::uint64_t step = StepOf(weight, sum.exponent);
    if (step == 0) return;
    if (step == kNoStep) {
      addOnce();
      --count;
      continue;
    }
    const std::uint64_t room = SplitDouble::kMaxMantissa - sum.mantissa;
    const auto wanted = static_cast<std::uint64_t>(count);
    // Below 2^10 steps the product cannot wrap (a step is at most 2^53).
    if (wanted < 1024 ? wanted * step <= room : step <= room / wanted) {
      sum.mantissa += wanted * step;
      return;
    }
    // Take the steps that stay in this binade, then cross it literally.
    const std::uint64_t fit = step > room ? 0 : room / step;
    sum.mantissa += fit * step;
    count -= static_cast<int>(fit);
    addOnce();
    --count;
  }
}

// The steps of a fixed list of weights in every binade the model's sums live
// in, so the hot loop adds `count * step` and checks that the sum stayed in
// its binade, falling back to AddRepeated otherwise.
class StepTable {
 public:
  // A step that always overflows the mantissa, sending the sum to AddRepeated.
  static constexpr std::uint64_t kFallBack = std::uint64_t{1} << 53;

  void Fill(const std::vector<SplitDouble>& weights) {
    weights_ = weights.size();
    steps_.assign((kExponents + 1) * weights_, kFallBack);  // the last row for zero and out-of-range sums
    for (std::size_t row = 0; row < kExponents; ++row)
      for (std::size_t i = 0; i < weights_; ++i) {
        const std::uint64_t step = StepOf(weights[i], kLowestExponent + static_cast<int>(row));
        steps_[row * weights_ + i] = step == kNoStep ? kFallBack : step;
      }
  }

  // The steps of every weight for a sum of this size.
  const std::uint64_t* RowFor(SplitDouble sum) const {
    const auto row = static_cast<unsigned>(sum.exponent - kLowestExponent);
    return steps_.data() + (sum.mantissa != 0 && row < kExponents ? row : kExponents) * weights_;
  }

 private:
  static constexpr int kLowestExponent = -80;    // sums from about 2^-28 ...
  static constexpr std::size_t kExponents = 48;  // ... to about 2^20
  std::size_t weights_ = 0;
  std::vector<std::uint64_t> steps_;
};

}  // namespace vestrel
