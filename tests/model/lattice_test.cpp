#include "model/lattice.h"

#include <gtest/gtest.h>

namespace vestrel {
namespace {

// Every dividend a cell index can give, for divisors across the range: the
// smallest, primes, powers of two and their neighbours, the largest.
TEST(FixedDivisor, EqualsDivisionForEveryIndex) {
  for (const int divisor : {1, 2, 3, 7, 50, 641, 1000, 4095, 4096, 4097, 65537, 1 << 23, (1 << 24) - 1, 1 << 24}) {
    const FixedDivisor fixed(divisor);
    for (std::uint32_t n = 0; n <= FixedDivisor::kMaxIndex; ++n)
      if (fixed.Quotient(static_cast<int>(n)) != static_cast<int>(n) / divisor)
        FAIL() << n << " / " << divisor << " gave " << fixed.Quotient(static_cast<int>(n));
  }
}

TEST(LatticeGrid, IndexAndCellAgreeOnEveryShape) {
  for (const auto& [width, height] : {std::pair{1, 1}, {1, 9}, {9, 1}, {50, 50}, {37, 61}, {4096, 3}}) {
    const LatticeGrid lattice(width, height);
    int s = 0;
    for (int y = 1; y <= height; ++y)
      for (int x = 1; x <= width; ++x) {
        ASSERT_EQ(lattice.IndexOf(x, y), ++s);
        ASSERT_EQ(lattice.XOf(s), x) << width << " x " << height << ", cell " << s;
        ASSERT_EQ(lattice.YOf(s), y) << width << " x " << height << ", cell " << s;
      }
  }
}

}  // namespace
}  // namespace vestrel
