// Clipped rings: the ring scan's sums, position for position, on lattices
// of more opinions than the counts hold, where rings leave the lattice or
// wrap past a torus's limit.

#include "model/internal/clipped_rings.h"

#include <gtest/gtest.h>

#include "model/internal/influence.h"
#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

// A lattice shape, the number of rings to sum, and the switches that change which positions count
// and how they are weighed.
struct Case {
  const char* name;
  int width, height, rings;
  bool bounded, accumulative, selfActs;
};

class ClippedRingsOn : public testing::TestWithParam<Case> {};

// Fills a random lattice and, at every cell, compares the sums and tallies of ClippedRings with
// those of the plain ring scan. Prepare comes first and once, as it takes the neighbourhood and
// the lattice's size, not its cells.
TEST_P(ClippedRingsOn, GiveTheRingScansSumsAndTallies) {
  const Case& c = GetParam();
  constexpr int kOpinions = 40;
  ModelParams params;
  params.width = c.width;
  params.height = c.height;
  params.rings = c.rings;
  params.bounded = c.bounded;
  params.accumulative = c.accumulative;
  params.selfActs = c.selfActs;
  params.distance = DistanceLaw::Power(1.5);
  params.opinionCount = kOpinions;
  // The seed comes from the shape, 13 x 9 giving 13009, so a failing case repeats with the same
  // lattice.
  Random rng = Random::Seeded(static_cast<std::uint64_t>(c.width) * 1000 + c.height);
  LatticeGrid lattice(c.width, c.height);
  for (int x = 1; x <= c.width; ++x)
    for (int y = 1; y <= c.height; ++y) lattice[x][y] = static_cast<Opinion>(1 + rng.Below(kOpinions));
  const Neighbourhood neighbourhood = Neighbourhood::Of(params);
  ClippedRings clipped;
  clipped.Prepare(neighbourhood, c.width, c.height);
  for (int x = 1; x <= c.width; ++x)
    for (int y = 1; y <= c.height; ++y) {
      // Fresh tables for each cell, so nothing carries over from the cell before.
      InfluenceTable expected(kOpinions), actual(kOpinions);
      TallyTable expectedTally(kOpinions), actualTally(kOpinions);
      RingScan(neighbourhood, kOpinions, lattice, {}, x, y, expected, expectedTally.data());
      clipped.Sums(lattice, x, y, actual.data(), actualTally.data());
      for (int k = 1; k <= kOpinions; ++k) {
        // Compared exactly, not within a tolerance: floating-point sums depend on the order of
        // adding, so both methods must agree to the last bit.
        ASSERT_EQ(actual[k], expected[k]) << "cell " << x << "," << y << ", opinion " << k;
        ASSERT_EQ(actualTally[k], expectedTally[k]) << "cell " << x << "," << y << ", opinion " << k;
      }
    }
}

// The ring counts sit at the limits of the shapes. On the bounded 13 x 9 lattice, opposite corners
// are 12 + 8 = 20 apart, so 20 rings reach everything. The 21 x 17 torus takes 8 rings, (17 - 1) /
// 2, before a ring meets itself. The nearest-image tori go to their greatest distance, half of
// each side rounded down: 6 + 5 = 11, 4 + 6 = 10, and 1 + 20 = 21 for the thin one.
INSTANTIATE_TEST_SUITE_P(Shapes, ClippedRingsOn,
                         testing::Values(Case{"BoundedEveryRing", 13, 9, 20, true, true, true},
                                         Case{"BoundedFewRings", 17, 15, 3, true, false, true},
                                         Case{"Strip", 1, 30, 7, true, true, false},
                                         Case{"TorusWithinItsLimit", 21, 17, 8, false, true, true},
                                         Case{"EvenTorusByNearestImages", 12, 10, 11, false, false, true},
                                         Case{"OddTorusByNearestImages", 9, 13, 10, false, true, false},
                                         Case{"ThinTorus", 3, 40, 21, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vestrel
