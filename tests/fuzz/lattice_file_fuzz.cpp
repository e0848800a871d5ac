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
    // Every opinion code, so that both forms read all they can hold.
    const vestrel::LatticeGrid lattice = vestrel::ParseLattice(text, vestrel::kMostOpinions, "fuzz");
    // What was read writes back in the form of its largest code, line ends
    // and separators normalised, and reads again as the same lattice.
    const std::string written = vestrel::FormatLattice(lattice);
    if (vestrel::ParseLattice(written, vestrel::kMostOpinions, "again") != lattice) std::abort();
  } catch (const vestrel::InputError&) {
  }
  return 0;
}
