#pragma once
// The folders a sweep writes into, held for it while it runs. Claiming a
// folder takes the folder's lock for a moment to finish the commits cut
// short there, to remove the staging files of sweeps that died (when no
// live sweep holds the folder: their staging files are theirs), and to leave
// a note (.vestrel-run-*), locked for as long as the claim lasts, saying
// which sweep writes its per-run files there. A folder of per-run files is
// refused while another sweep writes its own there.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "experiment/platform.h"

namespace vestrel {

class FolderClaims {
 public:
  // `manifest`: the sweep's, as SweepManifest writes it.
  explicit FolderClaims(std::string manifest) : manifest_(std::move(manifest)) {}
  // Removes the notes.
  ~FolderClaims();
  FolderClaims(const FolderClaims&) = delete;
  FolderClaims& operator=(const FolderClaims&) = delete;

  // Claims `folder` for the sweep's output files, or with `runFiles` for its
  // per-run files; a folder that is missing or takes no files is left to
  // the output to refuse.
  // Throws InputError naming a folder another sweep's per-run files are
  // being written into, or a journal there that is refused.
  void Claim(const std::filesystem::path& folder, bool runFiles);
  // Gives the claim up early: for a folder about to be removed.
  void Release(const std::filesystem::path& folder);
  // A line for the user for each commit cut short that a claim put back.
  std::vector<std::string> TakeNotices() { return std::move(notices_); }

 private:
  struct Held {
    std::unique_ptr<platform::File> note;
    bool runFiles;
  };
  // Whether a live sweep other than this one holds the folder; throws when
  // it writes other per-run files there than this sweep would.
  bool OthersThere(const std::filesystem::path& folder, bool runFiles) const;

  std::string manifest_;
  std::map<std::filesystem::path, Held> held_;
  std::vector<std::string> notices_;
};

}  // namespace vestrel
