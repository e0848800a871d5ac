/*
 * Grows the grid one axis at a time: axes of 2 and 3 values take it from 1 point to 2, then 6.
 */
#include "batch/sweep.h"

namespace vestrel {

std::vector<ModelParams> ExpandGrid(const ModelParams& base, const std::vector<Axis>& axes) {
  std::vector<ModelParams> grid{base};
  for (const Axis& axis : axes) {
    std::vector<ModelParams> next;
    // An axis without values leaves the grid empty.
    next.reserve(grid.size() * axis.size());
    for (const ModelParams& point : grid)
      for (const auto& apply : axis) {
        next.push_back(point);
        apply(next.back());
      }
    grid = std::move(next);
  }
  return grid;
}

}  // namespace vestrel
