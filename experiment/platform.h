#pragma once
// The runner's platform seam: the only calls to the operating system that the
// standard library does not offer portably. platform_posix.cpp implements it
// for Linux and other POSIX systems, platform_windows.cpp for Windows.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vestrel::platform {

// Thrown by a call blocked on a pipe or FIFO (an open, a read or a write)
// that a stop signal cut short, once CatchStopSignals is in force.
struct Interrupted {
  int signal;
};

// A file open for writing: a new one under a unique name, or one that is
// already there (a device or a FIFO, written through); or a regular file
// opened only to take its lock.
class File {
 public:
  enum class Open {
    kCreateUnique,  // `path` followed by a unique suffix, with the permissions any new file gets
    kExisting,      // `path` itself, never created nor truncated (on POSIX, appended to)
    kToLock,        // `path` itself, only to lock it: a read-only file too; never waits
  };
  // Throws std::system_error.
  File(const std::filesystem::path& path, Open how);
  // Closes the file if Close did not.
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::error_code Write(std::string_view data);
  // Puts what was written on the disk.
  std::error_code Sync();
  // Takes the file's exclusive lock without waiting, for as long as it stays
  // open here; false when another process holds it. The system drops the
  // lock of a process that dies, which tells a live owner from a dead one.
  bool TryLock();
  // Closes the file, even when that fails; with `sync`, puts the data on
  // the disk first.
  std::error_code Close(bool sync);

 private:
  std::filesystem::path path_;
  std::intptr_t handle_;  // a file descriptor or a HANDLE
  bool open_ = true;
};

// A folder held by this process alone among those that take its lock, for
// as long as the object lives: commits into one folder, and the recovery of
// those cut short, take turns. The system drops the lock of a process that
// dies. On a file system that locks no folders, it holds nothing.
class FolderLock {
 public:
  // Waits for the lock; throws std::system_error when the folder cannot be
  // locked, and Interrupted when a stop signal comes while it waits.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  std::intptr_t handle_;  // a file descriptor or a HANDLE
};

// Puts the folder's entries (names made, renamed or removed) on the disk.
std::error_code SyncFolder(const std::filesystem::path& folder);

// Why `target`, an existing file, cannot be replaced by renaming another file
// over it although it may be writable (a sticky folder and another owner);
// empty when nothing stands in the way that can be seen beforehand.
std::string ReplaceRefused(const std::filesystem::path& target);

// Whether this process may write to the existing file at `path`.
bool MayWrite(const std::filesystem::path& path);

// Makes sure descriptors 0, 1 and 2 are open (on /dev/null when they were
// not), so that no file the program opens takes the place of a standard
// stream. Returns false when standard output was closed: what is written
// there is lost.
bool OpenStandardStreams();

// From now on SIGINT, SIGTERM and SIGHUP (where the system has them) only
// note the signal for CaughtStopSignal, and a closed pipe or a file past its
// size limit make writes fail instead of ending the program.
void CatchStopSignals();
// Writes `data` to standard output as it is, unbuffered.
std::error_code WriteStandardOutput(std::string_view data);

// The stop signal caught since CatchStopSignals, or 0.
int CaughtStopSignal();

// For a host that leaves the stop signals to someone else (the Python
// module, whose interpreter takes SIGINT): once `*stop` is set, the calling
// thread's calls blocked on a pipe or FIFO that a signal cuts short throw
// Interrupted{SIGINT} instead of trying again; nullptr for none. The host
// sends that thread the signal.
void StopCallsWhen(const std::atomic<bool>* stop);
// "SIGINT" for SIGINT, and so on.
std::string SignalName(int signal);

// The first `limit` bytes of a file, or all of it when shorter; reading one
// byte more than a caller accepts lets it reject an endless input. Exactly the
// bytes on disk: CRLF stays CRLF.
std::error_code ReadPrefix(const std::filesystem::path& path, std::size_t limit, std::string& text);

// Makes standard output and error write '\n' as it is, so that what the
// runner prints is byte-identical on every system.
void UseBinaryStandardStreams();

// Asks the system to back the `bytes` from `start` with huge pages, where it
// offers them: the hint SetLargeTableAdvice takes. On a large lattice a
// random visit would otherwise miss the processor's page tables too. Changes
// nothing but the speed.
void AdviseHugePages(void* start, std::size_t bytes);

// The cores this process may use, at least 1: those of its processor
// affinity mask, and no more than its control group's processor quota
// allows (Linux), where they are set; else the processor's hardware
// threads. What a default --jobs and a round's default threads share out.
int UsableCores();

// The system's own temporary folder, whatever the environment says: /tmp,
// or Windows' Temp folder.
std::filesystem::path SystemTemporaryFolder();

// Whether standard error is a terminal, where a progress line can be redrawn.
bool StandardErrorIsTerminal();

// The folder of the running program's executable file, links followed: where
// the program's own parts lie, whatever the current folder or the
// environment say. Throws std::system_error.
std::filesystem::path ExecutableFolder();

// A function of a module (a shared library) loaded for the rest of the
// process. `file` is an absolute path; the module's symbols are bound as it
// loads, so that one missing fails here rather than in the middle of a run.
using ModuleFunction = void (*)();
// The function `name` exported by the module `file`, or nullptr with `why`
// saying why not (the module cannot be loaded, or lacks the function).
ModuleFunction LoadModuleFunction(const std::filesystem::path& file, const char* name, std::string& why);

}  // namespace vestrel::platform
