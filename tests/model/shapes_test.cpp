// The fast kernel against the literal ring scan on lattices other than the
// window's: strips one and two agents thin on both edges, primes,
// rectangles, the torus at its ring limit, bounded lattices smaller than the
// neighbourhood, and wide neighbourhoods whose ring counts need the wider
// lanes.

#include <gtest/gtest.h>

#include <algorithm>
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
  Metric metric = Metric::Manhattan;
  bool allAgents = false;
  // Whether the kernel counts the rings; where not, the ring scan serves
  // every law but the nearest neighbours, which the kernel always counts.
  bool kernelCounts = true;
};
void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }

ModelParams ParamsFor(const Shape& shape) {
  ModelParams p;
  p.width = shape.width;
  p.height = shape.height;
  p.rings = shape.rings;
  p.bounded = shape.bounded;
  p.metric = shape.metric;
  p.allAgents = shape.allAgents;
  UsePreset(p, kPresets[shape.preset]);
  return p;
}

bool Playable(const ModelParams& params) {
  try {
    CheckParams(params);
    return true;
  } catch (const InputError&) {
    return false;
  }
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
  for (ModelParams params : Variants(ParamsFor(shape)))
    for (const StrengthKind strengths : {StrengthKind::Equal, StrengthKind::Uniform}) {
      if (!Playable(params)) continue;  // the nearest neighbours of a single agent's torus
      params.strengths = strengths;
      auto state = TrackedStart(shape, params, view);
      // Strengths are summed for Manhattan rings on lattices no thinner
      // than the rings' reach.
      const Neighbourhood neighbourhood = Neighbourhood::Of(params);
      const int reach = ReachableRings(neighbourhood.rings, shape.width, shape.height, shape.bounded);
      const bool summed =
          strengths == StrengthKind::Equal || (neighbourhood.metric == Metric::Manhattan &&
                                               !(shape.bounded && 2 * reach + 1 > std::min(shape.width, shape.height)));
      ASSERT_EQ(state->Kernel->Counting(), (shape.kernelCounts || params.distance.IsNearest()) && summed)
          << Describe(params)
          << (shape.kernelCounts ? ": the kernel must count this lattice" : ": the kernel must not count this lattice");
      // What it does not count, it scans by clipped rings in the Manhattan metric.
      ASSERT_EQ(state->Kernel->Tracking(), state->Kernel->Counting() || (neighbourhood.metric == Metric::Manhattan &&
                                                                         strengths == StrengthKind::Equal))
          << Describe(params);
      const LatticeGrid& lattice = state->Lattice;
      for (int s = 1; s <= lattice.CellCount(); s += shape.cellStep) {
        const int x = lattice.XOf(s), y = lattice.YOf(s);
        const InfluenceTable expected = RingScanOf(*state, params, x, y);
        const auto expectedTally = state->Tally;
        std::fill(state->Tally.begin(), state->Tally.end(), -1);
        const InfluenceTable actual = InfluenceOf(*state, params, x, y);
        for (int k = 1; k <= params.opinionCount; ++k) {
          ASSERT_EQ(std::bit_cast<std::uint64_t>(expected[k]), std::bit_cast<std::uint64_t>(actual[k]))
              << Describe(params) << ", cell " << x << "," << y << ", opinion " << k;
          ASSERT_EQ(expectedTally[k], state->Tally[k]) << Describe(params) << ", cell " << x << "," << y;
        }
      }
    }
}

