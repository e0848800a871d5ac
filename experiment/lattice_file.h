#pragma once
// Lattice files: H lines of W digits each, for a W x H lattice; line y is
// row y (top to bottom) and character x of it is column x. A final newline
// and CRLF line ends are accepted. Lattices of more than nine opinions take
// the number form: a first line "numbers", then a line a row, each of W
// whole numbers apart by blanks or by commas.

#include <optional>
#include <string>
#include <string_view>

#include "model/lattice.h"

namespace vestrel {

// The first line of a file in the number form.
inline constexpr std::string_view kNumberFormLine = "numbers";

// The columns and rows of the lattice that --size asks for.
struct LatticeShape {
  int width = 0;
  int height = 0;
};

// Reads a lattice whose digits (or numbers) are opinions 1..opinionCount;
// its size is the file's: as many columns as row 1 has cells, as many rows as lines, at
// most kMaxAgents agents, and no more columns or rows than `sized` when
// given. `name` is the file name used in the error messages. Throws
// InputError naming the line and column of the first fault.
LatticeGrid ParseLattice(std::string_view text, int opinionCount, const std::string& name,
                         std::optional<LatticeShape> sized = std::nullopt);

// Reads and parses the lattice file at `path`.
LatticeGrid ReadLatticeFile(const std::string& path, int opinionCount,
                            std::optional<LatticeShape> sized = std::nullopt);

// The file text of a lattice of opinions 1..opinionCount, each line ended by
// '\n': digits for at most nine opinions, else the number form, single
// blanks apart.
std::string FormatLattice(const LatticeGrid& lattice, int opinionCount);
// The same in the form of the largest opinion the lattice holds.
std::string FormatLattice(const LatticeGrid& lattice);

}  // namespace vestrel
