#include "batch/picture_style.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "model/input_error.h"

namespace vestrel {

void CheckMapCell(std::string_view name, int cell, int width, int height) {
  const std::int64_t longer = std::int64_t{cell} * std::max(width, height);
  if (longer <= kMostMapPixels) return;
  throw InputError(std::string(name) + ": " + std::to_string(cell) + " pixels an agent make the map of the " +
                   std::to_string(width) + " x " + std::to_string(height) + " lattice " +
                   std::to_string(std::int64_t{cell} * width) + " x " + std::to_string(std::int64_t{cell} * height) +
                   " pixels, more than " + std::to_string(kMostMapPixels) + " on a side");
}

bool WholeRunChart(std::string_view name, std::string_view value) {
  if (value == "all") return true;
  if (value == "window") return false;
  throw InputError(std::string(name) + ": '" + std::string(value) + "' is not one of window|all");
}

}  // namespace vestrel
