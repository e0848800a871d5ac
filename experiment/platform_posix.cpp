#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "experiment/cpu_quota.h"
#include "experiment/platform.h"

namespace vestrel::platform {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void NoteSignal(int signal) { caughtSignal = signal; }

thread_local const std::atomic<bool>* stopThisThread = nullptr;

// The signal that stops a call cut short by one, or 0.
int StopSignal() {
  if (const int signal = caughtSignal) return signal;
  return stopThisThread && *stopThisThread ? SIGINT : 0;
}

// After a call failed with EINTR: a stop signal ends the blocked call, any
// other signal lets it try again.
void StopIfSignalled() {
  if (const int signal = StopSignal()) throw Interrupted{signal};
}

std::error_code WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n >= 0)
      data.remove_prefix(static_cast<std::size_t>(n));
    else if (errno == EINTR)
      StopIfSignalled();
    else
      return LastError();
  }
  return {};
}

// mkstemp creates files only the owner can read; the output should get the
// mode any newly created file gets.
mode_t CreationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

File::File(const std::filesystem::path& path, Open how) {
  if (how == Open::kToLock) {
    // Neither a link followed nor a FIFO waited for: only the file itself.
    // Opened for writing where it may be, as NFS locks only such files.
    constexpr int kOnly = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.c_str(), O_RDWR | kOnly);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | kOnly);
    if (fd < 0) throw std::system_error(LastError());
    path_ = path;
    handle_ = fd;
    return;
  }
  if (how == Open::kExisting) {
    // Appending: a descriptor path can lead to a regular file, which is written after what it holds.
    int fd;
    // Opening a FIFO waits for its reader.
    while ((fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY)) < 0 && errno == EINTR)
      StopIfSignalled();
    if (fd < 0) throw std::system_error(LastError());
    path_ = path;
    handle_ = fd;
    return;
  }
  std::string name = path.string() + "XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) throw std::system_error(LastError());
  path_ = name;
  handle_ = fd;
  if (::fchmod(fd, CreationMode()) != 0) {
    const std::error_code error = LastError();
    ::close(fd);  // the destructor does not run when the constructor throws
    ::unlink(name.c_str());
    throw std::system_error(error);
  }
}

File::~File() {
  if (open_) ::close(static_cast<int>(handle_));
}

std::error_code File::Write(std::string_view data) { return WriteAll(static_cast<int>(handle_), data); }

std::error_code File::Sync() { return ::fsync(static_cast<int>(handle_)) == 0 ? std::error_code() : LastError(); }

bool File::TryLock() { return ::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) == 0; }

std::error_code File::Close(bool sync) {
  std::error_code error = sync ? Sync() : std::error_code();
  if (::close(static_cast<int>(handle_)) != 0 && !error) error = LastError();
  open_ = false;
  return error;
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw std::system_error(LastError());
  while (::flock(fd, LOCK_EX) != 0) {
    const std::error_code error = LastError();
    const int signal = caughtSignal;
    if (errno == EINTR && !signal) continue;
    // A file system that locks no folders (NFS) leaves the commits to run as they did before there were locks.
    if (errno == EBADF || errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) break;
    ::close(fd);  // the destructor does not run when the constructor throws
    if (error.value() == EINTR) throw Interrupted{signal};
    throw std::system_error(error);
  }
  handle_ = fd;
}

FolderLock::~FolderLock() { ::close(static_cast<int>(handle_)); }

std::error_code SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  const std::error_code error = ::fsync(fd) == 0 ? std::error_code() : LastError();
  ::close(fd);
  return error;
}

std::string ReplaceRefused(const std::filesystem::path& target) {
  struct stat file {
  }, folder{};
  const std::filesystem::path parent = target.parent_path().empty() ? "." : target.parent_path();
  if (::stat(target.c_str(), &file) != 0 || ::stat(parent.c_str(), &folder) != 0) return "";
  const uid_t me = ::geteuid();
  if ((folder.st_mode & S_ISVTX) != 0 && me != 0 && file.st_uid != me && folder.st_uid != me)
    return "it belongs to another user in a folder with the sticky bit, which lets no one else replace it";
  return "";
}

bool MayWrite(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

bool OpenStandardStreams() {
  bool outputOpen = true;
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      if (fd == 1) outputOpen = false;
      // open() takes the lowest free descriptor: this one.
      const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (opened >= 0 && opened != fd) ::close(opened);
    }
  return outputOpen;
}

