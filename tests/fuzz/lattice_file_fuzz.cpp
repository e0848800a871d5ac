// Any bytes as a lattice file: either a lattice that holds exactly what the
// bytes say, or an InputError; never a crash, a hang or undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "experiment/lattice_file.h"
#include "model/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const vestrel::LatticeGrid lattice = vestrel::ParseLattice(text, 4, "fuzz");
    // What was read writes back as the same digits, line ends normalised.
    const std::string written = vestrel::FormatLattice(lattice);
    if (vestrel::ParseLattice(written, 4, "again") != lattice) std::abort();
  } catch (const vestrel::InputError&) {
  }
  return 0;
}
