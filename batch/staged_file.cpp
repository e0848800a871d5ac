#include "batch/staged_file.h"

#include <fstream>
#include <functional>
#include <iostream>

#include "model/input_error.h"

namespace vestrel {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kMostLinks = 40;  // as many as the system follows before it gives up

// A short hidden name: a target of any valid name length leaves room for it.
constexpr const char* kStagingStem = ".vestrel-";

// Paths that name an open descriptor rather than a file: written through
// whatever the descriptor leads to, even a regular file (appended to).
bool NamesADescriptor(const std::string& path) {
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"})
    if (path.rfind(prefix, 0) == 0) return true;
  return path == "/dev/stderr";
}

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || (fs::path::preferred_separator == '\\' && path.back() == '\\'));
}

std::string Message(const std::error_code& error) { return error.message(); }

// Where outputs that are written through are staged: the temporary folder
// TMPDIR names, or the system's own when it names no folder (unset, empty,
// relative, missing, or a file).
fs::path StagingFolder() {
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  if (!error && folder.is_absolute() && fs::is_directory(folder, error)) return folder;
  return platform::SystemTemporaryFolder();
}

}  // namespace

bool NamesStandardOutput(const std::string& path) {
  return path == "-" || path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1";
}

fs::path FollowLinks(const fs::path& path) {
  fs::path at = path;
  std::error_code error;
  for (int i = 0; i < kMostLinks && fs::is_symlink(fs::symlink_status(at, error)); ++i) {
    const fs::path next = fs::read_symlink(at, error);
    if (error) break;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return at;
}

StagedFile::StagedFile(std::string path) : path_(std::move(path)) {
  if (path_.empty()) Fail("empty path");
  fs::path stagingStem;
  if (NamesStandardOutput(path_)) {
    kind_ = Kind::kStandardOutput;
  } else {
    if (EndsInSeparator(path_)) Fail("ends in a separator, so it names a folder, not a file");
    std::error_code error;
    // What the system finds at the path, links followed; a link whose target
    // is no file name (a process substitution's /dev/fd/63) counts as well.
    const fs::file_status found = fs::status(path_, error);
    if (fs::is_directory(found)) Fail("is a directory");
    if (fs::exists(found) && (!fs::is_regular_file(found) || NamesADescriptor(path_))) {
      if (!platform::MayWrite(path_)) Fail("cannot write: permission denied");
      kind_ = Kind::kWriteThrough;
      target_ = path_;
    } else {
      target_ = FollowLinks(path_);
      const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
      if (!fs::exists(folder, error)) Fail("the folder " + folder.string() + " does not exist");
      if (!fs::is_directory(folder, error)) Fail(folder.string() + " is not a folder");
      if (fs::exists(found))
        if (const std::string refused = platform::ReplaceRefused(target_); !refused.empty())
          Fail("cannot replace it: " + refused);
      stagingStem = folder / kStagingStem;
    }
  }
  if (kind_ != Kind::kReplace) stagingStem = StagingFolder() / "vestrel-batch-";
  try {
    staging_.emplace(stagingStem, platform::File::Open::kCreateUnique);
  } catch (const std::system_error& e) {
    Fail(kind_ == Kind::kReplace
             ? "cannot write: " + Message(e.code())
             : "cannot stage it in " + stagingStem.parent_path().string() + ": " + Message(e.code()));
  }
  stagingPath_ = staging_->Path();
  if (kind_ == Kind::kReplace && fs::is_regular_file(target_)) {
    // The replacement keeps the permission bits of the file it replaces.
    std::error_code ignored;
    fs::permissions(stagingPath_, fs::status(target_, ignored).permissions(), fs::perm_options::replace, ignored);
  }
  buffer_.reserve(kBufferSize);
}

StagedFile::~StagedFile() {
  if (!committed_ || kind_ != Kind::kReplace) Discard();
}

void StagedFile::Discard() {
  staging_.reset();  // closes it, which Windows needs before the removal
  std::error_code ignored;
  fs::remove(stagingPath_, ignored);
}

void StagedFile::Write(std::string_view text) {
  buffer_ += text;
  if (buffer_.size() >= kBufferSize) Flush();
}

void StagedFile::Flush() {
  const std::error_code error = staging_->Write(buffer_);
  buffer_.clear();
  if (error) FailWriting(error);
}

void StagedFile::Finish() {
  Flush();
  // A replacement must be on the disk before the rename makes it the file.
  const std::error_code error = staging_->Close(kind_ == Kind::kReplace);
  if (error) FailWriting(error);
}

void StagedFile::CopyStagedTo(const std::function<std::error_code(std::string_view)>& write) {
  std::ifstream staged(stagingPath_, std::ios::binary);
  std::string chunk(kBufferSize, '\0');
  while (staged) {
    staged.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    if (const std::error_code error = write(std::string_view(chunk.data(), static_cast<std::size_t>(staged.gcount()))))
      Fail("cannot write: " + Message(error));
  }
  if (!staged.eof()) Fail("cannot read back its staged data from " + stagingPath_.string());
}

void StagedFile::Commit() {
  switch (kind_) {
    case Kind::kReplace:
      CommitReplacements({ToReplace()});
      break;
    case Kind::kWriteThrough: {
      std::optional<platform::File> target;
      try {
        target.emplace(target_, platform::File::Open::kExisting);
      } catch (const std::system_error& e) {
        Fail("cannot write: " + Message(e.code()));
      }
      CopyStagedTo([&](std::string_view data) { return target->Write(data); });
      if (const std::error_code error = target->Close(false)) Fail("cannot write: " + Message(error));
      break;
    }
    case Kind::kStandardOutput:
      // What the stream holds goes first; the data goes by the platform's
      // writes, which report why they fail and end on a stop signal.
      if (!std::cout.flush()) Fail("cannot write to standard output");
      CopyStagedTo(platform::WriteStandardOutput);
      break;
  }
  committed_ = true;
}

void StagedFile::Fail(const std::string& what) const { throw InputError(path_ + ": " + what); }

void StagedFile::FailWriting(const std::error_code& error) const {
  if (kind_ == Kind::kReplace) Fail("cannot write: " + Message(error));
  Fail("cannot stage it in " + stagingPath_.parent_path().string() + ": " + Message(error));
}

}  // namespace vestrel
