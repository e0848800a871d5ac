// Any arguments, separated by NUL bytes, as a command line: parsed options or
// an InputError; never a crash, a hang or undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "batch/options.h"
#include "model/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"vestrel-batch"};
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  args.push_back(arg);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out;
  try {
    const auto options = vestrel::ParseOptions(static_cast<int>(argv.size()), argv.data(), out);
    if (options && options->plan.grid.Size() > 0) {
      // The first and last points of the grid can be made.
      (void)options->plan.grid.At(0);
      (void)options->plan.grid.At(options->plan.grid.Size() - 1);
    }
  } catch (const vestrel::InputError&) {
  }
  return 0;
}