void CatchStopSignals() {
  struct sigaction note {};
  note.sa_handler = NoteSignal;
  sigemptyset(&note.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &note, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal : {SIGPIPE, SIGXFSZ}) ::sigaction(signal, &ignore, nullptr);
}

int CaughtStopSignal() { return caughtSignal; }

void StopCallsWhen(const std::atomic<bool>* stop) { stopThisThread = stop; }

std::error_code WriteStandardOutput(std::string_view data) { return WriteAll(STDOUT_FILENO, data); }

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal " + std::to_string(signal);
  }
}

std::error_code ReadPrefix(const std::filesystem::path& path, std::size_t limit, std::string& text) {
  int fd;
  // Opening a FIFO waits for its writer.
  while ((fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) StopIfSignalled();
  if (fd < 0) return LastError();
  std::size_t got = 0;
  std::error_code error;
  while (got < limit && !error) {
    // The buffer grows with what arrives, not to the limit at once.
    if (got == text.size()) text.resize(std::min(limit, std::max<std::size_t>(65536, 2 * got)));
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n == 0) break;
    if (n > 0)
      got += static_cast<std::size_t>(n);
    else if (errno != EINTR)
      error = LastError();
    else if (const int signal = StopSignal()) {
      ::close(fd);
      throw Interrupted{signal};
    }
  }
  ::close(fd);
  text.resize(got);
  return error;
}

void UseBinaryStandardStreams() {}  // POSIX streams never translate line ends

void AdviseHugePages(void* start, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  // Linux backs advised memory with huge pages where they are set to
  // "madvise", as on most distributions; a refusal leaves the small ones.
  madvise(start, bytes, MADV_HUGEPAGE);
#else
  (void)start, (void)bytes;
#endif
}

#if defined(__linux__)
namespace {

// The whole of a small file (a cgroup's or /proc's), or "" when it cannot be read.
std::string SmallFileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fewest cores a quota allows along `path` and its ancestors under
// `root`: a limit set on any of them holds for the process.
template <typename QuotaIn>
std::optional<int> FewestCoresUpFrom(const std::filesystem::path& root, std::string path, QuotaIn quotaIn) {
  std::optional<int> fewest;
  for (;;) {
    if (const std::optional<int> cores = quotaIn(root / std::filesystem::path(path).relative_path()))
      fewest = fewest ? std::min(*fewest, *cores) : *cores;
    const std::size_t slash = path.find_last_of('/');
    if (path.empty() || slash == std::string::npos) return fewest;
    path.erase(slash == 0 ? 0 : slash);
  }
}

std::optional<int> CgroupCores() {
  const std::string cgroups = SmallFileText("/proc/self/cgroup");
  std::optional<int> v2 = FewestCoresUpFrom(
      "/sys/fs/cgroup", CgroupPathOf(cgroups, ""),
      [](const std::filesystem::path& folder) { return CoresOfCpuMax(SmallFileText(folder / "cpu.max")); });
  if (v2) return v2;
  const std::string v1 = CgroupPathOf(cgroups, "cpu");
  if (v1.empty()) return std::nullopt;
  for (const char* mount : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"})
    if (std::optional<int> cores = FewestCoresUpFrom(mount, v1, [](const std::filesystem::path& folder) {
          return CoresOfCfsQuota(SmallFileText(folder / "cpu.cfs_quota_us"),
                                 SmallFileText(folder / "cpu.cfs_period_us"));
        }))
      return cores;
  return std::nullopt;
}

}  // namespace
#endif

int UsableCores() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
  if (cpu_set_t mask; sched_getaffinity(0, sizeof mask, &mask) == 0) cores = CPU_COUNT(&mask);
  if (const std::optional<int> quota = CgroupCores()) cores = std::min(cores, *quota);
#endif
  return std::max(cores, 1);
}

std::filesystem::path SystemTemporaryFolder() { return "/tmp"; }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

// Linux names the running executable here; other POSIX systems have calls of their own.
std::filesystem::path ExecutableFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

ModuleFunction LoadModuleFunction(const std::filesystem::path& file, const char* name, std::string& why) {
  // Never closed: its code may run until the process ends. (glibc has dlopen
  // in libc itself, so the program needs no libdl.)
  void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* function = module ? ::dlsym(module, name) : nullptr;
  if (const char* error = function ? nullptr : ::dlerror()) why = error;
  return reinterpret_cast<ModuleFunction>(function);
}

}  // namespace vestrel::platform
