#pragma once
// The journal a commit keeps in each folder it touches (.vestrel-commit-*):
// the moves it makes there, by plain names of that folder, how far it got,
// and, for a commit that spans several folders, where its journals in the
// others are, so that recovery finishes or undoes the whole commit.
//
// Text: "vestrel commit 1\n" for one folder, "vestrel commit 2\n" followed by
// the other journals' absolute paths and an empty one for several; then each
// move's three names, every name ended by '\0'; kReady once it is complete,
// and kDone once every new file of the whole commit is in place.

#include <filesystem>
#include <string>
#include <vector>

namespace vestrel {

inline constexpr const char* kJournalStem = ".vestrel-commit-";
inline constexpr char kReady = '\x02';
inline constexpr char kDone = '\x01';
// Larger journals are refused unread: a commit of more files than this
// leaves room for is refused before its first move.
inline constexpr std::size_t kLongestJournal = std::size_t{16} << 20;

// One file's part in a commit, by names within its folder.
struct Move {
  std::string staged;  // empty: the target only goes
  std::string aside;   // where the old file waits; empty: there is none
  std::string target;
};

enum class Progress { kNothingMoved, kMoving, kDone };

struct Journal {
  std::vector<std::filesystem::path> partners;  // the commit's journals in other folders
  std::vector<Move> moves;
  Progress progress = Progress::kNothingMoved;
};

// Whether a file name is that of a journal.
bool IsJournalName(const std::string& name);

// The text of a journal that is ready for its moves.
std::string JournalText(const Journal& journal);

// Reads the journal at `path`, which must name only files of its own folder
// that are regular files or missing. Throws InputError naming the journal
// and what is wrong; nothing is touched.
Journal ReadJournal(const std::filesystem::path& path);

}  // namespace vestrel
