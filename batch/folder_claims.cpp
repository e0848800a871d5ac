#include "batch/folder_claims.h"

#include <regex>
#include <system_error>

#include "batch/commit.h"
#include "batch/commit_journal.h"
#include "batch/sweep_manifest.h"
#include "model/input_error.h"

namespace vestrel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNoteStem = ".vestrel-run-";
constexpr std::size_t kLongestNote = std::size_t{1} << 20;

bool IsNote(const std::string& name) {
  static const std::regex note("\\.vestrel-run-[A-Za-z0-9]+");
  return std::regex_match(name, note);
}

// A staging file's name: a staged output's, or the probe of a folder.
bool IsStaging(const std::string& name) {
  static const std::regex staging("\\.vestrel-(probe)?[A-Za-z0-9]{6,8}");
  return std::regex_match(name, staging);
}

bool IsRegular(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_regular_file(error) && !entry.is_symlink(error);
}

// Removes the staging files of sweeps that died, unless a journal that may
// still need them is left.
void RemoveDeadStaging(const fs::path& folder) {
  std::error_code error;
  std::vector<fs::path> staging;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (IsJournalName(name)) return;
    if (IsStaging(name) && IsRegular(entry)) staging.push_back(entry.path());
  }
  for (const fs::path& path : staging) fs::remove(path, error);
}

void RemoveNote(std::unique_ptr<platform::File>& note) {
  const fs::path path = note->Path();
  note.reset();  // closed first, which Windows needs
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace

FolderClaims::~FolderClaims() {
  for (auto& [folder, held] : held_) RemoveNote(held.note);
}

void FolderClaims::Release(const fs::path& folder) {
  const auto held = held_.find(CanonicalFolder(folder));
  if (held == held_.end()) return;
  RemoveNote(held->second.note);
  held_.erase(held);
}

bool FolderClaims::OthersThere(const fs::path& folder, bool runFiles) const {
  std::error_code error;
  bool others = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (!IsNote(entry.path().filename().string()) || !IsRegular(entry)) continue;
    std::unique_ptr<platform::File> note;
    try {
      note = std::make_unique<platform::File>(entry.path(), platform::File::Open::kToLock);
    } catch (const std::system_error&) {
      others = true;  // held open by a live sweep (Windows)
      continue;
    }
    if (note->TryLock()) {
      // Its sweep died.
      note.reset();
      fs::remove(entry.path(), error);
      continue;
    }
    others = true;
    std::string manifest;
    if (runFiles && !platform::ReadPrefix(entry.path(), kLongestNote, manifest) && !manifest.empty() &&
        !SameSweep(manifest_, manifest))
      throw InputError(folder.string() + ": another sweep is writing its files there now; wait until it has ended, " +
                       "or name another folder");
  }
  return others;
}

void FolderClaims::Claim(const fs::path& folder, bool runFiles) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  const fs::path key = CanonicalFolder(folder);
  const auto held = held_.find(key);
  if (held != held_.end() && (held->second.runFiles || !runFiles)) return;
  std::unique_ptr<platform::FolderLock> lock;
  try {
    lock = std::make_unique<platform::FolderLock>(folder);
  } catch (const std::system_error&) {
    return;  // a folder that takes no files, as its output will say
  }
  if (held == held_.end())
    for (std::string& notice : RecoverInterruptedCommits(folder, *lock)) notices_.push_back(std::move(notice));
  const bool others = OthersThere(folder, runFiles);
  if (held != held_.end()) {
    // Claimed for output files before: now its note names the sweep too.
    held->second.runFiles = true;
    if (const std::error_code failed = held->second.note->Write(manifest_))
      throw InputError(held->second.note->Path().string() + ": cannot write: " + failed.message());
    return;
  }
  if (!others) RemoveDeadStaging(folder);
  std::unique_ptr<platform::File> note;
  try {
    note = std::make_unique<platform::File>(folder / kNoteStem, platform::File::Open::kCreateUnique);
  } catch (const std::system_error&) {
    return;  // likewise
  }
  note->TryLock();  // just made under a unique name: no one else holds it
  if (runFiles)
    if (const std::error_code failed = note->Write(manifest_))
      throw InputError(note->Path().string() + ": cannot write: " + failed.message());
  held_.emplace(key, Held{std::move(note), runFiles});
}

}  // namespace vestrel
