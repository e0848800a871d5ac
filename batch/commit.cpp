#include "batch/commit.h"

#include <chrono>
#include <map>
#include <optional>
#include <regex>
#include <string_view>
#include <system_error>

#include "batch/platform.h"
#include "model/input_error.h"

namespace vestrel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kJournalStem = ".vestrel-commit-";
constexpr std::string_view kJournalHead = "vestrel commit 1\n";
// Written after the moves once the journal is complete, and after the last
// move once every new file is in place.
constexpr char kReady = '\x02';
constexpr char kDone = '\x01';
constexpr std::size_t kLongestJournal = std::size_t{1} << 30;
// An empty journal younger than this may be one another process has just
// made and not yet locked.
constexpr auto kJournalBirth = std::chrono::minutes(1);

// One file's part in a commit, by names within its folder.
struct Move {
  std::string staged;  // empty: the target only goes
  std::string aside;   // where the old file waits; empty: there is none
  std::string target;
};

enum class Progress { kNothingMoved, kMoving, kDone };

std::string Name(const fs::path& path) { return path.filename().string(); }

fs::path FolderOf(const fs::path& path) { return path.parent_path().empty() ? fs::path(".") : path.parent_path(); }

// A file of `folder` as the user named it: "s", not "./s".
std::string Shown(const fs::path& folder, const std::string& name) {
  return folder == "." ? name : (folder / name).string();
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Undoes whatever steps of `move` were made. Returns what could not be put
// back, or nothing.
std::string PutBack(const fs::path& folder, const Move& move) {
  std::error_code error;
  const fs::path target = folder / move.target;
  if (!move.aside.empty() && Exists(folder / move.aside)) {
    fs::rename(folder / move.aside, target, error);
    if (error) return Shown(folder, move.target) + " (its old file is " + Shown(folder, move.aside) + ")";
  } else if (move.aside.empty() && !move.staged.empty() && !Exists(folder / move.staged)) {
    fs::remove(target, error);  // a new file where there was none
  }
  if (!move.staged.empty()) fs::remove(folder / move.staged, error);
  return "";
}

// Puts back every move of `moves`, the last first; returns the files it could not.
std::vector<std::string> PutBackAll(const fs::path& folder, const std::vector<Move>& moves) {
  std::vector<std::string> lost;
  for (auto move = moves.rbegin(); move != moves.rend(); ++move)
    if (std::string failed = PutBack(folder, *move); !failed.empty()) lost.push_back(std::move(failed));
  return lost;
}

void RemoveAsides(const fs::path& folder, const std::vector<Move>& moves) {
  std::error_code ignored;
  for (const Move& move : moves)
    if (!move.aside.empty()) fs::remove(folder / move.aside, ignored);
}

void RemoveStaged(const fs::path& folder, const std::vector<Move>& moves) {
  std::error_code ignored;
  for (const Move& move : moves)
    if (!move.staged.empty()) fs::remove(folder / move.staged, ignored);
}

std::string JournalText(const std::vector<Move>& moves) {
  std::string text(kJournalHead);
  for (const Move& move : moves)
    for (const std::string* name : {&move.staged, &move.aside, &move.target}) text.append(*name).push_back('\0');
  return text + kReady;
}

// The moves a journal names and how far its commit got.
std::optional<std::pair<std::vector<Move>, Progress>> ReadJournal(const std::string& text) {
  if (text.rfind(kJournalHead, 0) != 0) return std::nullopt;
  std::vector<Move> moves;
  std::vector<std::string> names;
  std::size_t at = kJournalHead.size();
  for (std::size_t end; (end = text.find('\0', at)) != std::string::npos; at = end + 1) {
    names.push_back(text.substr(at, end - at));
    if (names.size() == 3) {
      moves.push_back({names[0], names[1], names[2]});
      names.clear();
    }
  }
  const std::string_view tail = std::string_view(text).substr(at);
  if (!names.empty() || tail.empty() || tail[0] != kReady) return std::pair{moves, Progress::kNothingMoved};
  return std::pair{moves, tail.size() > 1 && tail[1] == kDone ? Progress::kDone : Progress::kMoving};
}

// A step of a commit that failed, and why.
struct StepFailed {
  std::string what;
};

// A folder's share of a commit, with its journal locked while it runs.
class FolderCommit {
 public:
  explicit FolderCommit(fs::path folder) : folder_(std::move(folder)) {}

  void Add(const Replacement& replacement) {
    Move move{replacement.staged.empty() ? "" : Name(replacement.staged), "", Name(replacement.target)};
    if (move.staged.empty() && !Exists(replacement.target)) return;
    moves_.push_back(std::move(move));
  }

  // Names the asides and writes the journal to the disk.
  void Prepare() {
    try {
      journal_.emplace(folder_ / kJournalStem, platform::File::Open::kCreateUnique);
    } catch (const std::system_error& e) {
      throw StepFailed{folder_.string() + ": cannot write the commit's journal there: " + e.code().message()};
    }
    journal_->TryLock();  // just made under a unique name: no one else holds it
    const std::string journalName = Name(journal_->Path());
    for (std::size_t i = 0; i < moves_.size(); ++i) {
      Move& move = moves_[i];
      if (!Exists(folder_ / move.target)) continue;
      move.aside = move.staged.empty() ? journalName + "-gone-" + std::to_string(i) : move.staged + "-old";
    }
    Record(JournalText(moves_));
    // The journal's name must outlast a power cut that the moves outlast.
    if (const std::error_code error = platform::SyncFolder(folder_))
      throw StepFailed{folder_.string() + ": cannot write the commit's journal there: " + error.message()};
  }

  // The moves, in order.
  void MoveIn() {
    for (const Move& move : moves_) {
      const fs::path target = folder_ / move.target;
      std::error_code error;
      // Only a file is replaced: a folder or a FIFO that took its place since the check stays.
      const fs::file_status found = fs::symlink_status(target, error);
      if (fs::exists(found) && !fs::is_regular_file(found) && !fs::is_symlink(found))
        throw StepFailed{Shown(folder_, move.target) + ": cannot replace it: " +
                         (fs::is_directory(found) ? "it is a directory" : "it is no longer a regular file")};
      error.clear();
      if (!move.aside.empty()) fs::rename(target, folder_ / move.aside, error);
      if (!error && !move.staged.empty()) fs::rename(folder_ / move.staged, target, error);
      if (error) throw StepFailed{Shown(folder_, move.target) + ": cannot replace it: " + error.message()};
    }
  }

  void MarkDone() { Record(std::string(1, kDone)); }

  void Finish() {
    RemoveAsides(folder_, moves_);
    RemoveJournal();
  }

  std::vector<std::string> RollBack() {
    std::vector<std::string> lost = PutBackAll(folder_, moves_);
    // A journal is the only record of files it could not put back.
    if (lost.empty()) RemoveJournal();
    return lost;
  }

  bool Prepared() const { return journal_.has_value(); }

 private:
  // Appends to the journal and puts it on the disk before any move it covers.
  void Record(const std::string& text) {
    std::error_code error = journal_->Write(text);
    if (!error) error = journal_->Sync();
    if (error) throw StepFailed{journal_->Path().string() + ": cannot write the commit's journal: " + error.message()};
  }

  void RemoveJournal() {
    const fs::path path = journal_->Path();
    journal_.reset();  // closed first, which Windows needs
    std::error_code ignored;
    fs::remove(path, ignored);
  }

  fs::path folder_;
  std::vector<Move> moves_;
  std::optional<platform::File> journal_;
};

}  // namespace

