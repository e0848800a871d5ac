#include "model/distance_law.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vestrel {
namespace {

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
