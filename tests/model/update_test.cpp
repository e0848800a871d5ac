/*
 * Checks ChooseOpinion, which picks an opinion from an array of influences, and UpdateCell, which
 * applies such a choice to one cell of a state. The parameterised test repeats the choice 30000
 * times per case and compares the frequencies with equal shares among the tied opinions. The other
 * two tests look for side effects: a twin generator of the same seed shows whether a draw was
 * taken, and the run's count shows which updates were changes.
 */
#include "model/internal/update.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

struct TieCase {
  std::vector<double> influence;  // opinions 1..n
  std::vector<Opinion> tied;      // each chosen with probability 1 / tied.size()
};

class ChooseOpinionTest : public testing::TestWithParam<TieCase> {};

TEST_P(ChooseOpinionTest, TiesAreBrokenUniformly) {
  const TieCase& c = GetParam();
  std::array<double, 11> influence{};
  // Opinions count from 1, so slot 0 stays unused and the case's first influence lands in slot 1.
  for (std::size_t k = 0; k < c.influence.size(); ++k) influence[k + 1] = c.influence[k];
  const int count = static_cast<int>(c.influence.size());

  Random rng = Random::Seeded(12);
  std::array<int, 6> chosen{};
  constexpr int kTrials = 30000;
  for (int i = 0; i < kTrials; ++i) ++chosen[ChooseOpinion(influence.data(), count, rng)];

  const double p = 1.0 / c.tied.size();
  // With a single leader p is 1 and the tolerance 0, so every trial must choose it; with three
  // tied, p is 1/3 and the tolerance about 0.0136.
  const double tolerance = 5 * std::sqrt(p * (1 - p) / kTrials);  // five standard deviations
  int inTies = 0;
  for (Opinion k : c.tied) {
    EXPECT_NEAR(chosen[k] / static_cast<double>(kTrials), p, tolerance) << "opinion " << int{k};
    inTies += chosen[k];
  }
  EXPECT_EQ(inTies, kTrials) << "an opinion outside the tie was chosen";
}

INSTANTIATE_TEST_SUITE_P(Cases, ChooseOpinionTest,
                         testing::Values(TieCase{{3.0, 3.0, 1.0}, {1, 2}}, TieCase{{2.0, 0.0, 2.0, 2.0}, {1, 3, 4}},
                                         TieCase{{0.0, 0.0}, {1, 2}}, TieCase{{1.0, 5.0, 2.0}, {2}},
                                         TieCase{{1.0, std::nextafter(1.0, 2.0)}, {2}}));

TEST(ChooseOpinion, DrawsOnlyOnATie) {
  // The second influence is the nearest double below 1.0: even the smallest gap is a clear lead,
  // not a tie.
  const std::array<double, 11> clear{0, 1.0, std::nextafter(1.0, 0.0)};
  Random rng = Random::Seeded(3), untouched = Random::Seeded(3);
  EXPECT_EQ(ChooseOpinion(clear.data(), 2, rng), 1);
  EXPECT_EQ(rng.Next(), untouched.Next());
}

TEST(UpdateCell, CountsAChangeOnlyWhenTheOpinionDiffers) {
  // Nearest neighbours on a lattice of 2s with one 1: the lone 1 turns, a 2 stays.
  ModelParams params;
  params.distance = DistanceLaw::Nearest();
  LatticeGrid lattice = LatticeOf({"2"});
  lattice[20][20] = 1;
  for (bool synchronous : {false, true}) {
    params.order = synchronous ? UpdateOrder::Synchronous : UpdateOrder::Asynchronous;
    auto state = MakeState(params, lattice);
    RunState run;
    run.CellX = 20;
    run.CellY = 20;
    UpdateCell(*state, Neighbourhood::Of(params), UpdateRule::Of(params), run);
    EXPECT_EQ(state->Lattice[20][20], 2);
    EXPECT_EQ(run.Changes, 1);

    run.CellX = 21;
    UpdateCell(*state, Neighbourhood::Of(params), UpdateRule::Of(params), run);
    EXPECT_EQ(state->Lattice[21][20], 2);
    EXPECT_EQ(run.Changes, 1) << "a confirmed opinion is no change";
  }
}

}  // namespace
}  // namespace vestrel
