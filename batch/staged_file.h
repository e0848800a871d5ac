#pragma once
// An output file staged until the whole sweep has succeeded, so that a
// failed or interrupted sweep leaves every file as it was.
//
// What the path names decides how the output arrives:
//  - a regular file, or nothing yet: a hidden file beside it is written and
//    renamed over it at Commit, keeping the old file's permission bits;
//  - a symbolic link: followed, and its final target replaced as above;
//  - a FIFO, a device or any other file that is not regular: staged in the
//    system's temporary folder and written through at Commit, never replaced;
//  - "-" (or /dev/stdout): staged likewise and written to standard output at
//    Commit; other descriptor paths (/dev/fd/N) are written through,
//    appending when they lead to a regular file.
// Nothing but the regular files this class made is ever created, renamed or
// removed.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/commit.h"
#include "experiment/platform.h"

namespace vestrel {

class StagedFile {
 public:
  // Checks the target and makes the staging file now, so that an output that
  // cannot be written is found before any work is done. Throws InputError
  // naming the path and what is wrong.
  explicit StagedFile(std::string path);
  // Removes the staging file unless it was committed.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Throws InputError when the staging file cannot take the text.
  void Write(std::string_view text);
  // Writes out what is buffered and closes the staging file; throws
  // InputError if any write failed.
  void Finish();
  // Gives the target the staged data; throws InputError when it cannot.
  void Commit();
  // For a commit of many files together (CommitReplacements): the rename
  // that gives the target the staged data, and the note that it was made.
  Replacement ToReplace() const { return {stagingPath_, target_}; }
  void Committed() { committed_ = true; }
  // Whether Commit writes into a file that stays (a device, a FIFO,
  // standard output) rather than renaming: such a write can still fail, so
  // it comes before any rename.
  bool WritesThrough() const { return kind_ != Kind::kReplace; }

  // The path as given, and the file it names once links are followed.
  const std::string& Path() const { return path_; }
  const std::filesystem::path& Target() const { return target_; }

 private:
  enum class Kind { kReplace, kWriteThrough, kStandardOutput };

  void Flush();
  void CopyStagedTo(const std::function<std::error_code(std::string_view)>& write);
  void Discard();
  [[noreturn]] void Fail(const std::string& what) const;
  // A failed write of the staged data: to the file itself for a
  // replacement, to the staging folder for the others.
  [[noreturn]] void FailWriting(const std::error_code& error) const;

  std::string path_;
  std::filesystem::path target_;
  Kind kind_ = Kind::kReplace;
  std::optional<platform::File> staging_;
  std::filesystem::path stagingPath_;
  std::string buffer_;
  bool committed_ = false;
};

// Whether `path` names this process's standard output: "-", /dev/stdout,
// /dev/fd/1 or /proc/self/fd/1.
bool NamesStandardOutput(const std::string& path);

// `path` with every symbolic link along the way followed to the file it
// finally names (which need not exist).
std::filesystem::path FollowLinks(const std::filesystem::path& path);

}  // namespace vestrel
