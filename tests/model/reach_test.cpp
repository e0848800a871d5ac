// Which agents act on a cell, in which order and with which weights: the
// Euclidean disk and every agent of the lattice, worked by hand on small
// lattices, and each agent taken once however far the neighbourhood reaches.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "model/input_error.h"
#include "model/internal/influence.h"
#include "model/params.h"
#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

// A lattice of opinion 2 with opinion 1 at `ones`.
LatticeGrid TwosWithOnes(int width, int height, const std::vector<std::pair<int, int>>& ones) {
  LatticeGrid lattice(width, height);
  for (int x = 1; x <= width; ++x)
    for (int y = 1; y <= height; ++y) lattice[x][y] = 2;
  for (const auto& [x, y] : ones) lattice[x][y] = 1;
  return lattice;
}

struct HandCase {
  const char* name;
  int width, height;
  bool bounded;
  Metric metric;
  int rings;  // 0: every agent
  int x, y;
  // The opinion-1 agents' distances (squared, for the Euclidean metric) in
  // the order the scan reaches them, worked out from the picture.
  std::vector<std::int64_t> ones;
  int twos;  // opinion-2 agents acting, the cell's own among them
};
void PrintTo(const HandCase& c, std::ostream* out) { *out << c.name; }

// 5 x 5, opinion 1 at the x:
//   y=1  . . x . .
//   y=2  x . . . .
//   y=3  x . o x .     o: cell (3, 3)
//   y=4  . . . x .
//   y=5  . . . . x
const std::vector<std::pair<int, int>> kFiveOnes = {{4, 3}, {4, 4}, {1, 3}, {3, 1}, {5, 5}, {1, 2}};
// 4 x 4, opinion 1 at (3, 1), (1, 3) and (3, 3): half way round from (1, 1).
const std::vector<std::pair<int, int>> kFourOnes = {{3, 1}, {1, 3}, {3, 3}};

class HandWorked : public testing::TestWithParam<HandCase> {};

