#include "model/distance_law.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vestrel {
namespace {

// Its bits on this platform, pinned, so that every platform is held to the
// same weights (the Windows build runs this too), and the true power
// rounded to the nearest double, worked out to 60 digits elsewhere: within
// a unit in the last place of it.
TEST(RealPower, GivesTheSameBitsEverywhereWithinAUnitInTheLastPlace) {
  struct Case {
    double x, a, bits, nearest;
  };
  const Case cases[] = {
      {0.84, 0.1, 0x1.f72685b954293p-1, 0x1.f72685b954293p-1},
      {2.0, 0.1, 0x1.125fbee250664p+0, 0x1.125fbee250664p+0},
      {7.0, 0.1, 0x1.36fe0d9dde8a3p+0, 0x1.36fe0d9dde8a3p+0},
      {1023.0, 0.1, 0x1.fff331c254f36p+0, 0x1.fff331c254f36p+0},
      {0.84, 1.5, 0x1.8a2cc1b911ec8p-1, 0x1.8a2cc1b911ec7p-1},
      {2.0, 1.5, 0x1.6a09e667f3bccp+1, 0x1.6a09e667f3bcdp+1},
      {7.0, 1.5, 0x1.2852fb49899ccp+4, 0x1.2852fb49899cdp+4},
      {1023.0, 1.5, 0x1.ff400c00800cp+14, 0x1.ff400c00800c0p+14},
      {0.84, 2.25, 0x1.59dbc17d7b11cp-1, 0x1.59dbc17d7b11dp-1},
      {2.0, 2.25, 0x1.306fe0a31b715p+2, 0x1.306fe0a31b715p+2},
      {7.0, 2.25, 0x1.3ecf1b05f6b1ep+6, 0x1.3ecf1b05f6b1ep+6},
      {1023.0, 2.25, 0x1.693e60a78e474p+22, 0x1.693e60a78e474p+22},
      {0.84, 8.5, 0x1.d144cccb4720dp-3, 0x1.d144cccb4720dp-3},
      {2.0, 8.5, 0x1.6a09e667f3bccp+8, 0x1.6a09e667f3bcdp+8},
      {7.0, 8.5, 0x1.d1760b9b8896bp+23, 0x1.d1760b9b8896bp+23},
      {1023.0, 8.5, 0x1.fbc3f9d83dc15p+84, 0x1.fbc3f9d83dc15p+84},
      {0.84, 64.5, 0x1.b64ad447edbfbp-17, 0x1.b64ad447edbfbp-17},
      {2.0, 64.5, 0x1.6a09e667f3bccp+64, 0x1.6a09e667f3bcdp+64},
      {7.0, 64.5, 0x1.0d8c0136f6b29p+181, 0x1.0d8c0136f6b29p+181},
      {1023.0, 64.5, 0x1.e0bada8836a74p+644, 0x1.e0bada8836a74p+644},
      {0.84, 310.0, 0x1.041c5a4e7dac5p-78, 0x1.041c5a4e7dac5p-78},
      {2.0, 310.0, 0x1p+310, 0x1.0000000000000p+310},
      {7.0, 310.0, 0x1.36d6e6acb35e6p+870, 0x1.36d6e6acb35e7p+870},
  };
  for (const Case& c : cases) {
    const double power = RealPower(c.x, c.a);
    EXPECT_EQ(power, c.bits) << c.x << "^" << c.a;
    EXPECT_LE(std::fabs(power - c.nearest), std::nextafter(c.nearest, HUGE_VAL) - c.nearest) << c.x << "^" << c.a;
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
