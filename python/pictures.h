#pragma once
// The window's pictures of a run as numpy RGB arrays, shape (height, width,
// 3), drawn by the code that draws the runner's --png pictures.

#include <pybind11/numpy.h>

#include <cstdint>

#include "model/lattice.h"

namespace vestrel {

// The map of `lattice`.
pybind11::array_t<std::uint8_t> MapImage(const LatticeGrid& lattice);

// The evolution chart of `populations`, shape (rounds + 1, opinions): row r
// the agents of each opinion after round r, row 0 the start. Throws
// InputError unless it is such a series of one population.
pybind11::array_t<std::uint8_t> ChartImage(const pybind11::handle& populations);

}  // namespace vestrel
