#include "model/distance_law.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vestrel {
namespace {

// Within two units in the last place of the C library's power, over the
// distances a lattice can have and the own opinion's 0.84.
TEST(RealPower, IsAPowerToAUnitInTheLastPlace) {
  const double exponents[] = {0.001, 0.1, 0.5, 1.5, 2.25, 3.7, 8.5, 12.5, 64.5, 100.25, 310.0};
  const double bases[] = {0.84, 1, 2, 3, 7, 10, 24, 100, 1023, 2047, 4095};
  for (const double a : exponents)
    for (const double x : bases) {
      const double expected = std::pow(x, a), actual = RealPower(x, a);
      if (std::isinf(expected)) {
        EXPECT_EQ(actual, expected) << x << "^" << a;
        continue;
      }
      if (expected < 0x1p-1022) {  // subnormal or zero: the absolute error is what counts
        EXPECT_NEAR(actual, expected, 0x1p-1070) << x << "^" << a;
        continue;
      }
      EXPECT_NEAR(actual / expected, 1.0, 2 * 0x1p-52) << x << "^" << a;
    }
  EXPECT_EQ(RealPower(5, 0), 1.0);
  EXPECT_EQ(RealPower(1, 7.5), 1.0);
  EXPECT_EQ(RealPower(4, 0.5), 2.0);
  EXPECT_EQ(RealPower(2, 2000.5), HUGE_VAL);
  EXPECT_EQ(RealPower(0.5, 2000.5), 0.0);
}

TEST(DistanceLaw, WholeExponentsKeepTheirMultipliedWeights) {
  // Repeated multiplication, as every run of exponents 0 to 4 was played.
  double selfPower = 1.0;
  for (int exponent = 0; exponent <= 64; ++exponent) {
    const DistanceLaw law = DistanceLaw::Power(exponent);
    double power = 1.0;
    for (int i = 0; i < exponent; ++i) power *= 3.0;
    EXPECT_EQ(law.Weight(3), 1.0 / power) << exponent;
    EXPECT_EQ(law.SelfWeight(), 1.0 / selfPower) << exponent;
    EXPECT_EQ(law.Name(), std::to_string(exponent));
    selfPower *= 0.84;
  }
  EXPECT_EQ(DistanceLaw::Power(1.5).Weight(4), 0.125);
  EXPECT_EQ(DistanceLaw::Power(65).Weight(2), 1.0 / RealPower(2, 65));
  EXPECT_EQ(DistanceLaw::Nearest().Name(), "nb");
  EXPECT_EQ(DistanceLaw::Power(0.1).Name(), "0.1");
}

}  // namespace
}  // namespace vestrel
