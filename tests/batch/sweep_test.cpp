/*
 * Checks which points ExpandGrid builds from a base and a list of axes, and in what order. An axis
 * here is a list of setters, one per value, and the tests read the grid back as pairs of
 * opinionCount and roundLimit to compare with pairs written out by hand.
 */
#include "batch/sweep.h"

#include <gtest/gtest.h>

namespace vestrel {
namespace {

Axis Opinions(std::initializer_list<int> values) {
  Axis axis;
  for (const int v : values) axis.push_back([v](ModelParams& s) { s.opinionCount = v; });
  return axis;
}

Axis Limits(std::initializer_list<int> values) {
  Axis axis;
  for (const int v : values) axis.push_back([v](ModelParams& s) { s.roundLimit = v; });
  return axis;
}

std::vector<std::pair<int, int>> Points(const std::vector<ModelParams>& grid) {
  std::vector<std::pair<int, int>> points;
  for (const ModelParams& s : grid) points.emplace_back(s.opinionCount, s.roundLimit);
  return points;
}

TEST(ExpandGrid, NoAxesGiveTheBaseAlone) {
  ModelParams base;
  base.roundLimit = 77;
  // The 77 shows that the base was carried over; the 2 is the opinionCount a default ModelParams
  // starts with.
  EXPECT_EQ(Points(ExpandGrid(base, {})), (std::vector<std::pair<int, int>>{{2, 77}}));
}

TEST(ExpandGrid, TheFirstAxisChangesSlowestAndEachKeepsItsOrder) {
  ModelParams base;
  base.exponent = 2;
  const auto grid = ExpandGrid(base, {Opinions({5, 4, 2}), Limits({500, 50})});
  EXPECT_EQ(Points(grid), (std::vector<std::pair<int, int>>{{5, 500}, {5, 50}, {4, 500}, {4, 50}, {2, 500}, {2, 50}}));
  for (const ModelParams& s : grid) EXPECT_EQ(s.exponent, 2);  // what no axis sets stays the base's
}

TEST(ExpandGrid, ARepeatedValueIsARepeatedPoint) {
  EXPECT_EQ(ExpandGrid(ModelParams{}, {Limits({9, 9})}).size(), 2u);
}

}  // namespace
}  // namespace vestrel
