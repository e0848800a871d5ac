#pragma once
// The runner's platform seam: the only calls to the operating system that the
// standard library does not offer portably. platform_posix.cpp implements it
// for Linux and other POSIX systems, platform_windows.cpp for Windows.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vestrel::platform {

// A new file, open for writing, that no other file had the name of.
class UniqueFile {
 public:
  // Creates `stem` followed by a unique suffix, with the permissions any new
  // file gets. Throws std::system_error.
  explicit UniqueFile(const std::filesystem::path& stem);
  // Closes the file if SyncAndClose did not.
  ~UniqueFile();
  UniqueFile(const UniqueFile&) = delete;
  UniqueFile& operator=(const UniqueFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::error_code Write(std::string_view data);
  // Puts the data on the disk and closes the file, even when that fails.
  std::error_code SyncAndClose();

 private:
  std::filesystem::path path_;
  std::intptr_t handle_;  // a file descriptor or a HANDLE
  bool open_ = true;
};

// The first `limit` bytes of a file, or all of it when shorter; reading one
// byte more than a caller accepts lets it reject an endless input. Exactly the
// bytes on disk: CRLF stays CRLF.
std::error_code ReadPrefix(const std::filesystem::path& path, std::size_t limit, std::string& text);

// Makes standard output and error write '\n' as it is, so that what the
// runner prints is byte-identical on every system.
void UseBinaryStandardStreams();

// Whether standard error is a terminal, where a progress line can be redrawn.
bool StandardErrorIsTerminal();

}  // namespace vestrel::platform
