#pragma once
// Lattices as numpy arrays of opinion codes, shape (height, width): array
// row y is line y + 1 of a lattice file, array column x its character x + 1.

#include <pybind11/numpy.h>

#include <cstdint>
#include <string>

#include "model/lattice.h"

namespace vestrel {

// Reads `array` (anything numpy.asarray takes, of an integer dtype) whose
// codes are opinions 1..opinionCount, by the rules of lattice files. Throws
// InputError naming `name` and the index of the first fault.
LatticeGrid LatticeFromArray(const pybind11::handle& array, int opinionCount, const std::string& name);

// A new array of `lattice`: uint8 while every code fits, else uint16.
pybind11::array ArrayFromLattice(const LatticeGrid& lattice);

}  // namespace vestrel
