#pragma once
// How --png and --movie draw a run, beyond the window's own look: squares
// of a chosen size on the map (--cell) and the whole run's chart (--chart
// all). The module's pictures take the same choices.

#include <cstdint>
#include <string_view>

namespace vestrel {

// The most pixels a map may have on a side: what the window's scale gives
// the largest lattice, 4096 x 4096 agents.
inline constexpr int kMostMapPixels = 4096;
// The whole run's chart (--chart all).
inline constexpr int kWholeRunChartWidth = 640, kWholeRunChartHeight = 400;
// The most pixels on a side that the files hold: GIF's 16-bit sizes, and
// the PNG writer's limit.
inline constexpr int kMostGifPixels = 65535, kMostPngPixels = 1000000;

struct PictureStyle {
  int cell = 0;                // pixels of an agent's square; 0 for the window's scale
  bool wholeRunChart = false;  // the whole run's shares with axes and a legend, not the window's chart
};

// Throws InputError naming `name` when squares of `cell` pixels (0: the
// window's scale, always fine) make the map of a `width` x `height` lattice
// wider or taller than kMostMapPixels.
void CheckMapCell(std::string_view name, int cell, int width, int height);

struct PixelSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};
// The map of a `width` x `height` lattice drawn in `style`.
PixelSize MapPixels(int width, int height, PictureStyle style);
// A movie frame: that map with the chart of `style` to its right, top edges aligned.
PixelSize FramePixels(int width, int height, PictureStyle style);

// Throws InputError naming `flag` ("--png" or "--movie") when its files
// could not hold the map or movie frame of a `width` x `height` lattice.
void CheckPictureSize(std::string_view flag, PictureStyle style, int width, int height);

// Whether `value` asks for the whole run's chart ("all") or the window's
// ("window"); throws InputError naming `name` otherwise.
bool WholeRunChart(std::string_view name, std::string_view value);

}  // namespace vestrel
