/*
 * Prepares seeded model states through DefaultValues and compares three accounts of the result:
 * the lattice itself, the state's tally and the counts the recording view was given. Each state
 * gets its generator before the call, because the starting lattice is drawn from it. The remaining
 * tests cover what those draws rest on: where PickOpinion switches from one opinion to the next,
 * and that each preset's shares sum to exactly one.
 */
#include "model/initial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/internal/influence.h"
#include "tests/model/model_fixture.h"
#include "tests/model/recording_view.h"

namespace vestrel {
namespace {

// The parameter is an index into kPresets, so a failing case names the preset by its position.
class DefaultValuesTest : public testing::TestWithParam<int> {};

TEST_P(DefaultValuesTest, FillsCountsAndShowsAPresetLattice) {
  const Preset& preset = kPresets[GetParam()];
  ModelParams params;
  UsePreset(params, kPresets[GetParam()]);
  ModelState state;
  state.Rng = Random::Seeded(17);
  // Nonzero entries beforehand, so that the zeros expected below can only come from DefaultValues
  // clearing them.
  state.ChangeHistory = {0, 5, 4, 3, 2, 1};
  RecordingView view;
  DefaultValues(state, params, view);

  EXPECT_EQ(state.OpinionCount, preset.opinionCount);
  std::vector<int> counted(kMostOpinions + 1);
  for (int x = 1; x <= kSide; ++x)
    for (int y = 1; y <= kSide; ++y) {
      // Fatal checks, since the value is used as an index into the counts straight after.
      ASSERT_GE(state.Lattice[x][y], 1);
      ASSERT_LE(state.Lattice[x][y], preset.opinionCount);
      ++counted[state.Lattice[x][y]];
    }
  int shown = 0;
  for (int k = 1; k <= preset.opinionCount; ++k) {
    EXPECT_EQ(state.Tally[k], counted[k]);
    EXPECT_EQ(view.initialTally[k], counted[k]);
    shown += view.initialTally[k];
    // 2500 cells: a share's standard deviation is at most 1 %; allow five.
    EXPECT_NEAR(counted[k] / 2500.0, preset.shares[k - 1], 0.05) << "opinion " << k;
  }
  EXPECT_EQ(shown, kCellCount);
  for (int k = preset.opinionCount + 1; k <= kMostOpinions; ++k)
    EXPECT_EQ(view.initialTally[k], 0) << "box " << k << " written";
  for (int i = 1; i <= kChangeHistoryDepth; ++i) EXPECT_EQ(state.ChangeHistory[i], 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, DefaultValuesTest, testing::Range(0, static_cast<int>(kPresets.size())));

TEST(DefaultValues, SixFourGivesAboutSixtyPercentOnesOverManyCalls) {
  ModelParams params;
  ModelState state;
  state.Rng = Random::Seeded(4);
  RecordingView view;
  long ones = 0;
  constexpr int kCalls = 40;
  for (int i = 0; i < kCalls; ++i) {
    // The state is reused without reseeding, so each call continues the same random sequence and
    // gives a new lattice.
    DefaultValues(state, params, view);
    ones += state.Tally[1];
  }
  // 100,000 cells: standard deviation of the share 0.0015; allow five.
  EXPECT_NEAR(static_cast<double>(ones) / (kCalls * kCellCount), 0.6, 0.0075);
}

TEST(DefaultValues, CopiesAGivenStartAndStillDrawsItsReals) {
  ModelParams params;
  LatticeGrid start(kSide, kSide);
  // A checkerboard: x + y even gives 1 and odd gives 2, so each opinion holds half of the 2500
  // cells, 1250.
  for (int x = 1; x <= kSide; ++x)
    for (int y = 1; y <= kSide; ++y) start[x][y] = static_cast<Opinion>(1 + (x + y) % 2);
  // Model states are large: on the heap, as every host keeps them.
  auto given = std::make_unique<ModelState>(), random = std::make_unique<ModelState>();
  given->Rng = Random::Seeded(8);
  random->Rng = Random::Seeded(8);
  RecordingView view;
  DefaultValues(*given, params, view, &start);
  DefaultValues(*random, params, view);
  EXPECT_EQ(given->Lattice, start);
  EXPECT_EQ(given->Tally[1], 1250);
  // Equal next values mean that both calls left the generator at the same point, though one had
  // its lattice given.
  EXPECT_EQ(given->Rng.Next(), random->Rng.Next());
}

TEST(PickOpinion, ADrawEqualToARunningSumTakesThatOpinion) {
  ModelParams sixFour, fourFourOneOne;
  UsePreset(sixFour, kPresets[0]);
  UsePreset(fourFourOneOne, kPresets[5]);
  struct Case {
    const ModelParams& preset;
    double r;
    Opinion expected;
  };
  // The neighbouring doubles pin the boundary: 0.6 itself still gives opinion 1, the next double
  // above it gives 2.
  for (const Case& c : {Case{sixFour, 0.0, 1}, Case{sixFour, 0.6, 1}, Case{sixFour, std::nextafter(0.6, 1.0), 2},
                        Case{sixFour, std::nextafter(1.0, 0.0), 2}, Case{fourFourOneOne, 0.4, 1},
                        Case{fourFourOneOne, 0.8, 2}, Case{fourFourOneOne, 0.85, 3}, Case{fourFourOneOne, 0.95, 4}})
    EXPECT_EQ(PickOpinion(c.preset, c.r), c.expected) << c.preset.opinionCount << " opinions, r=" << c.r;
}

TEST(Presets, SharesAddUpToExactlyOne) {
  for (const Preset& preset : kPresets) {
    double sum = 0.0;
    for (int k = 0; k < preset.opinionCount; ++k) sum += preset.shares[k];
    // Compared exactly, because a sum rounded below one would leave draws near 1 that no running
    // sum reaches.
    EXPECT_EQ(sum, 1.0) << preset.name;
  }
}

}  // namespace
}  // namespace vestrel
