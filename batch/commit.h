#pragma once
// Puts a sweep's staged files in place all together, or leaves every file as
// it was.
//
// The commit moves each old file aside, moves the new ones in, and only then
// removes what it set aside; a step that fails puts every old file back.
// While it runs, each folder it touches holds a journal (.vestrel-commit-*)
// that names every file it moves and that the process keeps locked. A commit
// cut short by a kill or a power cut leaves its journal unlocked, and the
// next sweep that writes into that folder finishes it: it puts the old files
// back, or, when every new file had arrived, removes the old ones.

#include <filesystem>
#include <string>
#include <vector>

namespace vestrel {

struct Replacement {
  std::filesystem::path staged;  // a staged file in the target's folder; empty: the target goes
  std::filesystem::path target;  // links already followed
};

// Throws InputError naming the file whose step failed, after putting every
// old file back.
void CommitReplacements(const std::vector<Replacement>& replacements);

// Finishes the commits in `folder` that a process left half done when it
// died. Returns a line for the user for each, saying what it did.
std::vector<std::string> RecoverInterruptedCommits(const std::filesystem::path& folder);

}  // namespace vestrel
