#include "model/internal/influence.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "model/initial.h"
#include "tests/model/model_fixture.h"


namespace vestrel {
namespace {

std::string Describe(const Settings& s) {
  return "par=" + std::to_string(s.DistancePar) + " edge=" + std::to_string(s.Edge) + " wide=" + std::to_string(s.WideScope) +
         " removeSelf=" + std::to_string(s.RemoveSelf) + " summation=" + std::to_string(s.SummationM) +
         " randomSeq=" + std::to_string(s.RandomSeq);
}

TEST(InfluenceKernel, BitIdenticalToTheRingScanForEverySetting) {
  RecordingView view;
  for (int preset = 0; preset < static_cast<int>(kOpinionPresets.size()); ++preset)
    for (Settings settings : AllInfluenceSettings()) {
      settings.Opinions = preset;
      auto owned = std::make_unique<ModelState>();
      ModelState& state = *owned;
      state.Rng = Random::Seeded(1000 + preset);
      DefaultValues(state, ParamsOf(settings), view);
      state.Snapshot = state.Lattice;
      SyncInfluence(state, ParamsOf(settings));
      for (int s = 1; s <= kCellCount; s += 7) {
        const int x = CellXOf(s), y = CellYOf(s);
        InfluenceTable expected{}, actual{};
        ComputeInfluenceRingScan(state, ParamsOf(settings), x, y, expected);
        const auto expectedTally = state.Tally;
        state.Tally.fill(-1);
        ComputeInfluence(state, ParamsOf(settings), x, y, actual);
        for (int k = 1; k <= state.OpinionCount; ++k) {
          ASSERT_EQ(std::bit_cast<std::uint64_t>(expected[k]), std::bit_cast<std::uint64_t>(actual[k]))
              << Describe(settings) << " preset " << preset << " cell " << x << "," << y << " opinion " << k;
          ASSERT_EQ(expectedTally[k], state.Tally[k]) << Describe(settings) << " cell " << x << "," << y;
        }
      }
    }
}

}  // namespace
}  // namespace vestrel

