// The fast kernel against the literal ring scan on lattices other than the
// window's: strips one and two agents thin on both edges, primes,
// rectangles, the torus at its ring limit, bounded lattices smaller than the
// neighbourhood, and wide neighbourhoods whose ring counts need the wider
// lanes.

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "model/initial.h"
#include "model/input_error.h"
#include "model/internal/influence.h"
#include "model/presets.h"
#include "model/run_driver.h"
#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

struct Shape {
  const char* name;
  int width, height, rings;
  bool bounded;
  int preset;    // index in kPresets
  int cellStep;  // every cellStep-th cell is compared
};
void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }

ModelParams ParamsFor(const Shape& shape) {
  ModelParams p;
  p.width = shape.width;
  p.height = shape.height;
  p.rings = shape.rings;
  p.bounded = shape.bounded;
  UsePreset(p, kPresets[shape.preset]);
  return p;
}

class KernelOnShape : public testing::TestWithParam<Shape> {};

// A seeded random start of `shape`, mirrored by the kernel.
std::unique_ptr<ModelState> TrackedStart(const Shape& shape, const ModelParams& params, RunView& view) {
  auto state = std::make_unique<ModelState>();
  state->Rng = Random::Seeded(static_cast<std::uint64_t>(shape.width * 1000 + shape.height));
  DefaultValues(*state, params, view);
  state->Snapshot = state->Lattice;
  SyncInfluence(*state, Neighbourhood::Of(params), SourceLattice(*state, UpdateRule::Of(params)));
  return state;
}

// Every update asks the kernel only which opinions lead; it may settle that
// from the inner rings, before and without the sums, and must agree with the
// sums, ties included.
TEST_P(KernelOnShape, EveryLeaderEqualsTheRingScans) {
  const Shape& shape = GetParam();
  RecordingView view;
  for (const ModelParams& params : Variants(ParamsFor(shape))) {
    auto state = TrackedStart(shape, params, view);
    const LatticeGrid& lattice = state->Lattice;
    for (int s = 1; s <= lattice.CellCount(); s += shape.cellStep) {
      const int x = lattice.XOf(s), y = lattice.YOf(s);
      const LeaderMask leaders =
          LeadersAt(*state, Neighbourhood::Of(params), SourceLattice(*state, UpdateRule::Of(params)), x, y);
      const InfluenceTable expected = RingScanOf(*state, params, x, y);
      ASSERT_EQ(leaders, Leaders(expected.data(), params.opinionCount))
          << Describe(params) << ", cell " << x << "," << y;
    }
  }
}

TEST_P(KernelOnShape, EveryInfluenceAndTallyEqualsTheRingScan) {
  const Shape& shape = GetParam();
  ASSERT_NO_THROW(CheckParams(ParamsFor(shape)));
  RecordingView view;
  for (const ModelParams& params : Variants(ParamsFor(shape))) {
    auto state = TrackedStart(shape, params, view);
    ASSERT_TRUE(state->Kernel->Tracking()) << "the kernel must count this lattice, not leave it to the ring scan";
    const LatticeGrid& lattice = state->Lattice;
    for (int s = 1; s <= lattice.CellCount(); s += shape.cellStep) {
      const int x = lattice.XOf(s), y = lattice.YOf(s);
      const InfluenceTable expected = RingScanOf(*state, params, x, y);
      const auto expectedTally = state->Tally;
      state->Tally.fill(-1);
      const InfluenceTable actual = InfluenceOf(*state, params, x, y);
      for (int k = 1; k <= params.opinionCount; ++k) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(expected[k]), std::bit_cast<std::uint64_t>(actual[k]))
            << Describe(params) << ", cell " << x << "," << y << ", opinion " << k;
        ASSERT_EQ(expectedTally[k], state->Tally[k]) << Describe(params) << ", cell " << x << "," << y;
      }
    }
  }
}

