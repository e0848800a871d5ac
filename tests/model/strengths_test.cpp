// Agents of their own strengths and an external field, in the literal ring
// scan: sums worked out by hand on a small lattice, and the strengths a
// fresh start draws.

#include <gtest/gtest.h>

#include <cmath>

#include "model/initial.h"
#include "model/internal/influence.h"
#include "model/null_view.h"
#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

constexpr std::uint64_t Units(double strength) { return static_cast<std::uint64_t>(strength / kStrengthUnit); }

// A bounded 3 x 3 lattice whose centre holds opinion 1:
//   2 1 1      (1,1) (2,1) (3,1)
//   1 1 2      (1,2) (2,2) (3,2)
//   1 2 1      (1,3) (2,3) (3,3)
// Persuasiveness p = x / 4 and supportiveness s = y / 8: dyadic, so the
// sums are exact whatever their order and can be written down.
struct SmallLattice {
  LatticeGrid lattice = LatticeOf3x3();
  AgentStrengths strengths;

  static LatticeGrid LatticeOf3x3() {
    LatticeGrid grid(3, 3, 1);
    grid[1][1] = grid[3][2] = grid[2][3] = 2;
    return grid;
  }
  SmallLattice() {
    strengths.width = strengths.height = 3;
    for (int y = 1; y <= 3; ++y)
      for (int x = 1; x <= 3; ++x) {
        strengths.persuasiveness.push_back(Units(x / 4.0));
        strengths.supportiveness.push_back(Units(y / 8.0));
      }
  }
  static double P(int x) { return x / 4.0; }
  static double S(int y) { return y / 8.0; }
};

TEST(RingScanWithStrengths, WeighsSupportersBySupportivenessAndOthersByPersuasiveness) {
  const SmallLattice small;
  Neighbourhood neighbourhood{.opinionCount = 2, .rings = 2, .law = DistanceLaw::Power(1), .bounded = true};
  neighbourhood.strengths = true;
  const double self = DistanceLaw::Power(1).SelfWeight();
  struct Case {
    bool accumulative;
    double field;
    double opinion1, opinion2;
  };
  // Ring 1 of the centre: (2,1) and (1,2) agree, (3,2) and (2,3) differ;
  // ring 2: (3,1), (3,3) and (1,3) agree, (1,1) differs.
  const double agree1 = SmallLattice::S(1) + SmallLattice::S(2), agree2 = SmallLattice::S(1) + 2 * SmallLattice::S(3);
  const double differ1 = SmallLattice::P(3) + SmallLattice::P(2), differ2 = SmallLattice::P(1);
  const double own = SmallLattice::S(2) * self + agree1 + agree2 / 2, other = differ1 + differ2 / 2;
  for (const Case& c : {Case{true, 0.0, own, other}, Case{false, 0.0, own / std::sqrt(6.0), other / std::sqrt(3.0)},
                        Case{true, 0.75, own, other + 0.75}}) {
    neighbourhood.accumulative = c.accumulative;
    neighbourhood.fieldOpinion = 2;
    neighbourhood.field = c.field;
    InfluenceTable influence{};
    TallyTable tally{};
    RingScan(neighbourhood, 2, small.lattice, small.strengths, 2, 2, influence, tally.data());
    EXPECT_DOUBLE_EQ(influence[1], c.opinion1) << c.accumulative << " " << c.field;
    EXPECT_DOUBLE_EQ(influence[2], c.opinion2) << c.accumulative << " " << c.field;
    EXPECT_EQ(tally[1], 6);
    EXPECT_EQ(tally[2], 3);
  }
}

TEST(RingScanWithStrengths, StrengthsOfOneAreTheRuleOfEquals) {
  // Every strength 1 gives the sums of equal agents, up to the order of
  // their rounding: the same leaders.
  ModelParams params;
  params.rings = 6;
  auto state = MakeState(params, LatticeOf({"1121", "2212", "1222"}));
  const Neighbourhood equal = Neighbourhood::Of(params);
  Neighbourhood strong = equal;
  strong.strengths = true;
  const auto agents = static_cast<std::size_t>(state->Lattice.CellCount());
  AgentStrengths ones;
  ones.persuasiveness.assign(agents, Units(1.0));
  ones.supportiveness.assign(agents, Units(1.0));
  for (int s = 1; s <= kCellCount; s += 11) {
    const int x = CellXOf(s), y = CellYOf(s);
    InfluenceTable a{}, b{};
    TallyTable ta{}, tb{};
    RingScan(equal, 2, state->Lattice, {}, x, y, a, ta.data());
    RingScan(strong, 2, state->Lattice, ones, x, y, b, tb.data());
    EXPECT_NEAR(a[1], b[1], 1e-12 * a[1]) << s;
    EXPECT_NEAR(a[2], b[2], 1e-12 * a[2]) << s;
    EXPECT_EQ(ta, tb);
  }
}

TEST(UniformStrengths, AreDrawnAfterTheStartAndSpreadOverTheUnitInterval) {
  ModelParams params;
  params.strengths = StrengthKind::Uniform;
  ModelState drawn;
  drawn.Rng = Random::Seeded(3);
  NullView none;
  DefaultValues(drawn, params, none);
  ModelParams equal;
  ModelState plain;
  plain.Rng = Random::Seeded(3);
  DefaultValues(plain, equal, none);
  // The start's draws come first: the same lattice as without strengths.
  EXPECT_EQ(drawn.Lattice, plain.Lattice);
  EXPECT_TRUE(plain.Strengths.Empty());
  ASSERT_EQ(drawn.Strengths.persuasiveness.size(), 2500u);
  double mean = 0.0;
  for (std::size_t s = 0; s < 2500; ++s) {
    EXPECT_LT(drawn.Strengths.persuasiveness[s], std::uint64_t{1} << 32);
    mean += (drawn.Strengths.persuasiveness[s] + drawn.Strengths.supportiveness[s]) * kStrengthUnit / 5000;
  }
  EXPECT_NEAR(mean, 0.5, 5 * std::sqrt(1.0 / 12 / 5000));
  EXPECT_NE(drawn.Strengths.persuasiveness, drawn.Strengths.supportiveness);
}

}  // namespace
}  // namespace vestrel

namespace vestrel {
namespace {

// Strength sums whose tables outgrow the caches are slower than the ring
// scan and take six times its memory: the kernel leaves them to it.
TEST(KernelWithStrengths, SumsLatticesUpToTheirLimitAndLeavesLargerOnesToTheRingScan) {
  struct Case {
    int width, height;
    bool summed;
  };
  for (const Case& c : {Case{512, 512, true}, Case{513, 512, false}, Case{64, 4096, true}, Case{64, 4097, false}}) {
    ModelParams params;
    params.width = c.width;
    params.height = c.height;
    params.rings = 3;
    params.strengths = StrengthKind::Uniform;
    ModelState state;
    state.Rng = Random::Seeded(1);
    NullView none;
    DefaultValues(state, params, none);
    EXPECT_EQ(state.Kernel->Tracking(), c.summed) << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace vestrel
