#include "model/influence.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "model/initial.h"
#include "tests/model/recording_view.h"

namespace vestrel {
namespace {

// Every combination of the settings an influence depends on.
std::vector<Settings> AllInfluenceSettings() {
  std::vector<Settings> all;
  for (int par = 0; par <= 5; ++par)
    for (int mask = 0; mask < 32; ++mask) {
      Settings s;
      s.DistancePar = par;
      s.Edge = mask & 1;
      s.WideScope = mask & 2;
      s.RemoveSelf = mask & 4;
      s.SummationM = mask & 8;
      s.RandomSeq = mask & 16;
      all.push_back(s);
    }
  return all;
}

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
      ModelState state;
      state.Rng = Random::Seeded(1000 + preset);
      DefaultValues(state, settings, view);
      state.Snapshot = state.Lattice;
      SyncInfluence(state, settings);
      for (int s = 1; s <= kCellCount; s += 7) {
        const int x = CellXOf(s), y = CellYOf(s);
        ModelState reference = state;
        InfluenceTable expected{}, actual{};
        ComputeInfluenceRingScan(reference, settings, x, y, expected);
        ComputeInfluence(state, settings, x, y, actual);
        for (int k = 1; k <= state.OpinionCount; ++k) {
          ASSERT_EQ(std::bit_cast<std::uint64_t>(expected[k]), std::bit_cast<std::uint64_t>(actual[k]))
              << Describe(settings) << " preset " << preset << " cell " << x << "," << y << " opinion " << k;
          ASSERT_EQ(reference.Tally[k], state.Tally[k]) << Describe(settings) << " cell " << x << "," << y;
        }
        ASSERT_EQ(reference.Radius, state.Radius);
      }
    }
}

}  // namespace
}  // namespace vestrel
