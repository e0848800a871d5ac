#include "batch/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "batch/batch_error.h"

namespace vestrel {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// mkstemp creates files only the owner can read; the output should get the
// mode any newly created file gets.
mode_t CreationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

PendingFile::PendingFile(std::string path) : path_(std::move(path)) {
  const std::filesystem::path target(path_);
  std::error_code ignored;
  if (!target.has_filename() || std::filesystem::is_directory(target, ignored))
    throw BatchError(path_ + ": cannot write: is a directory");
  // A hidden name in the same directory, so that the rename cannot cross file systems.
  std::string hidden = target.filename().string();
  hidden.insert(0, 1, '.').append(".XXXXXX");
  temp_ = (target.parent_path() / hidden).string();
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    temp_.clear();
    Fail(error);
  }
  if (::fchmod(fd_, CreationMode()) != 0) {
    const int error = errno;
    Discard();  // the destructor does not run when the constructor throws
    Fail(error);
  }
  buffer_.reserve(kBufferSize);
}

PendingFile::~PendingFile() {
  if (!committed_) Discard();
}

void PendingFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

void PendingFile::Write(std::string_view text) {
  buffer_ += text;
  if (buffer_.size() >= kBufferSize) Flush();
}

void PendingFile::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size() && error_ == 0) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n >= 0)
      done += static_cast<std::size_t>(n);
    else if (errno != EINTR)
      error_ = errno;
  }
  buffer_.clear();
}

void PendingFile::Finish() {
  Flush();
  // The data must be on disk before the rename makes it the file.
  if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
  if (::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ != 0) Fail(error_);
}

void PendingFile::Commit() {
  if (::rename(temp_.c_str(), path_.c_str()) != 0) Fail(errno);
  committed_ = true;
}

void PendingFile::Fail(int error) const { throw BatchError(path_ + ": cannot write: " + std::strerror(error)); }

}  // namespace vestrel
