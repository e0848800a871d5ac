#include "model/internal/influence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "model/initial.h"
#include "model/play_options.h"
#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

TEST(InfluenceKernel, BitIdenticalToTheRingScanForEverySetting) {
  RecordingView view;
  for (int preset = 0; preset < static_cast<int>(kPresets.size()); ++preset)
    for (ModelParams params : AllInfluenceParams()) {
      UsePreset(params, kPresets[preset]);
      auto owned = std::make_unique<ModelState>();
      ModelState& state = *owned;
      state.Rng = Random::Seeded(1000 + preset);
      DefaultValues(state, params, view);
      state.Snapshot = state.Lattice;
      SyncInfluence(state, Neighbourhood::Of(params), SourceLattice(state, UpdateRule::Of(params)));
      for (int s = 1; s <= kCellCount; s += 7) {
        const int x = CellXOf(s), y = CellYOf(s);
        const InfluenceTable expected = RingScanOf(state, params, x, y);
        const auto expectedTally = state.Tally;
        std::fill(state.Tally.begin(), state.Tally.end(), -1);
        const InfluenceTable actual = InfluenceOf(state, params, x, y);
        for (int k = 1; k <= state.OpinionCount; ++k) {
          ASSERT_EQ(std::bit_cast<std::uint64_t>(expected[k]), std::bit_cast<std::uint64_t>(actual[k]))
              << Describe(params) << " preset " << preset << " cell " << x << "," << y << " opinion " << k;
          ASSERT_EQ(expectedTally[k], state.Tally[k]) << Describe(params) << " cell " << x << "," << y;
        }
      }
    }
}

}  // namespace
}  // namespace vestrel