// Whole seeded runs: the same log, lattice and random stream afterwards,
// by the leaders, at a temperature, where every update draws from every
// influence, with a field, with agents of their own strengths (which the
// ring scan serves), and with a ratchet, which chooses among the opinions
// held; synchronous rounds also on several threads.
TEST_P(KernelOnShape, SeededRunsEqualTheRingScanRuns) {
  const Shape& shape = GetParam();
  struct Rule {
    double temperature, field;
    StrengthKind strengths;
    bool ratchet = false;
  };
  int variant = 0;
  for (ModelParams params : Variants(ParamsFor(shape))) {
    if (++variant % 5 != 0) continue;  // a spread of the variants keeps this quick
    params.roundLimit = 3;
    // The rules in turn over the variants: each shape sees every rule.
    constexpr Rule kRules[] = {{0.0, 0.0, StrengthKind::Equal},
                               {0.7, 0.0, StrengthKind::Equal},
                               {0.0, 0.3, StrengthKind::Equal},
                               {0.5, 0.2, StrengthKind::Uniform},
                               {0.6, 0.0, StrengthKind::Equal, true}};
    const Rule rule = kRules[(variant / 5) % std::size(kRules)];
    params.temperature = rule.temperature;
    params.fieldOpinion = 2;
    params.field = rule.field;
    params.strengths = rule.strengths;
    params.ratchet = rule.ratchet;
    const PlayOptions ways[] = {{PlayOptions::Influences::RingScan},
                                {PlayOptions::Influences::Kernel},
                                {PlayOptions::Influences::Kernel, params.order == UpdateOrder::Synchronous ? 7 : 1}};
    std::vector<std::string> logs[3];
    LatticeGrid lattices[3];
    std::uint64_t next[3];
    for (int i = 0; i < 3; ++i) {
      auto state = std::make_unique<ModelState>();
      state->Rng = Random::Seeded(900 + static_cast<std::uint64_t>(variant));
      RecordingView view;
      RunDriver(*state, params, view, view, ways[i]).Run();
      logs[i] = view.log;
      lattices[i] = state->Lattice;
      next[i] = state->Rng.Next();
    }
    for (int i = 1; i < 3; ++i) {
      ASSERT_EQ(logs[i], logs[0]) << Describe(params) << ", way " << i;
      ASSERT_EQ(lattices[i], lattices[0]) << Describe(params) << ", way " << i;
      ASSERT_EQ(next[i], next[0]) << Describe(params) << ", way " << i;
    }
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
        Shape{"BlockedTorus", 300, 262, 8, false, 0, 1009}, Shape{"BlockedBounded", 271, 290, 7, true, 5, 997},
        // Every agent acting: on a bounded lattice the rings to the farthest
        // agent, which the kernel counts; past a torus's limit the ring scan
        // alone. In the Euclidean metric the kernel counts shells, but none
        // around a single agent.
        Shape{"EveryAgentBounded", 41, 41, 24, true, 0, 37, Metric::Manhattan, true},
        Shape{"EveryAgentOfAStrip", 1, 40, 24, true, 2, 1, Metric::Manhattan, true},
        Shape{"EveryAgentOfAnEvenTorus", 12, 10, 24, false, 5, 1, Metric::Manhattan, true, false},
        Shape{"EveryAgentOfAnOddTorus", 9, 13, 24, false, 0, 1, Metric::Manhattan, true, false},
        Shape{"EveryAgentOfOneAgent", 1, 1, 24, false, 0, 1, Metric::Manhattan, true},
        Shape{"EuclideanTorusAtItsLimit", 13, 17, 6, false, 5, 1, Metric::Euclidean},
        Shape{"EuclideanBounded", 20, 11, 7, true, 3, 1, Metric::Euclidean},
        Shape{"EuclideanStrip", 1, 30, 9, true, 0, 1, Metric::Euclidean},
        Shape{"EuclideanEveryAgentBounded", 41, 41, 24, true, 1, 37, Metric::Euclidean, true},
        Shape{"EuclideanEveryAgentOfAnEvenTorus", 12, 10, 24, false, 0, 1, Metric::Euclidean, true},
        Shape{"EuclideanEveryAgentOfAnOddTorus", 9, 13, 24, false, 5, 1, Metric::Euclidean, true},
        Shape{"EuclideanEveryAgentOfOneAgent", 1, 1, 24, true, 0, 1, Metric::Euclidean, true, false},
        // Far more shells than the sums take in one go.
        Shape{"EuclideanWideDisk", 83, 83, 41, false, 5, 97, Metric::Euclidean}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckParams, TheTorusLimitIsTwiceTheRingsBelowTheShorterSide) {
  for (const Metric metric : {Metric::Manhattan, Metric::Euclidean}) {
    ModelParams p;
    p.metric = metric;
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
      // Every agent, each by its nearest image, fits any torus; the nearest
      // neighbours stay within the limit.
      p.allAgents = true;
      EXPECT_NO_THROW(CheckParams(p)) << "every agent of " << width << " x " << height;
      p.distance = DistanceLaw::Nearest();
      if (largest == 0) {
        EXPECT_THROW(CheckParams(p), InputError) << "the nearest neighbours of " << width << " x " << height;
      }
      p.distance = DistanceLaw::Power(4);
      p.allAgents = false;
    }
  }
}

}  // namespace
}  // namespace vestrel