namespace vestrel {
namespace {

using Method = ModelState::InfluenceMethod;

// Hand-made lattices, computed by both the kernel and the ring scan.
class InfluenceFixture : public testing::TestWithParam<Method> {
 protected:
  InfluenceTable Compute(const Settings& settings, const LatticeGrid& lattice, int x, int y) {
    state_ = MakeState(settings, lattice);
    state_->Method = GetParam();
    InfluenceTable influence{};
    ComputeInfluence(*state_, ParamsOf(settings), x, y, influence);
    return influence;
  }
  std::unique_ptr<ModelState> state_;
};

Settings NearestNeighbours() {
  Settings s;
  s.DistancePar = 0;
  return s;
}

TEST_P(InfluenceFixture, NearestNeighboursOnTheTorusCountTheCellAndItsFourNeighbours) {
  // Cell (2,2) is 1; (1,2) and (2,1) hold 2, (3,2) and (2,3) hold 3; the rest 4.
  LatticeGrid lattice = LatticeOf({"4"});
  lattice[2][2] = 1;
  lattice[1][2] = lattice[2][1] = 2;
  lattice[3][2] = lattice[2][3] = 3;
  Settings settings = NearestNeighbours();
  settings.Opinions = 5;  // four opinions
  const InfluenceTable accumulative = Compute(settings, lattice, 2, 2);
  EXPECT_EQ(accumulative[1], 1.0);
  EXPECT_EQ(accumulative[2], 2.0);
  EXPECT_EQ(accumulative[3], 2.0);
  EXPECT_EQ(accumulative[4], 0.0);
  EXPECT_EQ(state_->Tally[1] + state_->Tally[2] + state_->Tally[3] + state_->Tally[4], 5);
  EXPECT_EQ(state_->Radius, 1);

  settings.SummationM = false;  // n agents score n / sqrt(n) = sqrt(n)
  const InfluenceTable fraction = Compute(settings, lattice, 2, 2);
  EXPECT_EQ(fraction[1], 1.0);
  EXPECT_EQ(fraction[2], 2.0 / std::sqrt(2.0));
  EXPECT_EQ(fraction[4], 0.0);
}

TEST_P(InfluenceFixture, CornerSeesAcrossTheEdgeOnlyOnTheTorus) {
  LatticeGrid lattice = LatticeOf({"1"});
  lattice[2][1] = lattice[1][2] = 2;   // inside neighbours
  lattice[50][1] = lattice[1][50] = 2;  // neighbours across the edges
  for (bool edge : {true, false}) {
    Settings settings = NearestNeighbours();
    settings.Edge = edge;
    const InfluenceTable influence = Compute(settings, lattice, 1, 1);
    EXPECT_EQ(influence[1], 1.0) << "edge " << edge;
    EXPECT_EQ(influence[2], edge ? 2.0 : 4.0) << "edge " << edge;
  }
}

TEST_P(InfluenceFixture, WideScopeContributorsAtTheCornerAndOnTheTorus) {
  struct Case {
    bool edge;
    int x, y;
    int contributors;
  };
  for (const Case& c : {Case{true, 1, 1, 325}, Case{false, 1, 1, 1201}, Case{false, 25, 30, 1201}, Case{true, 25, 25, 1201}}) {
    Settings settings;
    settings.Edge = c.edge;
    settings.DistancePar = 1;  // every agent weighs 1
    const InfluenceTable influence = Compute(settings, LatticeOf({"1"}), c.x, c.y);
    EXPECT_EQ(state_->Tally[1], c.contributors) << c.x << "," << c.y << " edge " << c.edge;
    EXPECT_EQ(influence[1], c.contributors);
  }
}

TEST_P(InfluenceFixture, ExponentZeroCountsAgentsSoEqualCountsTie) {
  // Columns alternate 1 and 2: by symmetry every diamond holds 600 of each
  // opinion besides the cell itself; without the self term they tie exactly.
  Settings settings;
  settings.DistancePar = 1;
  settings.RemoveSelf = true;
  const InfluenceTable influence = Compute(settings, LatticeOf({"12"}), 7, 9);
  EXPECT_EQ(influence[1], influence[2]);
  EXPECT_EQ(state_->Tally[1] + state_->Tally[2], 1200);
}

TEST_P(InfluenceFixture, DefaultSettingsGiveTheOwnOpinionTheSelfWeight) {
  LatticeGrid lattice = LatticeOf({"2"});
  lattice[10][10] = 1;
  const InfluenceTable influence = Compute(Settings{}, lattice, 10, 10);
  EXPECT_EQ(influence[1], 1.0 / (0.84 * 0.84 * 0.84 * 0.84));
  EXPECT_NEAR(influence[1], 2.0086, 1e-4);
  EXPECT_EQ(state_->Tally[1], 1);
  EXPECT_EQ(state_->Tally[2], 1200);
}

TEST_P(InfluenceFixture, RemoveSelfLeavesOnlyTheNeighbours) {
  LatticeGrid lattice = LatticeOf({"2"});
  lattice[10][10] = 1;
  lattice[11][10] = 1;
  Settings settings;
  settings.RemoveSelf = true;
  const InfluenceTable influence = Compute(settings, lattice, 10, 10);
  EXPECT_EQ(influence[1], 1.0);  // the neighbour at distance 1
  EXPECT_EQ(state_->Tally[1], 1);
  EXPECT_EQ(state_->Tally[2], 1199);
}

TEST_P(InfluenceFixture, NearestNeighbourRadiusStaysUntilTheNextDefaultValues) {
  Settings settings = NearestNeighbours();
  Compute(settings, LatticeOf({"12"}), 5, 5);
  settings.DistancePar = 5;
  InfluenceTable influence{};
  ComputeInfluence(*state_, ParamsOf(settings), 5, 5, influence);
  EXPECT_EQ(state_->Radius, 1);
  EXPECT_EQ(state_->Tally[1] + state_->Tally[2], 5);
}

TEST_P(InfluenceFixture, SynchronousUpdatingReadsTheSnapshot) {
  Settings settings;
  settings.RandomSeq = false;
  Compute(settings, LatticeOf({"1"}), 3, 3);
  state_->Lattice = LatticeOf({"2"});  // the live lattice moves on; the snapshot does not
  InfluenceTable influence{};
  ComputeInfluence(*state_, ParamsOf(settings), 3, 3, influence);
  EXPECT_EQ(state_->Tally[1], 1201);
  EXPECT_EQ(influence[2], 0.0);
}

INSTANTIATE_TEST_SUITE_P(BothMethods, InfluenceFixture, testing::Values(Method::Kernel, Method::RingScan),
                         [](const auto& info) { return info.param == Method::Kernel ? "Kernel" : "RingScan"; });

TEST(InfluenceKernel, FollowsChangesAndReusesOnlyValidResults) {
  // Change cells near and far from a few probe cells and check the kernel
  // always agrees with the ring scan, on a bounded lattice and a torus, with
  // the counts and with the framed copy of nearest neighbours.
  for (auto [edge, nearest] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
    Settings settings;
    settings.Edge = edge;
    settings.WideScope = false;
    if (nearest) settings.DistancePar = 0;
    auto state = MakeState(settings, LatticeOf({"12", "21", "11"}));
    Random moves = Random::Seeded(77);
    for (int step = 0; step < 400; ++step) {
      const int x = 1 + static_cast<int>(moves.Below(kSide)), y = 1 + static_cast<int>(moves.Below(kSide));
      const Opinion o = static_cast<Opinion>(1 + moves.Below(2));
      state->Lattice[x][y] = o;
      state->Kernel.Set(x, y, o);
      // The same probes every step, so stored results are offered for reuse,
      // and the changed cell's neighbours, across the edges of the torus.
      const int left = x == 1 ? kSide : x - 1, right = x == kSide ? 1 : x + 1;
      const int below = y == 1 ? kSide : y - 1, above = y == kSide ? 1 : y + 1;
      for (auto [px, py] : {std::pair{1, 1}, {25, 25}, {50, 50}, {10, 40}, {left, y}, {right, y}, {x, below}, {x, above}}) {
        InfluenceTable expected{}, actual{};
        ComputeInfluenceRingScan(*state, ParamsOf(settings), px, py, expected);
        ComputeInfluence(*state, ParamsOf(settings), px, py, actual);
        ASSERT_EQ(expected[1], actual[1]) << "step " << step << " edge " << edge << " nearest " << nearest << " probe " << px << "," << py;
        ASSERT_EQ(expected[2], actual[2]) << "step " << step << " edge " << edge << " nearest " << nearest << " probe " << px << "," << py;
      }
    }
  }
}

}  // namespace
}  // namespace vestrel

namespace vestrel {
namespace {

TEST(InfluenceKernel, FiveOpinionsAgreeWithTheRingScan) {
  // No preset has five opinions, but the tables have room for them.
  Settings settings;
  auto state = MakeState(settings, LatticeOf({"12345", "34512", "51234"}));
  state->OpinionCount = 5;
  SyncInfluence(*state, ParamsOf(settings));
  for (int s = 1; s <= kCellCount; s += 11) {
    InfluenceTable expected{}, actual{};
    ComputeInfluenceRingScan(*state, ParamsOf(settings), CellXOf(s), CellYOf(s), expected);
    ComputeInfluence(*state, ParamsOf(settings), CellXOf(s), CellYOf(s), actual);
    for (int k = 1; k <= 5; ++k) ASSERT_EQ(expected[k], actual[k]) << "cell " << s << " opinion " << k;
  }
}

}  // namespace
}  // namespace vestrel