namespace vestrel {
namespace {

using Method = PlayOptions::Influences;

// Hand-made lattices, computed by both the kernel and the ring scan.
class InfluenceFixture : public testing::TestWithParam<Method> {
 protected:
  InfluenceTable Compute(const ModelParams& params, const LatticeGrid& lattice, int x, int y) {
    state_ = MakeState(params, lattice);
    if (GetParam() == Method::RingScan) {
      state_->Kernel->LeaveToTheRingScan(true);
      SyncInfluence(*state_, Neighbourhood::Of(params), SourceLattice(*state_, UpdateRule::Of(params)));
    }
    return InfluenceOf(*state_, params, x, y);
  }
  std::unique_ptr<ModelState> state_;
};

ModelParams NearestNeighbours() {
  ModelParams p;
  p.distance = DistanceLaw::Nearest();
  return p;
}

TEST_P(InfluenceFixture, NearestNeighboursOnTheTorusCountTheCellAndItsFourNeighbours) {
  // Cell (2,2) is 1; (1,2) and (2,1) hold 2, (3,2) and (2,3) hold 3; the rest 4.
  LatticeGrid lattice = LatticeOf({"4"});
  lattice[2][2] = 1;
  lattice[1][2] = lattice[2][1] = 2;
  lattice[3][2] = lattice[2][3] = 3;
  ModelParams params = NearestNeighbours();
  UsePreset(params, kPresets[5]);  // four opinions
  const InfluenceTable accumulative = Compute(params, lattice, 2, 2);
  EXPECT_EQ(accumulative[1], 1.0);
  EXPECT_EQ(accumulative[2], 2.0);
  EXPECT_EQ(accumulative[3], 2.0);
  EXPECT_EQ(accumulative[4], 0.0);
  EXPECT_EQ(state_->Tally[1] + state_->Tally[2] + state_->Tally[3] + state_->Tally[4], 5);

  params.accumulative = false;  // n agents score n / sqrt(n) = sqrt(n)
  const InfluenceTable fraction = Compute(params, lattice, 2, 2);
  EXPECT_EQ(fraction[1], 1.0);
  EXPECT_EQ(fraction[2], 2.0 / std::sqrt(2.0));
  EXPECT_EQ(fraction[4], 0.0);
}

TEST_P(InfluenceFixture, CornerSeesAcrossTheEdgeOnlyOnTheTorus) {
  LatticeGrid lattice = LatticeOf({"1"});
  lattice[2][1] = lattice[1][2] = 2;    // inside neighbours
  lattice[50][1] = lattice[1][50] = 2;  // neighbours across the edges
  for (bool edge : {true, false}) {
    ModelParams params = NearestNeighbours();
    params.bounded = edge;
    const InfluenceTable influence = Compute(params, lattice, 1, 1);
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
  for (const Case& c :
       {Case{true, 1, 1, 325}, Case{false, 1, 1, 1201}, Case{false, 25, 30, 1201}, Case{true, 25, 25, 1201}}) {
    ModelParams params;
    params.bounded = c.edge;
    params.distance = DistanceLaw::Power(0);  // every agent weighs 1
    const InfluenceTable influence = Compute(params, LatticeOf({"1"}), c.x, c.y);
    EXPECT_EQ(state_->Tally[1], c.contributors) << c.x << "," << c.y << " edge " << c.edge;
    EXPECT_EQ(influence[1], c.contributors);
  }
}

TEST_P(InfluenceFixture, ExponentZeroCountsAgentsSoEqualCountsTie) {
  // Columns alternate 1 and 2: by symmetry every diamond holds 600 of each
  // opinion besides the cell itself; without the self term they tie exactly.
  ModelParams params;
  params.distance = DistanceLaw::Power(0);
  params.selfActs = false;
  const InfluenceTable influence = Compute(params, LatticeOf({"12"}), 7, 9);
  EXPECT_EQ(influence[1], influence[2]);
  EXPECT_EQ(state_->Tally[1] + state_->Tally[2], 1200);
}

TEST_P(InfluenceFixture, DefaultSettingsGiveTheOwnOpinionTheSelfWeight) {
  LatticeGrid lattice = LatticeOf({"2"});
  lattice[10][10] = 1;
  const InfluenceTable influence = Compute(ModelParams{}, lattice, 10, 10);
  EXPECT_EQ(influence[1], 1.0 / (0.84 * 0.84 * 0.84 * 0.84));
  EXPECT_NEAR(influence[1], 2.0086, 1e-4);
  EXPECT_EQ(state_->Tally[1], 1);
  EXPECT_EQ(state_->Tally[2], 1200);
}

TEST_P(InfluenceFixture, RemoveSelfLeavesOnlyTheNeighbours) {
  LatticeGrid lattice = LatticeOf({"2"});
  lattice[10][10] = 1;
  lattice[11][10] = 1;
  ModelParams params;
  params.selfActs = false;
  const InfluenceTable influence = Compute(params, lattice, 10, 10);
  EXPECT_EQ(influence[1], 1.0);  // the neighbour at distance 1
  EXPECT_EQ(state_->Tally[1], 1);
  EXPECT_EQ(state_->Tally[2], 1199);
}

TEST_P(InfluenceFixture, SynchronousUpdatingReadsTheSnapshot) {
  ModelParams params;
  params.order = UpdateOrder::Synchronous;
  Compute(params, LatticeOf({"1"}), 3, 3);
  state_->Lattice = LatticeOf({"2"});  // the live lattice moves on; the snapshot does not
  const InfluenceTable influence = InfluenceOf(*state_, params, 3, 3);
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
    ModelParams params;
    params.bounded = edge;
    params.rings = 12;
    if (nearest) params.distance = DistanceLaw::Nearest();
    auto state = MakeState(params, LatticeOf({"12", "21", "11"}));
    Random moves = Random::Seeded(77);
    for (int step = 0; step < 400; ++step) {
      const int x = 1 + static_cast<int>(moves.Below(kSide)), y = 1 + static_cast<int>(moves.Below(kSide));
      const Opinion o = static_cast<Opinion>(1 + moves.Below(2));
      state->Lattice[x][y] = o;
      state->Kernel->Set(x, y, o);
      // The same probes every step, so stored results are offered for reuse,
      // and the changed cell's neighbours, across the edges of the torus.
      const int left = x == 1 ? kSide : x - 1, right = x == kSide ? 1 : x + 1;
      const int below = y == 1 ? kSide : y - 1, above = y == kSide ? 1 : y + 1;
      for (auto [px, py] :
           {std::pair{1, 1}, {25, 25}, {50, 50}, {10, 40}, {left, y}, {right, y}, {x, below}, {x, above}}) {
        const InfluenceTable expected = RingScanOf(*state, params, px, py);
        const InfluenceTable actual = InfluenceOf(*state, params, px, py);
        ASSERT_EQ(expected[1], actual[1])
            << "step " << step << " edge " << edge << " nearest " << nearest << " probe " << px << "," << py;
        ASSERT_EQ(expected[2], actual[2])
            << "step " << step << " edge " << edge << " nearest " << nearest << " probe " << px << "," << py;
      }
    }
  }
}

}  // namespace
}  // namespace vestrel

