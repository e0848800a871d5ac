#include "batch/sweep.h"

namespace vestrel {

std::vector<Settings> ExpandGrid(const Settings& base, const std::vector<Axis>& axes) {
  std::vector<Settings> grid{base};
  for (const Axis& axis : axes) {
    std::vector<Settings> next;
    next.reserve(grid.size() * axis.size());
    for (const Settings& point : grid)
      for (const auto& apply : axis) {
        next.push_back(point);
        apply(next.back());
      }
    grid = std::move(next);
  }
  return grid;
}

}  // namespace vestrel
