/*
 * Works out how many pixels a lattice's map or movie frame takes and rejects sizes over a limit.
 * MapPixels sizes the map, FramePixels adds the chart, and CheckPictureSize compares the result
 * with what GIF or PNG holds. CheckMapCell applies its own, lower limit to the map alone. No state
 * is kept between calls.
 */
#include "batch/picture_style.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "model/input_error.h"
#include "view/box_sizes.h"

namespace vestrel {

void CheckMapCell(std::string_view name, int cell, int width, int height) {
  // Widened before multiplying, so a huge cell cannot overflow int. For 1000 x 500 agents, 4
  // pixels give 4000 and pass, 5 give 5000 and throw; 0 passes.
  const std::int64_t longer = std::int64_t{cell} * std::max(width, height);
  if (longer <= kMostMapPixels) return;
  throw InputError(std::string(name) + ": " + std::to_string(cell) + " pixels an agent make the map of the " +
                   std::to_string(width) + " x " + std::to_string(height) + " lattice " +
                   std::to_string(std::int64_t{cell} * width) + " x " + std::to_string(std::int64_t{cell} * height) +
                   " pixels, more than " + std::to_string(kMostMapPixels) + " on a side");
}

PixelSize MapPixels(int width, int height, PictureStyle style) {
  const std::int64_t cell = style.cell > 0 ? style.cell : CellPixels(width, height);
  return {cell * width, cell * height};
}

PixelSize FramePixels(int width, int height, PictureStyle style) {
  const PixelSize map = MapPixels(width, height, style);
  const int chartWidth = style.wholeRunChart ? kWholeRunChartWidth : ChartWidth;
  const int chartHeight = style.wholeRunChart ? kWholeRunChartHeight : ChartHeight;
  // A 100 x 50 lattice with 4-pixel squares has a 400 x 200 map; with the 640 x 400 chart the
  // frame is 1040 x 400.
  return {map.width + chartWidth, std::max<std::int64_t>(map.height, chartHeight)};
}

void CheckPictureSize(std::string_view flag, PictureStyle style, int width, int height) {
  // Any other flag is measured as a PNG map.
  const bool movie = flag == "--movie";
  const PixelSize size = movie ? FramePixels(width, height, style) : MapPixels(width, height, style);
  const std::int64_t most = movie ? kMostGifPixels : kMostPngPixels;
  if (size.width <= most && size.height <= most) return;
  // The largest lattice whose squares keep this size: what the chart leaves of the width, and the height.
  const std::int64_t cell = style.cell > 0 ? style.cell : CellPixels(width, height);
  // Zero for a map alone. For a movie with 4-pixel squares and the 640-pixel chart, (65535 - 640)
  // / 4 allows 16223 agents across and 65535 / 4 allows 16383 down.
  const std::int64_t chartWidth = size.width - MapPixels(width, height, style).width;
  throw InputError(std::string(flag) + ": " + (movie ? "a frame" : "the map") + " of the " + std::to_string(width) +
                   " x " + std::to_string(height) + " lattice would be " + std::to_string(size.width) + " x " +
                   std::to_string(size.height) + " pixels, more than " + (movie ? "a GIF" : "a PNG") +
                   " holds on a side (" + std::to_string(most) + "); lattices at most " +
                   std::to_string((most - chartWidth) / cell) + " agents wide and " + std::to_string(most / cell) +
                   " tall fit");
}

bool WholeRunChart(std::string_view name, std::string_view value) {
  if (value == "all") return true;
  if (value == "window") return false;
  throw InputError(std::string(name) + ": '" + std::string(value) + "' is not one of window|all");
}

}  // namespace vestrel
