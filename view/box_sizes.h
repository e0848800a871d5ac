#pragma once
// The sizes of the window's map and chart boxes and the map's scale, apart
// from Qt, for code that plans pictures before any is drawn.

#include <algorithm>

namespace vestrel {

inline constexpr int MapWidth = 400;
inline constexpr int MapHeight = 400;
inline constexpr int ChartWidth = 220;
inline constexpr int ChartHeight = 350;

// The side in pixels of one agent's square on a width x height lattice.
constexpr int CellPixels(int width, int height) { return std::max(1, MapWidth / std::max(width, height)); }

}  // namespace vestrel
