#pragma once
// Runs the built vestrel-batch with arguments (no shell involved) and
// collects its exit status and what it wrote. run_program_posix.cpp and
// run_program_windows.cpp start the process on each system.

#include <string>
#include <vector>

namespace vestrel {

struct Outcome {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// `stdoutPath`, when given, receives standard output instead of `out`.
Outcome RunProgram(const std::vector<std::string>& args, const std::string& stdoutPath = "");

}  // namespace vestrel
