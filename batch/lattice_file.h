#pragma once
// Lattice files: H lines of W digits each, for a W x H lattice; line y is
// row y (top to bottom) and character x of it is column x. A final newline
// and CRLF line ends are accepted.

#include <string>
#include <string_view>

#include "model/lattice.h"

namespace vestrel {

// Reads a lattice whose digits are opinions 1..opinionCount; its size is the
// file's: as many columns as line 1 has digits, as many rows as lines.
// `name` is the file name used in the error messages. Throws InputError
// naming the line and column of the first fault.
LatticeGrid ParseLattice(std::string_view text, int opinionCount, const std::string& name);

// Reads and parses the lattice file at `path`.
LatticeGrid ReadLatticeFile(const std::string& path, int opinionCount);

// The file text of a lattice, each line ended by '\n'.
std::string FormatLattice(const LatticeGrid& lattice);

}  // namespace vestrel