void CommitReplacements(const std::vector<Replacement>& replacements) {
  if (replacements.size() == 1 && !replacements[0].staged.empty()) {
    // One rename is all or nothing by itself.
    std::error_code error;
    fs::rename(replacements[0].staged, replacements[0].target, error);
    if (error) throw InputError(replacements[0].target.string() + ": cannot replace it: " + error.message());
    return;
  }
  std::map<fs::path, FolderCommit> folders;
  for (const Replacement& replacement : replacements) {
    const fs::path folder = FolderOf(replacement.target);
    folders.try_emplace(folder, folder).first->second.Add(replacement);
  }
  std::string failure;
  try {
    for (auto& [folder, commit] : folders) commit.Prepare();
    for (auto& [folder, commit] : folders) commit.MoveIn();
    for (auto& [folder, commit] : folders) commit.MarkDone();
  } catch (const StepFailed& step) {
    failure = step.what;
  }
  if (failure.empty()) {
    for (auto& [folder, commit] : folders) commit.Finish();
    return;
  }
  std::vector<std::string> lost;
  for (auto& [folder, commit] : folders)
    if (commit.Prepared())
      for (std::string& file : commit.RollBack()) lost.push_back(std::move(file));
  if (lost.empty()) throw InputError(failure + "; every output was left as it was");
  std::string list;
  for (const std::string& file : lost) list += (list.empty() ? "" : ", ") + file;
  throw InputError(failure + "; could not put back " + list);
}

std::vector<std::string> RecoverInterruptedCommits(const fs::path& folder) {
  static const std::regex journalName(std::string("\\.vestrel-commit-[A-Za-z0-9]+"));
  std::error_code error;
  // Listed first: the folder changes as the commits are finished.
  std::vector<fs::path> journals;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (std::regex_match(Name(entry.path()), journalName) && entry.is_regular_file(error))
      journals.push_back(entry.path());
  std::vector<std::string> said;
  for (const fs::path& path : journals) {
    std::optional<platform::File> journal;
    try {
      journal.emplace(path, platform::File::Open::kExisting);
    } catch (const std::system_error&) {
      continue;  // held open by a live commit (Windows), or not ours to touch
    }
    std::string text;
    if (!journal->TryLock() || platform::ReadPrefix(path, kLongestJournal, text)) continue;
    const auto age = fs::file_time_type::clock::now() - fs::last_write_time(path, error);
    if (text.empty() && (error || age < kJournalBirth)) continue;  // perhaps not yet locked by its maker
    const auto read = ReadJournal(text);
    if (!read) continue;
    const auto& [moves, progress] = *read;
    if (progress == Progress::kDone) {
      RemoveAsides(folder, moves);
    } else if (progress == Progress::kNothingMoved) {
      RemoveStaged(folder, moves);
    } else {
      std::string lost;
      for (const std::string& file : PutBackAll(folder, moves)) lost += (lost.empty() ? "" : ", ") + file;
      if (!lost.empty()) {
        said.push_back(path.string() + ": a commit cut short left files aside; could not put back " + lost);
        continue;  // the journal stays as their record
      }
      said.push_back(path.string() + ": a commit cut short had begun replacing files; put every old file back");
    }
    journal.reset();
    fs::remove(path, error);
  }
  return said;
}

}  // namespace vestrel