// Whole seeded runs: the same log, lattice and random stream afterwards.
TEST_P(KernelOnShape, SeededRunsEqualTheRingScanRuns) {
  const Shape& shape = GetParam();
  int variant = 0;
  for (ModelParams params : Variants(ParamsFor(shape))) {
    if (++variant % 5 != 0) continue;  // a spread of the variants keeps this quick
    params.roundLimit = 3;
    std::vector<std::string> logs[2];
    LatticeGrid lattices[2];
    std::uint64_t next[2];
    for (int i = 0; i < 2; ++i) {
      auto state = std::make_unique<ModelState>();
      state->Rng = Random::Seeded(900 + static_cast<std::uint64_t>(variant));
      RecordingView view;
      RunDriver(*state, params, view, view,
                {i == 0 ? PlayOptions::Influences::Kernel : PlayOptions::Influences::RingScan})
          .Run();
      logs[i] = view.log;
      lattices[i] = state->Lattice;
      next[i] = state->Rng.Next();
    }
    ASSERT_EQ(logs[0], logs[1]) << Describe(params);
    ASSERT_EQ(lattices[0], lattices[1]) << Describe(params);
    ASSERT_EQ(next[0], next[1]) << Describe(params);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, KernelOnShape,
    testing::Values(
        Shape{"OneAgent", 1, 1, 3, true, 0, 1}, Shape{"ColumnStrip", 1, 40, 24, true, 2, 1},
        Shape{"RowStrip", 40, 1, 5, true, 5, 1}, Shape{"NarrowTorusAtItsLimit", 7, 300, 3, false, 2, 7},
        Shape{"NarrowBounded", 7, 300, 24, true, 0, 13}, Shape{"PrimeTorusAtItsLimit", 13, 17, 6, false, 5, 1},
        Shape{"PrimeRectangle", 31, 37, 15, false, 1, 3}, Shape{"Rectangle", 37, 61, 9, false, 0, 5},
        Shape{"BoundedSmallerThanTheNeighbourhood", 20, 11, 24, true, 3, 1},
        Shape{"RingsPastTheFarthestAgent", 30, 30, 120, true, 4, 17},
        Shape{"WideLanesOnATorus", 83, 83, 41, false, 5, 97}, Shape{"WideLanesBounded", 60, 45, 70, true, 0, 71},
        // Thin lattices on both edges: a bounded one thinner than its rings
        // counts without padding its shorter side; the thinnest tori.
        Shape{"TwoWideBounded", 2, 90, 24, true, 1, 1}, Shape{"TwoHighBounded", 90, 2, 24, true, 4, 1},
        Shape{"LongColumnStrip", 1, 700, 24, true, 0, 3}, Shape{"LongRowStrip", 700, 1, 24, true, 3, 3},
        Shape{"ThinTorus", 5, 200, 2, false, 0, 1}, Shape{"ThinWideTorus", 200, 5, 2, false, 1, 1},
        Shape{"ThinnestTorus", 3, 150, 1, false, 5, 1},
        // Diagonals long enough to be kept in blocks.
        Shape{"BlockedTorus", 300, 262, 8, false, 0, 1009}, Shape{"BlockedBounded", 271, 290, 7, true, 5, 997}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckParams, TheTorusLimitIsTwiceTheRingsBelowTheShorterSide) {
  ModelParams p;
  for (const auto& [width, height, largest] :
       {std::tuple{50, 50, 24}, {49, 60, 24}, {48, 100, 23}, {3, 3, 1}, {2, 9, 0}, {1, 1, 0}, {120, 37, 18}}) {
    EXPECT_EQ(LargestTorusRings(width, height), largest) << width << " x " << height;
    p.width = width;
    p.height = height;
    p.rings = largest;
    if (largest > 0) {
      EXPECT_NO_THROW(CheckParams(p)) << width << " x " << height;
    }
    p.rings = largest + 1;
    EXPECT_THROW(CheckParams(p), InputError) << width << " x " << height;
    p.bounded = true;
    EXPECT_NO_THROW(CheckParams(p)) << "a bounded " << width << " x " << height;
    p.bounded = false;
  }
}

}  // namespace
}  // namespace vestrel
