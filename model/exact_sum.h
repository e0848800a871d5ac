#pragma once
// Adds one double weight to a running double sum many times over, with the
// result bit-identical to doing the additions one by one, in far fewer steps.
//
// Why it works: while a positive sum s stays in one binade [2^e, 2^(e+1)),
// every representable value there is a multiple of u = ulp(s), so s + w rounds
// to s + round(w / u) * u whatever s is, except when w / u is exactly halfway
// between two integers (then ties-to-even depends on s). Within a binade the
// sum therefore grows by the same integer number of ulps at every step.

#include <bit>
#include <cstdint>

namespace vestrel {

// A positive double split into a 53-bit integer mantissa and the exponent of
// its last bit: value = mantissa * 2^exponent.
struct SplitDouble {
  std::uint64_t mantissa = 0;  // 0, or in [2^52, 2^53)
  int exponent = 0;

  // Only for positive normal doubles, or zero.
  static SplitDouble Of(double value) {
    if (value == 0.0) return {};
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return {(bits & kFraction) | kHidden, static_cast<int>(bits >> 52) - 1075};
  }
  double Value() const {
    if (mantissa == 0) return 0.0;
    return std::bit_cast<double>((static_cast<std::uint64_t>(exponent + 1075) << 52) | (mantissa & kFraction));
  }

  static constexpr std::uint64_t kHidden = 1ull << 52;
  static constexpr std::uint64_t kFraction = kHidden - 1;
  static constexpr std::uint64_t kMaxMantissa = (1ull << 53) - 1;
};

// The running sum of one opinion's influence.
class ExactAccumulator {
 public:
  ExactAccumulator() = default;
  explicit ExactAccumulator(double start) : sum_(SplitDouble::Of(start)) {}

  // Same result as `count` times `sum += weight.Value()`; weight positive and normal.
  void AddRepeated(SplitDouble weight, int count) {
    while (count > 0) {
      if (sum_.mantissa == 0) {  // 0 + w is w exactly
        sum_ = weight;
        --count;
        continue;
      }
      const int shift = sum_.exponent - weight.exponent;
      if (shift >= 54) return;  // w < ulp(s) / 2: the sum no longer moves
      std::uint64_t step;
      if (shift <= 0) {
        if (shift < 0) {  // w is coarser than the sum: only the literal addition is safe
          AddOnce(weight);
          --count;
          continue;
        }
        step = weight.mantissa;
      } else {
        const std::uint64_t rest = weight.mantissa & ((1ull << shift) - 1);
        const std::uint64_t half = 1ull << (shift - 1);
        if (rest == half) {  // the rounding of each step depends on the sum's parity
          AddOnce(weight);
          --count;
          continue;
        }
        step = (weight.mantissa >> shift) + (rest > half ? 1 : 0);
        if (step == 0) return;
      }
      const std::uint64_t room = SplitDouble::kMaxMantissa - sum_.mantissa;
      const auto wanted = static_cast<std::uint64_t>(count);
      if (wanted * step <= room) {
        sum_.mantissa += wanted * step;
        return;
      }
      // Take the steps that stay in this binade, then cross it literally.
      const std::uint64_t fit = room / step;
      sum_.mantissa += fit * step;
      count -= static_cast<int>(fit);
      AddOnce(weight);
      --count;
    }
  }

  double Value() const { return sum_.Value(); }

 private:
  void AddOnce(SplitDouble weight) { sum_ = SplitDouble::Of(sum_.Value() + weight.Value()); }

  SplitDouble sum_;
};

}  // namespace vestrel
