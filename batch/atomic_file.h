#pragma once
// An output file written under a temporary name beside its own and renamed
// into place only when complete, so that a failed run never leaves a
// half-written file nor destroys the one already there.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "batch/platform.h"

namespace vestrel {

class PendingFile {
 public:
  // Creates the temporary file now, so an output that cannot be written is
  // found before any work is done. Throws BatchError naming the path.
  explicit PendingFile(std::string path);
  // Removes the temporary unless it was committed.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  void Write(std::string_view text);
  // Writes out what is buffered and closes the temporary; throws BatchError
  // if any write failed.
  void Finish();
  // Renames the finished temporary to the path, replacing any old file.
  void Commit();

  const std::string& Path() const { return path_; }

 private:
  void Flush();
  void Discard();
  [[noreturn]] void Fail(std::error_code error) const;

  std::string path_;
  std::optional<platform::UniqueFile> temp_;
  std::string buffer_;
  std::error_code error_;  // the first failed write
  bool committed_ = false;
};

}  // namespace vestrel
