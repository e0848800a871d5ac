#include "batch/atomic_file.h"

#include <filesystem>

#include "batch/batch_error.h"

namespace vestrel {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// A hidden name in the same directory, so that the rename cannot cross file systems.
std::filesystem::path TemporaryStem(const std::filesystem::path& target) {
  std::string hidden = target.filename().string();
  hidden.insert(0, 1, '.').push_back('.');  // not "." + name: g++ 12 warns wrongly of overlap
  return target.parent_path() / hidden;
}

}  // namespace

PendingFile::PendingFile(std::string path) : path_(std::move(path)) {
  const std::filesystem::path target(path_);
  std::error_code ignored;
  if (!target.has_filename() || std::filesystem::is_directory(target, ignored))
    throw BatchError(path_ + ": cannot write: is a directory");
  try {
    temp_.emplace(TemporaryStem(target));
  } catch (const std::system_error& e) {
    Fail(e.code());
  }
  buffer_.reserve(kBufferSize);
}

PendingFile::~PendingFile() {
  if (!committed_) Discard();
}

void PendingFile::Discard() {
  const std::filesystem::path temp = temp_->Path();
  temp_.reset();  // closes it, which Windows needs before the removal
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);
}

void PendingFile::Write(std::string_view text) {
  buffer_ += text;
  if (buffer_.size() >= kBufferSize) Flush();
}

void PendingFile::Flush() {
  if (!error_) error_ = temp_->Write(buffer_);
  buffer_.clear();
}

void PendingFile::Finish() {
  Flush();
  // The data must be on disk before the rename makes it the file.
  const std::error_code closed = temp_->SyncAndClose();
  if (!error_) error_ = closed;
  if (error_) Fail(error_);
}

void PendingFile::Commit() {
  // Replaces an existing file, on Windows as well as on POSIX.
  std::error_code error;
  std::filesystem::rename(temp_->Path(), path_, error);
  if (error) Fail(error);
  committed_ = true;
}

void PendingFile::Fail(std::error_code error) const { throw BatchError(path_ + ": cannot write: " + error.message()); }

}  // namespace vestrel
