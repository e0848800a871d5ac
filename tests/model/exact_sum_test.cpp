#include "model/exact_sum.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "model/random.h"
#include "model/weights.h"

namespace vestrel {
namespace {

double AddOneByOne(double sum, double weight, int count) {
  for (int i = 0; i < count; ++i) sum += weight;
  return sum;
}

void ExpectSameBits(double expected, double actual) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(actual)) << expected << " vs " << actual;
}

TEST(SplitDouble, RoundTripsPositiveNormals) {
  for (double v : {1.0, 0.84, 2.0086, 1.0 / 331776.0, 1201.0, 0x1.fffffffffffffp+3}) ExpectSameBits(v, SplitDouble::Of(v).Value());
  EXPECT_EQ(SplitDouble::Of(0.0).Value(), 0.0);
}

TEST(ExactAccumulator, MatchesRepeatedAdditionOfEveryDistanceWeight) {
  // Every weight the model uses, from every start it can have, many counts.
  for (int exponent = 0; exponent <= 4; ++exponent)
    for (double start : {0.0, SelfWeight(exponent), 37.25, 0.1}) {
      ExactAccumulator sum(start);
      double literal = start;
      for (int d = 1; d <= 24; ++d) {
        const double w = NeighbourWeight(d, exponent);
        for (int count : {1, 3, 4 * d}) {
          sum.AddRepeated(SplitDouble::Of(w), count);
          literal = AddOneByOne(literal, w, count);
          ExpectSameBits(literal, sum.Value());
        }
      }
    }
}

TEST(ExactAccumulator, MatchesRepeatedAdditionOnRandomMantissas) {
  // Random weights exercise binade crossings and exact halfway roundings.
  Random rng = Random::Seeded(11);
  for (int trial = 0; trial < 20000; ++trial) {
    const double start = trial % 3 == 0 ? 0.0 : rng.Real() * 64.0;
    // A weight with few low bits set makes halfway cases common.
    double weight = std::ldexp(static_cast<double>((rng.Next() >> 40) | 1), -static_cast<int>(rng.Below(40)));
    const int count = 1 + static_cast<int>(rng.Below(200));
    ExactAccumulator sum(start);
    sum.AddRepeated(SplitDouble::Of(weight), count);
    ExpectSameBits(AddOneByOne(start, weight, count), sum.Value());
  }
}

TEST(ExactAccumulator, StopsMovingOnceTheWeightIsBelowHalfAnUlp) {
  ExactAccumulator sum(1.0);
  sum.AddRepeated(SplitDouble::Of(0x1p-60), 100);
  ExpectSameBits(1.0, sum.Value());
}

}  // namespace
}  // namespace vestrel