namespace vestrel {
namespace {

TEST(InfluenceKernel, FourOpinionsAgreeWithTheRingScan) {
  // The most opinions the kernel counts fill every lane of the counts.
  const ModelParams params = WithPreset({}, kPresets[5]);
  auto state = MakeState(params, LatticeOf({"1234", "3412", "4123"}));
  for (int s = 1; s <= kCellCount; s += 11) {
    const InfluenceTable expected = RingScanOf(*state, params, CellXOf(s), CellYOf(s));
    const InfluenceTable actual = InfluenceOf(*state, params, CellXOf(s), CellYOf(s));
    for (int k = 1; k <= kCountedOpinions; ++k) ASSERT_EQ(expected[k], actual[k]) << "cell " << s << " opinion " << k;
  }
}

}  // namespace
}  // namespace vestrel

namespace vestrel {
namespace {

TEST(InfluenceKernel, ANewNeighbourhoodOnTheSameLatticeDropsTheStoredResults) {
  // The same shape (lattice, rings, opinions, edges) keeps the counts; the
  // weights and switches change, and no result of the old ones may be reused.
  ModelParams before;
  before.rings = 12;
  auto state = MakeState(before, LatticeOf({"1121", "2212", "1222"}));
  for (const ModelParams& after : Variants(before)) {
    for (int s = 1; s <= kCellCount; s += 13) InfluenceOf(*state, before, CellXOf(s), CellYOf(s));
    SyncInfluence(*state, Neighbourhood::Of(after), state->Lattice);
    for (int s = 1; s <= kCellCount; s += 13) {
      const InfluenceTable expected = RingScanOf(*state, after, CellXOf(s), CellYOf(s));
      ASSERT_EQ(LeadersAt(*state, Neighbourhood::Of(after), state->Lattice, CellXOf(s), CellYOf(s)),
                Leaders(expected.data(), 2))
          << Describe(after) << " cell " << s;
      const InfluenceTable actual = InfluenceOf(*state, after, CellXOf(s), CellYOf(s));
      ASSERT_EQ(expected, actual) << Describe(after) << " cell " << s;
    }
    SyncInfluence(*state, Neighbourhood::Of(before), state->Lattice);
  }
}

// A large lattice's tables are built in stretches with the host polled
// between them. A stop there (a throw) leaves nothing a later Track of the
// same shape would trust: tracking the lattice again gives what a kernel
// never stopped gives.
TEST(InfluenceKernel, BuildingALargeLatticesTablesPollsAndAStopLeavesNothingHalfBuilt) {
  struct Stop {};
  ModelParams params;
  params.width = params.height = 1500;  // records and counts of several stretches
  params.rings = 6;
  const Neighbourhood neighbourhood = Neighbourhood::Of(params);
  const auto randomLattice = [&](std::uint64_t seed) {
    LatticeGrid lattice(params.width, params.height);
    Random random = Random::Seeded(seed);
    for (int x = 1; x <= params.width; ++x)
      for (int y = 1; y <= params.height; ++y) lattice[x][y] = static_cast<Opinion>(1 + random.Below(2u));
    return lattice;
  };
  const LatticeGrid first = randomLattice(1), second = randomLattice(2);
  InfluenceKernel whole;
  int polls = 0;
  whole.Track(first, neighbourhood, [&] { ++polls; });
  EXPECT_GE(polls, 2) << "the start of a large lattice must poll, for its records and for its counts";
  // The records of the first lattice serve the second: the polls are the counts'.
  polls = 0;
  whole.Track(second, neighbourhood, [&] { ++polls; });
  ASSERT_GE(polls, 1);

  InfluenceKernel stopped;
  stopped.Track(first, neighbourhood);
  ASSERT_TRUE(stopped.Tracking());
  // Stopped at the last poll, while the counts are being built.
  int left = polls;
  EXPECT_THROW(stopped.Track(second, neighbourhood,
                             [&] {
                               if (--left == 0) throw Stop{};
                             }),
               Stop);
  EXPECT_FALSE(stopped.Tracking());
  stopped.Track(second, neighbourhood);
  ASSERT_TRUE(stopped.Tracking());
  for (int x = 1; x <= params.width; x += 97)
    for (int y = 1; y <= params.height; y += 89) {
      double influence[2][3];
      std::int32_t tally[2][3];
      whole.Compute(x, y, influence[0], tally[0]);
      stopped.Compute(x, y, influence[1], tally[1]);
      for (int k = 1; k <= 2; ++k) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(influence[0][k]), std::bit_cast<std::uint64_t>(influence[1][k]))
            << x << "," << y;
        ASSERT_EQ(tally[0][k], tally[1][k]) << x << "," << y;
      }
      ASSERT_EQ(whole.LeadersAt(x, y), stopped.LeadersAt(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace vestrel
