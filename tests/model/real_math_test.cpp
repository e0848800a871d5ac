#include "model/real_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vestrel {
namespace {

// The distance from `value` to `reference` in units of the last place of
// the double nearest the reference.
double UnitsInTheLastPlace(double value, long double reference) {
  const double nearest = static_cast<double>(reference);
  const double unit = std::nextafter(nearest, HUGE_VAL) - nearest;
  return static_cast<double>(std::fabs(static_cast<long double>(value) - reference) / unit);
}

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

// Pinned as RealPower is; here the bits are the true value rounded to the
// nearest double, worked out to 80 digits elsewhere, for every case.
TEST(RealExp, GivesTheNearestDoubleAtPinnedPoints) {
  struct Case {
    double x, nearest;
  };
  const Case cases[] = {
      {-0x1.748p+9, 0x0.0000000000001p-1022},
      {-0x1.7433333333333p+9, 0x0.0000000000001p-1022},
      {-0x1.624p+9, 0x0.e6cf6d08897acp-1022},
      {-0x1.5e2p+9, 0x1.af5fe9a485c8ep-1011},
      {-0x1.2cb3333333333p+8, 0x1.225720438e36dp-434},
      {-0x1.9p+6, 0x1.a8c1f14e2af5dp-145},
      {-0x1.2cp+5, 0x1.dd5c566301ec8p-55},
      {-0x1.4p+4, 0x1.1b48655f37267p-29},
      {-0x1.6p+2, 0x1.0bd4a5aca7728p-8},
      {-0x1p+0, 0x1.78b56362cef38p-2},
      {-0x1.62e42fefa39efp-1, 0x1p-1},
      {-0x1p-1, 0x1.368b2fc6f960ap-1},
      {-0x1.999999999999ap-4, 0x1.cf46d99d52b3ap-1},
      {-0x1.0624dd2f1a9fcp-10, 0x1.ff7cfe56f1a9ep-1},
      {-0x1.12e0be826d695p-30, 0x1.fffffff768fa1p-1},
      {-0x1.70ef54646d497p-57, 0x1p+0},
      {0x0p+0, 0x1p+0},
      {0x1.12e0be826d695p-30, 0x1.000000044b83p+0},
      {0x1p-2, 0x1.48b5e3c3e8186p+0},
      {0x1p+0, 0x1.5bf0a8b145769p+1},
      {0x1.4p+1, 0x1.85d6fd931e0bbp+3},
      {0x1.4p+3, 0x1.5829dcf95056p+14},
      {0x1.62ccccccccccdp+6, 0x1.f4705bbffae5cp+127},
      {0x1.2c4cccccccccdp+8, 0x1.2e9c6cabf8f3fp+433},
      {0x1.62d999999999ap+9, 0x1.d75ae7a50ee14p+1023},
  };
  for (const Case& c : cases) EXPECT_EQ(RealExp(c.x), c.nearest) << std::hexfloat << c.x;
}

TEST(RealExp, StaysWithinAUnitInTheLastPlaceOverTheWholeRange) {
  // The processor's extended precision as the reference: its own error is
  // 2^-11 of a double's unit.
  if (sizeof(long double) <= sizeof(double)) GTEST_SKIP() << "no extended precision to compare with";
  std::mt19937_64 generator(7);
  std::uniform_real_distribution<double> wide(-745.0, 709.0), near(-1.0, 1.0);
  double worst = 0.0;
  for (int i = 0; i < 200000; ++i) {
    const double x = i % 2 == 0 ? wide(generator) : near(generator);
    const long double reference = std::exp(static_cast<long double>(x));
    if (static_cast<double>(reference) == 0.0) continue;
    worst = std::max(worst, UnitsInTheLastPlace(RealExp(x), reference));
  }
  EXPECT_LT(worst, 1.0);
}

TEST(RealExp, UnderflowsToZeroAndOverflowsToInfinity) {
  EXPECT_EQ(RealExp(-746.0), 0.0);
  EXPECT_EQ(RealExp(-HUGE_VAL), 0.0);
  EXPECT_EQ(RealExp(710.0), HUGE_VAL);
  EXPECT_TRUE(std::isnan(RealExp(std::nan(""))));
  EXPECT_GT(RealExp(-745.0), 0.0);  // the least subnormal
}

}  // namespace
}  // namespace vestrel
