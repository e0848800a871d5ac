/*
 * Starts the program with posix_spawn, its output and error sent to files, waits for it to exit
 * and reads the files back. With files, the child cannot block on a full pipe that nobody is
 * reading.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "run_program.h"
#include "scratch_dir.h"

namespace vestrel {

Outcome RunProgram(const std::vector<std::string>& args, const std::string& stdoutPath) {
  ScratchDir streams;
  const std::string outPath = stdoutPath.empty() ? streams.Path("out") : stdoutPath;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, streams.Path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  // These pointers borrow from args, which outlives the call; the list must end in a null pointer.
  std::vector<char*> argv{const_cast<char*>(VESTREL_BATCH_PROGRAM)};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  Outcome outcome;
  pid_t pid = 0;
  if (posix_spawn(&pid, VESTREL_BATCH_PROGRAM, &actions, nullptr, argv.data(), environ) == 0) {
    int wait = 0;
    // A child killed by a signal fails WIFEXITED, so the status stays -1.
    if (waitpid(pid, &wait, 0) == pid && WIFEXITED(wait)) outcome.status = WEXITSTATUS(wait);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (stdoutPath.empty()) outcome.out = streams.Read("out");
  outcome.err = streams.Read("err");
  return outcome;
}

}  // namespace vestrel
