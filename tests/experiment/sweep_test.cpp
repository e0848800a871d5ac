/*
 * Checks that a grid point is the base settings with one entry of each axis applied, the last axis
 * running fastest. Opinions and Limits build axes of setters for one field, and Points reads a
 * small grid back in index order for comparison. The huge grid is probed at single indices
 * instead.
 */
#include "experiment/sweep.h"

#include <gtest/gtest.h>

namespace vestrel {
namespace {

Axis Opinions(std::initializer_list<int> values) {
  Axis axis;
  // Captured by value, since the setter runs after the loop variable is gone.
  for (const int v : values) axis.push_back([v](ModelParams& s) { s.opinionCount = v; });
  return axis;
}

Axis Limits(std::initializer_list<int> values) {
  Axis axis;
  for (const int v : values) axis.push_back([v](ModelParams& s) { s.roundLimit = v; });
  return axis;
}

std::vector<std::pair<int, int>> Points(const Grid& grid) {
  std::vector<std::pair<int, int>> points;
  for (std::int64_t i = 0; i < grid.Size(); ++i) points.emplace_back(grid.At(i).opinionCount, grid.At(i).roundLimit);
  return points;
}

TEST(Grid, NoAxesGiveTheBaseAlone) {
  ModelParams base;
  base.roundLimit = 77;
  EXPECT_EQ(Points(Grid(base, {})), (std::vector<std::pair<int, int>>{{2, 77}}));
}

TEST(Grid, TheFirstAxisChangesSlowestAndEachKeepsItsOrder) {
  ModelParams base;
  base.distance = DistanceLaw::Power(2);
  const Grid grid(base, {Opinions({5, 4, 2}), Limits({500, 50})});
  EXPECT_EQ(Points(grid), (std::vector<std::pair<int, int>>{{5, 500}, {5, 50}, {4, 500}, {4, 50}, {2, 500}, {2, 50}}));
  for (std::int64_t i = 0; i < grid.Size(); ++i)
    EXPECT_EQ(grid.At(i).distance, DistanceLaw::Power(2));  // the base's, where no axis sets it
}

// Points are made when asked for: a grid of 10^10 points costs nothing.
TEST(Grid, HugeGridsAreEnumeratedOnDemand) {
  Axis limits;
  for (int v = 1; v <= 100000; ++v) limits.push_back([v](ModelParams& s) { s.roundLimit = v; });
  const Grid grid(ModelParams{}, {limits, limits});
  EXPECT_EQ(grid.Size(), 10000000000);
  EXPECT_EQ(grid.At(0).roundLimit, 1);
  EXPECT_EQ(grid.At(grid.Size() - 1).roundLimit, 100000);
  // Both axes set the same field and the later one wins: 123456 = 1 * 100000 + 23456, and entry
  // 23456, counted from zero, sets 23457.
  EXPECT_EQ(grid.At(123456).roundLimit, 23457);
}

}  // namespace
}  // namespace vestrel
