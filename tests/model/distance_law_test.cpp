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

// A Euclidean weight comes from the whole squared distance: for an even
// exponent by the same multiplications as the Manhattan weights (so that on
// an axis the two agree bit for bit), else by RealPower of the square at
// half the exponent.
TEST(DistanceLaw, EuclideanWeightsComeFromTheSquaredDistance) {
  for (const double exponent : {0.0, 2.0, 4.0, 6.0})
    for (int d = 1; d <= 30; ++d) {
      EXPECT_EQ(DistanceLaw::Power(exponent).WeightAtSquared(std::int64_t{d} * d),
                DistanceLaw::Power(exponent).Weight(d))
          << exponent << " " << d;
      EXPECT_EQ(DistanceLaw::OnePlus(exponent).WeightAtSquared(std::int64_t{d} * d),
                DistanceLaw::OnePlus(exponent).Weight(d))
          << exponent << " " << d;
    }
  EXPECT_EQ(DistanceLaw::Power(2).WeightAtSquared(2), 0.5);
  EXPECT_EQ(DistanceLaw::Power(1.5).WeightAtSquared(5), 1.0 / RealPower(5, 0.75));
  EXPECT_EQ(DistanceLaw::Power(3).WeightAtSquared(8), 1.0 / RealPower(8, 1.5));
  EXPECT_EQ(DistanceLaw::OnePlus(1).WeightAtSquared(2), 1.0 / (1.0 + RealPower(2, 0.5)));
  EXPECT_NEAR(DistanceLaw::OnePlus(1).WeightAtSquared(2), 1.0 / (1.0 + std::sqrt(2.0)), 1e-15);
}

}  // namespace
}  // namespace vestrel