TEST_P(HandWorked, OpinionOneSumsItsAgentsInTheScansOrder) {
  const HandCase& c = GetParam();
  ModelParams params;
  params.width = c.width;
  params.height = c.height;
  params.bounded = c.bounded;
  params.metric = c.metric;
  params.rings = c.rings == 0 ? 24 : c.rings;
  params.allAgents = c.rings == 0;
  SetLaw(params, DistanceLaw::OnePlus(1.5));  // weights whose sums round
  ASSERT_NO_THROW(CheckParams(params));
  const LatticeGrid lattice = TwosWithOnes(c.width, c.height, c.width == 5 ? kFiveOnes : kFourOnes);
  const DistanceLaw law = ActingLaw(params);
  double expected = 0.0;
  for (const std::int64_t d : c.ones)
    expected += c.metric == Metric::Euclidean ? law.WeightAtSquared(d) : law.Weight(static_cast<int>(d));

  InfluenceTable influence{};
  TallyTable tally{};
  RingScan(Neighbourhood::Of(params), 2, lattice, {}, c.x, c.y, influence, tally.data());
  EXPECT_EQ(std::bit_cast<std::uint64_t>(influence[1]), std::bit_cast<std::uint64_t>(expected))
      << influence[1] << " against " << expected;
  EXPECT_EQ(tally[1], static_cast<int>(c.ones.size()));
  EXPECT_EQ(tally[2], c.twos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandWorked,
    testing::Values(
        // From the middle: shells 1, 2, 4 (two, by dx: (-2, 0) then (0, -2)), 5, 8.
        HandCase{"BoundedRadiusOne", 5, 5, true, Metric::Euclidean, 1, 3, 3, {1}, 3 + 1},
        HandCase{"BoundedRadiusTwo", 5, 5, true, Metric::Euclidean, 2, 3, 3, {1, 2, 4, 4}, 12 - 4 + 1},
        HandCase{"BoundedEveryAgent", 5, 5, true, Metric::Euclidean, 0, 3, 3, {1, 2, 4, 4, 5, 8}, 24 - 6 + 1},
        // From the corner, radius 3 takes (2, 2) at 8 but not (3, 1) at 10.
        HandCase{"BoundedCornerRadiusThree", 5, 5, true, Metric::Euclidean, 3, 1, 1, {1, 4, 4}, 10 - 3 + 1},
        // Across the edges: (5, 5) is (-1, -1) away, (4, 3) and (4, 4) are 8 away.
        HandCase{"TorusRadiusTwo", 5, 5, false, Metric::Euclidean, 2, 1, 1, {1, 2, 4, 4}, 12 - 4 + 1},
        HandCase{"TorusEveryAgent", 5, 5, false, Metric::Euclidean, 0, 1, 1, {1, 2, 4, 4, 8, 8}, 24 - 6 + 1},
        HandCase{"ManhattanTorusEveryAgent", 5, 5, false, Metric::Manhattan, 0, 1, 1, {1, 2, 2, 2, 4, 4}, 24 - 6 + 1},
        // Half way round an even torus each agent acts once, by dx = +2.
        HandCase{"EvenTorusEveryAgent", 4, 4, false, Metric::Euclidean, 0, 1, 1, {4, 4, 8}, 15 - 3 + 1},
        HandCase{"ManhattanEvenTorusEveryAgent", 4, 4, false, Metric::Manhattan, 0, 1, 1, {2, 2, 4}, 15 - 3 + 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The positions a disk or diamond of radius r holds around a cell, counted
// directly.
int PositionsWithin(int r, Metric metric) {
  int count = 0;
  for (int dx = -r; dx <= r; ++dx)
    for (int dy = -r; dy <= r; ++dy) {
      const bool within = metric == Metric::Euclidean ? dx * dx + dy * dy <= r * r : std::abs(dx) + std::abs(dy) <= r;
      count += within && (dx != 0 || dy != 0);
    }
  return count;
}

// Every agent once, whatever the size, edge and metric, and a torus at its
// limit holding every position of the disk or diamond.
TEST(Reach, EveryAgentActsOnceAndATorusHoldsItsWholeNeighbourhood) {
  for (const Metric metric : {Metric::Manhattan, Metric::Euclidean})
    for (const bool bounded : {true, false})
      for (const auto& [width, height] : {std::pair{1, 1}, {2, 1}, {2, 2}, {3, 4}, {4, 4}, {7, 5}, {6, 6}, {10, 3}}) {
        ModelParams params;
        params.width = width;
        params.height = height;
        params.bounded = bounded;
        params.metric = metric;
        params.distance = DistanceLaw::Power(0);  // every agent weighs 1
        params.selfActs = false;
        params.allAgents = true;
        const std::string what = Describe(params) + " " + std::to_string(width) + " x " + std::to_string(height);
        ASSERT_NO_THROW(CheckParams(params)) << what;
        LatticeGrid lattice(width, height);
        for (int s = 1; s <= lattice.CellCount(); ++s) lattice[lattice.XOf(s)][lattice.YOf(s)] = 1;
        for (int s = 1; s <= lattice.CellCount(); ++s) {
          InfluenceTable influence{};
          TallyTable tally{};
          RingScan(Neighbourhood::Of(params), 2, lattice, {}, lattice.XOf(s), lattice.YOf(s), influence, tally.data());
          ASSERT_EQ(tally[1], width * height - 1) << what << ", cell " << s;
          ASSERT_EQ(influence[1], width * height - 1) << what << ", cell " << s;
        }
        params.allAgents = false;
        params.rings = LargestTorusRings(width, height);
        if (bounded || params.rings == 0) continue;
        InfluenceTable influence{};
        TallyTable tally{};
        RingScan(Neighbourhood::Of(params), 2, lattice, {}, 1, 1, influence, tally.data());
        EXPECT_EQ(tally[1], PositionsWithin(params.rings, metric)) << what << ", rings " << params.rings;
      }
}

TEST(Reach, TheRingsReachingEveryAgentAreTheFarthestDistanceRoundedUp) {
  struct Case {
    int width, height;
    bool bounded;
    Metric metric;
    int rings;
  };
  for (const Case& c : {Case{5, 5, true, Metric::Manhattan, 8}, Case{5, 5, true, Metric::Euclidean, 6},
                        Case{5, 5, false, Metric::Manhattan, 4}, Case{5, 5, false, Metric::Euclidean, 3},
                        Case{41, 41, true, Metric::Manhattan, 80}, Case{41, 41, true, Metric::Euclidean, 57},
                        Case{6, 8, false, Metric::Euclidean, 5}, Case{4, 5, true, Metric::Euclidean, 5},
                        Case{1, 1, false, Metric::Manhattan, 0}, Case{1, 1, true, Metric::Euclidean, 0}}) {
    ModelParams p;
    p.width = c.width;
    p.height = c.height;
    p.bounded = c.bounded;
    p.metric = c.metric;
    p.allAgents = true;
    EXPECT_EQ(RingsReachingAll(p), c.rings) << Describe(p) << " " << c.width << " x " << c.height;
    EXPECT_EQ(ActingRingCount(p), c.rings) << Describe(p) << " " << c.width << " x " << c.height;
    p.distance = DistanceLaw::Nearest();
    EXPECT_EQ(ActingRingCount(p), 1) << "the nearest neighbours stay four";
  }
}

// The nearest neighbours are the same four in either metric: the kernel's
// nearest table serves both, with the same sums.
TEST(Reach, TheNearestNeighboursAreAlikeInEitherMetric) {
  ModelParams manhattan;
  manhattan.distance = DistanceLaw::Nearest();
  ModelParams euclidean = manhattan;
  euclidean.metric = Metric::Euclidean;
  EXPECT_EQ(Neighbourhood::Of(euclidean), Neighbourhood::Of(manhattan));
  euclidean.distance = manhattan.distance = DistanceLaw::Power(2);
  EXPECT_NE(Neighbourhood::Of(euclidean), Neighbourhood::Of(manhattan));
}

}  // namespace
}  // namespace vestrel
