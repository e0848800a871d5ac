#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "batch/platform.h"

namespace vestrel::platform {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// mkstemp creates files only the owner can read; the output should get the
// mode any newly created file gets.
mode_t CreationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

UniqueFile::UniqueFile(const std::filesystem::path& stem) {
  std::string name = stem.string() + "XXXXXX";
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

UniqueFile::~UniqueFile() {
  if (open_) ::close(static_cast<int>(handle_));
}

std::error_code UniqueFile::Write(std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(static_cast<int>(handle_), data.data(), data.size());
    if (n >= 0)
      data.remove_prefix(static_cast<std::size_t>(n));
    else if (errno != EINTR)
      return LastError();
  }
  return {};
}

std::error_code UniqueFile::SyncAndClose() {
  std::error_code error;
  if (::fsync(static_cast<int>(handle_)) != 0) error = LastError();
  if (::close(static_cast<int>(handle_)) != 0 && !error) error = LastError();
  open_ = false;
  return error;
}

std::error_code ReadPrefix(const std::filesystem::path& path, std::size_t limit, std::string& text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
  }
  ::close(fd);
  text.resize(got);
  return error;
}

void UseBinaryStandardStreams() {}  // POSIX streams never translate line ends

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

}  // namespace vestrel::platform
