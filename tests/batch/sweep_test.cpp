#include "batch/sweep.h"

#include <gtest/gtest.h>

namespace vestrel {
namespace {

Axis Opinions(std::initializer_list<int> values) {
  Axis axis;
  for (const int v : values) axis.push_back([v](Settings& s) { s.Opinions = v; });
  return axis;
}

Axis Limits(std::initializer_list<int> values) {
  Axis axis;
  for (const int v : values) axis.push_back([v](Settings& s) { s.RoundLimit = v; });
  return axis;
}

std::vector<std::pair<int, int>> Points(const std::vector<Settings>& grid) {
  std::vector<std::pair<int, int>> points;
  for (const Settings& s : grid) points.emplace_back(s.Opinions, s.RoundLimit);
  return points;
}

TEST(ExpandGrid, NoAxesGiveTheBaseAlone) {
  Settings base;
  base.RoundLimit = 77;
  EXPECT_EQ(Points(ExpandGrid(base, {})), (std::vector<std::pair<int, int>>{{0, 77}}));
}

TEST(ExpandGrid, TheFirstAxisChangesSlowestAndEachKeepsItsOrder) {
  Settings base;
  base.DistancePar = 2;
  const auto grid = ExpandGrid(base, {Opinions({5, 0, 2}), Limits({500, 50})});
  EXPECT_EQ(Points(grid), (std::vector<std::pair<int, int>>{{5, 500}, {5, 50}, {0, 500}, {0, 50}, {2, 500}, {2, 50}}));
  for (const Settings& s : grid) EXPECT_EQ(s.DistancePar, 2);  // what no axis sets stays the base's
}

TEST(ExpandGrid, ARepeatedValueIsARepeatedPoint) {
  EXPECT_EQ(ExpandGrid(Settings{}, {Limits({9, 9})}).size(), 2u);
}

}  // namespace
}  // namespace vestrel
