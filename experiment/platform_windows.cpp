#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "experiment/platform.h"

namespace vestrel::platform {
namespace {

std::error_code LastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::error_code WriteAll(HANDLE file, std::string_view data) {
  while (!data.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
    if (!::WriteFile(file, data.data(), size, &written, nullptr)) return LastError();
    data.remove_prefix(written);
  }
  return {};
}

// Enough tries that only a failure other than a taken name ends the loop.
constexpr int kNameTries = 100;

}  // namespace

File::File(const std::filesystem::path& path, Open how) {
  if (how == Open::kToLock) {
    // A link's own file, not its target's.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    path_ = path;
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION) {
      open_ = false;  // a live process holds it open alone: its lock, as TryLock says
      return;
    }
    if (file == INVALID_HANDLE_VALUE) throw std::system_error(LastError());
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return;
  }
  if (how == Open::kExisting) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::system_error(LastError());
    path_ = path;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return;
  }
  std::random_device random;
  for (int i = 0; i < kNameTries; ++i) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    path_ = path;
    path_ += suffix;
    // CREATE_NEW fails instead of opening a file that is already there.
    // Others may read it (a runner reads a live sweep's note) and open it
    // to try its lock, which its owner holds.
    const HANDLE file = ::CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<std::intptr_t>(file);
      return;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  throw std::system_error(LastError());
}

File::~File() {
  if (open_) ::CloseHandle(Handle(handle_));
}

std::error_code File::Write(std::string_view data) { return WriteAll(Handle(handle_), data); }

std::error_code File::Sync() { return ::FlushFileBuffers(Handle(handle_)) ? std::error_code() : LastError(); }

bool File::TryLock() {
  if (!open_) return false;
  OVERLAPPED start{};
  return ::LockFileEx(Handle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                      &start) != 0;
}

std::error_code File::Close(bool sync) {
  std::error_code error = sync ? Sync() : std::error_code();
  if (!::CloseHandle(Handle(handle_)) && !error) error = LastError();
  open_ = false;
  return error;
}

// NTFS journals its folders' entries itself.
std::error_code SyncFolder(const std::filesystem::path&) { return {}; }

std::string ReplaceRefused(const std::filesystem::path&) { return ""; }

bool MayWrite(const std::filesystem::path& path) { return _waccess(path.c_str(), 2) == 0; }

// A Windows process's standard handles are never reused by files; a closed
// standard output has no handle.
bool OpenStandardStreams() {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  return output != nullptr && output != INVALID_HANDLE_VALUE;
}

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void NoteSignal(int signal) {
  caughtSignal = signal;
  std::signal(signal, NoteSignal);  // the C runtime resets the handler before calling it
}

}  // namespace

void CatchStopSignals() {
  for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, NoteSignal);
}

int CaughtStopSignal() { return caughtSignal; }

// No call here is cut short by a signal, and the Python module is built for Linux only.
void StopCallsWhen(const std::atomic<bool>*) {}

// A folder cannot be locked itself: a lock file in it, opened by one
// process at a time and gone when the last handle closes, even on a crash.
FolderLock::FolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path lock = folder / ".vestrel-lock";
  int deniedTries = 0;
  for (;;) {
    const HANDLE file = ::CreateFileW(lock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<std::intptr_t>(file);
      return;
    }
    // Held open by another process, or being deleted as it closes (which
    // passes, unlike a folder that refuses the file).
    const DWORD error = ::GetLastError();
    if (error != ERROR_SHARING_VIOLATION && (error != ERROR_ACCESS_DENIED || ++deniedTries > kNameTries))
      throw std::system_error(static_cast<int>(error), std::system_category());
    if (const int signal = caughtSignal) throw Interrupted{signal};
    ::Sleep(50);
  }
}

FolderLock::~FolderLock() { ::CloseHandle(Handle(handle_)); }

std::error_code WriteStandardOutput(std::string_view data) { return WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), data); }

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "signal " + std::to_string(signal);
  }
}

std::error_code ReadPrefix(const std::filesystem::path& path, std::size_t limit, std::string& text) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  std::size_t got = 0;
  std::error_code error;
  while (got < limit) {
    // The buffer grows with what arrives, not to the limit at once.
    if (got == text.size()) text.resize(std::min(limit, std::max<std::size_t>(65536, 2 * got)));
    DWORD n = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size() - got, 1u << 30));
    if (!::ReadFile(file, text.data() + got, size, &n, nullptr)) {
      error = LastError();
      break;
    }
    if (n == 0) break;
    got += n;
  }
  ::CloseHandle(file);
  text.resize(got);
  return error;
}

// Large pages on Windows need a privilege that users seldom hold.
void AdviseHugePages(void*, std::size_t) {}

void UseBinaryStandardStreams() {
  // The C runtime would otherwise write every '\n' as CRLF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

int UsableCores() {
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0 || process == 0)
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
  int cores = 0;
  for (; process != 0; process &= process - 1) ++cores;
  return cores;
}

std::filesystem::path SystemTemporaryFolder() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  return std::filesystem::path(std::wstring(folder, length > 0 && length < MAX_PATH ? length : 0)) / "Temp";
}

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

std::filesystem::path ExecutableFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) throw std::system_error(LastError());
    if (length < name.size()) return std::filesystem::path(name.substr(0, length)).parent_path();
    name.resize(2 * name.size());  // cut short: a longer path
  }
}

ModuleFunction LoadModuleFunction(const std::filesystem::path& file, const char* name, std::string& why) {
  // The libraries the module needs come from its own folder and the
  // system's, never from the current folder or PATH. Never freed: its code
  // may run until the process ends.
  const HMODULE module =
      ::LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  const FARPROC function = module ? ::GetProcAddress(module, name) : nullptr;
  if (!function) why = LastError().message();
  return reinterpret_cast<ModuleFunction>(function);
}

}  // namespace vestrel::platform
