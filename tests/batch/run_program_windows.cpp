/*
 * Starts the program with CreateProcessW, its output and error sent to inheritable files, waits
 * for it to exit and reads the files back. Windows passes one command line rather than a list, so
 * each argument is quoted before they are joined.
 */
#include <windows.h>

#include <filesystem>

#include "run_program.h"
#include "scratch_dir.h"

namespace vestrel {
namespace {

// One argument quoted so that the C runtime splits the command line back
// into exactly this argument: backslashes double only before a quote.
std::wstring Quoted(const std::string& arg) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : std::filesystem::path(arg).wstring()) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // One backslash before a quote becomes three: two stand for the backslash and the third
    // escapes the quote. Backslashes before other characters are copied unchanged.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    quoted += c;
    backslashes = 0;
  }
  // Doubling the trailing backslashes keeps them from escaping the closing quote.
  quoted.append(2 * backslashes, L'\\');
  return quoted + L'"';
}

// A file the child process can inherit as a standard stream.
HANDLE InheritableFile(const std::string& path) {
  // TRUE makes the handle inheritable, which the child needs in order to use it.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(std::filesystem::path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

Outcome RunProgram(const std::vector<std::string>& args, const std::string& stdoutPath) {
  ScratchDir streams;
  const HANDLE out = InheritableFile(stdoutPath.empty() ? streams.Path("out") : stdoutPath);
  const HANDLE err = InheritableFile(streams.Path("err"));

  // No application name is passed below, so the system takes the program from this first quoted
  // word.
  std::wstring commandLine = Quoted(VESTREL_BATCH_PROGRAM);
  for (const auto& arg : args) commandLine += L' ' + Quoted(arg);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};

  Outcome outcome;
  // If a file or the process cannot be opened, the status stays -1.
  if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
      ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    DWORD code = 0;
    if (::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
        ::GetExitCodeProcess(process.hProcess, &code))
      outcome.status = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  ::CloseHandle(out);
  ::CloseHandle(err);
  if (stdoutPath.empty()) outcome.out = streams.Read("out");
  outcome.err = streams.Read("err");
  return outcome;
}

}  // namespace vestrel
