/*
 * Converts numpy arrays, indexed [row, column] from 0, to lattices, indexed [x][y] from 1, and
 * back, so both directions swap the axes and shift by one. On the way in, dtype, dimensions and
 * size are settled before any code is looked at, and each code is checked at full width before it
 * is narrowed to an Opinion. On the way out, the largest code decides the element type.
 */
#include "python/lattice_array.h"

#include <algorithm>

#include "model/input_error.h"
#include "model/params.h"

namespace py = pybind11;

namespace vestrel {
namespace {

// Reads the codes as `Code`, wide enough for every value of the array's
// dtype, so that a code out of range is reported as it is.
template <typename Code>
LatticeGrid Read(const py::array& array, int opinionCount, const std::string& name) {
  const auto converted = py::array_t<Code, py::array::forcecast>::ensure(array);
  const auto codes = converted.template unchecked<2>();
  LatticeGrid lattice(static_cast<int>(codes.shape(1)), static_cast<int>(codes.shape(0)));
  for (py::ssize_t row = 0; row < codes.shape(0); ++row)
    for (py::ssize_t column = 0; column < codes.shape(1); ++column) {
      const Code code = codes(row, column);
      if (code < 1 || code > static_cast<Code>(opinionCount))
        throw InputError(name + "[" + std::to_string(row) + ", " + std::to_string(column) + "]: code " +
                         std::to_string(code) + " is not an opinion of the preset (1 to " +
                         std::to_string(opinionCount) + ")");
      lattice[static_cast<int>(column) + 1][static_cast<int>(row) + 1] = static_cast<Opinion>(code);
    }
  return lattice;
}

}  // namespace

LatticeGrid LatticeFromArray(const py::handle& object, int opinionCount, const std::string& name) {
  const auto array = py::array::ensure(object);
  // A failed conversion gives a null array with Python's own error cleared, so InputError is what
  // the caller sees.
  if (!array) throw InputError(name + ": not an array");
  const char kind = array.dtype().kind();
  if (kind != 'i' && kind != 'u')
    throw InputError(name + ": an array of integer opinion codes, not of " +
                     py::str(array.dtype()).cast<std::string>());
  if (array.ndim() != 2)
    throw InputError(name + ": a 2-D array of shape (height, width), not " + std::to_string(array.ndim()) + "-D");
  // An empty array may still have one huge side, say 0 by 2^40; refusing it here keeps both sides
  // within kMaxAgents for the casts to int in Read.
  if (array.size() == 0) throw InputError(name + ": the array holds no agents");
  if (array.size() > kMaxAgents) throw InputError(name + ": more than " + std::to_string(kMaxAgents) + " agents");
  // A uint64 code above 2^63 - 1 would turn negative in long long, and -1 huge in unsigned long
  // long, so each kind keeps its signedness.
  return kind == 'i' ? Read<long long>(array, opinionCount, name) : Read<unsigned long long>(array, opinionCount, name);
}

namespace {

template <typename Code>
py::array Codes(const LatticeGrid& lattice) {
  py::array_t<Code> array({lattice.Height(), lattice.Width()});
  auto cells = array.template mutable_unchecked<2>();
  for (int y = 1; y <= lattice.Height(); ++y)
    for (int x = 1; x <= lattice.Width(); ++x) cells(y - 1, x - 1) = static_cast<Code>(lattice[x][y]);
  return array;
}

}  // namespace

py::array ArrayFromLattice(const LatticeGrid& lattice) {
  Opinion largest = 0;
  for (int x = 1; x <= lattice.Width(); ++x)
    for (int y = 1; y <= lattice.Height(); ++y) largest = std::max(largest, lattice[x][y]);
  return largest <= 255 ? Codes<std::uint8_t>(lattice) : Codes<std::uint16_t>(lattice);
}

}  // namespace vestrel
