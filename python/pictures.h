#pragma once
// The window's pictures of a run as numpy RGB arrays, shape (height, width,
// 3), drawn by the code that draws the runner's --png pictures.

#include <pybind11/numpy.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/lattice.h"

namespace vestrel {

// The map of `lattice`, with squares of `cell` pixels (none: the window's
// scale). Throws InputError for a cell size --cell refuses.
pybind11::array_t<std::uint8_t> MapImage(const LatticeGrid& lattice, std::optional<int> cell);

// The chart of `populations`, shape (rounds + 1, opinions): row r the agents
// of each opinion after round r, row 0 the start; `chart` "window" for the
// window's evolution chart, "all" for the whole run's shares (--chart all).
// Throws InputError unless it is such a series of one population.
pybind11::array_t<std::uint8_t> ChartImage(const pybind11::handle& populations, std::string_view chart);

// The colour of each opinion 1..4 on the map and in the charts: uint8 of
// shape (4, 3), row k - 1 the RGB of opinion k.
pybind11::array_t<std::uint8_t> OpinionColorTable();

}  // namespace vestrel
