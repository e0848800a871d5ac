/*
 * Checks that adding a weight many times in one step gives the very bits that a loop of additions
 * gives. The two table tests carry one start along three routes: AddOneByOne on plain doubles as
 * the reference, AddRepeated on a SplitDouble, and AddThroughTable with a StepTable filled for
 * that weight. The results are compared bit by bit, so one unit in the last place is enough to
 * fail.
 */
#include "model/internal/exact_sum.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "model/distance_law.h"
#include "model/random.h"

namespace vestrel {
namespace {

// The loop must stay a loop: every addition rounds, so count * weight can differ. Ten additions of
// 0.1 to 0.0 give 0.9999999999999999, not 1.0.
double AddOneByOne(double sum, double weight, int count) {
  for (int i = 0; i < count; ++i) sum += weight;
  return sum;
}

void ExpectSameBits(double expected, double actual) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(actual))
      << expected << " vs " << actual;
}

TEST(SplitDouble, RoundTripsPositiveNormals) {
  for (double v : {1.0, 0.84, 2.0086, 1.0 / 331776.0, 1201.0, 0x1.fffffffffffffp+3})
    ExpectSameBits(v, SplitDouble::Of(v).Value());
  EXPECT_EQ(SplitDouble::Of(0.0).Value(), 0.0);
}

// The shortcut through a step table, as the influence kernel uses it.
void AddThroughTable(SplitDouble& sum, const StepTable& table, SplitDouble weight, int count) {
  // One multiplication stands for all the additions, which holds only while the mantissa stays
  // within kMaxMantissa. Past that the sum is left untouched and AddRepeated does the whole count
  // from the start.
  const std::uint64_t next = sum.mantissa + static_cast<std::uint64_t>(count) * table.RowFor(sum)[0];
  if (next <= SplitDouble::kMaxMantissa)
    sum.mantissa = next;
  else
    AddRepeated(sum, weight, count);
}

TEST(AddRepeated, MatchesRepeatedAdditionOfEveryDistanceWeight) {
  // Every weight the model uses, from every start it can have, many counts,
  // directly and through a step table.
  for (int exponent = 0; exponent <= 4; ++exponent)
    for (double start : {0.0, DistanceLaw::Power(exponent).SelfWeight(), 37.25, 0.1}) {
      SplitDouble direct = SplitDouble::Of(start), tabled = direct;
      double literal = start;
      for (int d = 1; d <= 24; ++d) {
        const SplitDouble w = SplitDouble::Of(DistanceLaw::Power(exponent).Weight(d));
        StepTable table;
        table.Fill({w});
        // The sums are not reset between counts or distances, so later weights meet larger sums. 4
        // * d is a full ring at distance d, 96 cells for d = 24.
        for (int count : {0, 1, 3, 4 * d}) {
          AddRepeated(direct, w, count);
          AddThroughTable(tabled, table, w, count);
          literal = AddOneByOne(literal, w.Value(), count);
          ExpectSameBits(literal, direct.Value());
          ExpectSameBits(literal, tabled.Value());
        }
      }
    }
}

TEST(AddRepeated, MatchesRepeatedAdditionOnRandomMantissas) {
  // Random weights exercise binade crossings and exact halfway roundings.
  Random rng = Random::Seeded(11);
  for (int trial = 0; trial < 20000; ++trial) {
    const double start = trial % 3 == 0 ? 0.0 : rng.Real() * 64.0;
    // A weight with few low bits set makes halfway cases common.
    double weight = std::ldexp(static_cast<double>((rng.Next() >> 40) | 1), -static_cast<int>(rng.Below(40)));
    const int count = 1 + static_cast<int>(rng.Below(200));
    const SplitDouble w = SplitDouble::Of(weight);
    StepTable table;
    table.Fill({w});
    SplitDouble direct = SplitDouble::Of(start), tabled = direct;
    AddRepeated(direct, w, count);
    AddThroughTable(tabled, table, w, count);
    const double literal = AddOneByOne(start, weight, count);
    ExpectSameBits(literal, direct.Value());
    ExpectSameBits(literal, tabled.Value());
  }
}

TEST(AddRepeated, StopsMovingOnceTheWeightIsBelowHalfAnUlp) {
  SplitDouble sum = SplitDouble::Of(1.0);
  AddRepeated(sum, SplitDouble::Of(0x1p-60), 100);
  ExpectSameBits(1.0, sum.Value());
}

}  // namespace
}  // namespace vestrel
