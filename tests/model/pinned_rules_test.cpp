// Rules pinned by values worked out independently of the code that applies
// them: the weights of every distance law the window offers, and the order
// in which a run draws its random numbers.

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "model/distance_law.h"
#include "model/run_driver.h"
#include "tests/model/recording_view.h"

namespace vestrel {
namespace {

// 1 / d^p and 1 / 0.84^p as decimal literals, worked out by hand (the
// powers by repeated multiplication, rounded once per step).
TEST(Weights, EveryDistanceLawWeighsAsWorkedOutByHand) {
  struct Item {
    DistanceLaw law;
    double self;
    std::array<double, 5> at;  // distances 1, 2, 3, 7, 24
  };
  const Item items[] = {
      {DistanceLaw::Nearest(), 1.0, {1.0, 1.0, 1.0, 1.0, 1.0}},
      {DistanceLaw::Power(0), 1.0, {1.0, 1.0, 1.0, 1.0, 1.0}},
      {DistanceLaw::Power(1),
       1.1904761904761905,
       {1.0, 0.5, 0.3333333333333333, 0.14285714285714285, 0.041666666666666664}},
      {DistanceLaw::Power(2),
       1.4172335600907031,
       {1.0, 0.25, 0.1111111111111111, 0.02040816326530612, 0.001736111111111111}},
      {DistanceLaw::Power(3),
       1.6871828096317896,
       {1.0, 0.125, 0.037037037037037035, 0.0029154518950437317, 7.233796296296296e-05}},
      {DistanceLaw::Power(4),
       2.0085509638473686,
       {1.0, 0.0625, 0.012345679012345678, 0.00041649312786339027, 3.0140817901234566e-06}},
  };
  constexpr std::array<int, 5> kDistances{1, 2, 3, 7, 24};
  for (const Item& item : items) {
    EXPECT_EQ(item.law.SelfWeight(), item.self) << "law " << item.law.Name();
    for (std::size_t i = 0; i < kDistances.size(); ++i)
      EXPECT_EQ(item.law.Weight(kDistances[i]), item.at[i])
          << "law " << item.law.Name() << " distance " << kDistances[i];
  }
}

// A one-round run on a 4 x 1 strip replayed by hand from the same seed: the
// start takes one real per cell, x outer; the round's shuffle then draws a
// and b for each of 10 x 4 swaps; then each visited cell draws only on a
// tie. Any other order of the draws gives another lattice or leaves the
// generator elsewhere.
TEST(DrawOrder, FillThenShuffleThenTieBreaks) {
  ModelParams params;
  params.width = 4;
  params.height = 1;
  params.bounded = true;
  params.distance = DistanceLaw::Nearest();  // a cell's neighbours on the strip: left and right
  params.selfActs = false;
  params.roundLimit = 1;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Random hand = Random::Seeded(seed);
    std::array<int, 5> cells{};  // 1..4
    for (int x = 1; x <= 4; ++x) cells[x] = hand.Real() <= 0.6 ? 1 : 2;
    std::array<int, 5> order{0, 1, 2, 3, 4};
    for (int swap = 0; swap < 40; ++swap) {
      const int a = 1 + static_cast<int>(hand.Below(4));
      const int b = 1 + static_cast<int>(hand.Below(4));
      std::swap(order[a], order[b]);
    }
    for (int i = 1; i <= 4; ++i) {
      const int x = order[i];
      int votes[3] = {0, 0, 0};
      if (x > 1) ++votes[cells[x - 1]];
      if (x < 4) ++votes[cells[x + 1]];
      cells[x] = votes[1] > votes[2] ? 1 : votes[2] > votes[1] ? 2 : 1 + static_cast<int>(hand.Below(2));
    }

    auto state = std::make_unique<ModelState>();
    state->Rng = Random::Seeded(seed);
    RecordingView view;
    RunDriver(*state, params, view, view).Run();
    for (int x = 1; x <= 4; ++x) ASSERT_EQ(state->Lattice[x][1], cells[x]) << "seed " << seed << " cell " << x;
    ASSERT_EQ(state->Rng.Next(), hand.Next()) << "seed " << seed << ": the run drew another number of times";
  }
}

}  // namespace
}  // namespace vestrel
