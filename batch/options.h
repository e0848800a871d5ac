#pragma once
// The runner's command line.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "model/settings.h"

namespace vestrel {

struct BatchOptions {
  Settings settings;  // RoundLimit holds --rounds
  int runs = 1;
  std::optional<std::uint64_t> seed;  // none: taken from the clock
  std::string initFile;               // each file empty when its flag is not given
  std::string finalFile;
  std::string summaryFile;
  std::string csvFile;
};

// Reads the command line. Returns nothing when --help or --version was asked
// for, after writing the answer to `out`; throws BatchError on bad input.
std::optional<BatchOptions> ParseOptions(int argc, const char* const* argv, std::ostream& out);

}  // namespace vestrel
