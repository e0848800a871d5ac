#pragma once
// Puts a sweep's staged files in place all together, or leaves every file as
// it was.
//
// The commit moves each old file aside, moves the new ones in, and only then
// removes what it set aside; a step that fails puts every old file back.
// While it runs, each folder it touches holds a journal (.vestrel-commit-*,
// see commit_journal.h) that names every file it moves and that the process
// keeps locked, and the folder's lock: commits into one folder take turns.
// A commit cut short by a kill or a power cut leaves its journals unlocked,
// and the next commit or sweep that writes into one of its folders finishes
// it in all of them: it puts the old files back, or, when every new file had
// arrived, removes the old ones.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "experiment/platform.h"

namespace vestrel {

struct Replacement {
  std::filesystem::path staged;  // a staged file in the target's folder; empty: the target goes
  std::filesystem::path target;  // links already followed
};

// First finishes the commits cut short in the folders it writes into, and
// returns a line for the user for each it put back. Throws InputError naming
// the file whose step failed, after putting every old file back, or naming a
// journal it refuses (one that names files outside its folder, files that
// are not regular, or is too large), before any move.
std::vector<std::string> CommitReplacements(const std::vector<Replacement>& replacements);

// Finishes the commits in `folder` that a process left half done when it
// died, under the folder's lock. Returns a line for the user for each it put
// back. Throws InputError naming a journal it refuses, touching nothing.
std::vector<std::string> RecoverInterruptedCommits(const std::filesystem::path& folder);
// The same with the folder's lock already held.
std::vector<std::string> RecoverInterruptedCommits(const std::filesystem::path& folder,
                                                   const platform::FolderLock& held);

// The folder's lock, waited for. Throws InputError naming the folder when it
// cannot be locked.
std::unique_ptr<platform::FolderLock> LockFolder(const std::filesystem::path& folder);

// The folder's one name however it is reached, so that one folder is one lock.
std::filesystem::path CanonicalFolder(const std::filesystem::path& folder);

}  // namespace vestrel
