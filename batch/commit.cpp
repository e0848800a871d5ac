#include "batch/commit.h"

#include <algorithm>
#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "batch/commit_journal.h"
#include "experiment/platform.h"
#include "model/input_error.h"

namespace vestrel {
namespace {

namespace fs = std::filesystem;

// An empty journal younger than this in a folder may be one that a process
// of an earlier version, which took no folder lock, has just made and not
// yet locked. (An empty journal of a dead commit's other folder was cut
// short: its commit made every journal before writing any.)
constexpr auto kJournalBirth = std::chrono::minutes(1);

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

// Why the file at `target` may not be replaced, or nothing: only a regular
// file is (a folder or a FIFO that took its place since the check stays).
std::string NotReplaceable(const fs::path& target) {
  std::error_code error;
  const fs::file_status found = fs::symlink_status(target, error);
  if (!fs::exists(found) || fs::is_regular_file(found) || fs::is_symlink(found)) return "";
  return fs::is_directory(found) ? "it is a directory" : "it is no longer a regular file";
}

void Remove(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// A dead commit's move undone, as far as the files show it was made.
// Returns what could not be put back, or nothing.
std::string PutBack(const fs::path& folder, const Move& move) {
  std::error_code error;
  const fs::path target = folder / move.target;
  if (!move.aside.empty() && Exists(folder / move.aside)) {
    fs::rename(folder / move.aside, target, error);
    if (error) return Shown(folder, move.target) + " (its old file is " + Shown(folder, move.aside) + ")";
  } else if (move.aside.empty() && !move.staged.empty() && !Exists(folder / move.staged)) {
    // A new file where there was none: no other commit has come since, as
    // each first finishes the dead ones under the folder's lock.
    Remove(target);
  }
  if (!move.staged.empty()) Remove(folder / move.staged);
  return "";
}

std::string PutBackAll(const fs::path& folder, const std::vector<Move>& moves) {
  std::string lost;
  for (auto move = moves.rbegin(); move != moves.rend(); ++move)
    if (std::string failed = PutBack(folder, *move); !failed.empty()) lost += (lost.empty() ? "" : ", ") + failed;
  return lost;
}

void RemoveAsides(const fs::path& folder, const std::vector<Move>& moves) {
  for (const Move& move : moves)
    if (!move.aside.empty()) Remove(folder / move.aside);
}

void RemoveStaged(const fs::path& folder, const std::vector<Move>& moves) {
  for (const Move& move : moves)
    if (!move.staged.empty()) Remove(folder / move.staged);
}

// A dead commit's journal, locked while its commit is finished.
struct DeadJournal {
  fs::path path;
  std::unique_ptr<platform::File> lock;
  Journal journal;

  fs::path Folder() const { return path.parent_path(); }
  void Remove() {
    lock.reset();  // closed first, which Windows needs
    vestrel::Remove(path);
  }
};

// The journal at `path` locked and read, or nothing when it is gone or a
// live process holds it; `partner` when a dead commit's journal in another
// folder names it. Throws InputError when it is refused.
std::optional<DeadJournal> TakeJournal(const fs::path& path, bool partner) {
  std::error_code error;
  const fs::file_status found = fs::symlink_status(path, error);
  if (!fs::exists(found)) return std::nullopt;
  if (!fs::is_regular_file(found)) ReadJournal(path);  // refuses it, naming it
  DeadJournal dead{path, nullptr, {}};
  try {
    dead.lock = std::make_unique<platform::File>(path, platform::File::Open::kToLock);
  } catch (const std::system_error& e) {
    throw InputError(path.string() + ": refused as a commit's journal: cannot open it: " + e.code().message());
  }
  if (!dead.lock->TryLock()) return std::nullopt;
  const auto age = fs::file_time_type::clock::now() - fs::last_write_time(path, error);
  if (!partner && fs::file_size(path, error) == 0 && !error && age < kJournalBirth) return std::nullopt;
  dead.journal = ReadJournal(path);
  return dead;
}

// The journals of the dead commit that `first` belongs to, one in each folder
// it spans and still holds, or nothing while another process finishes it.
std::optional<std::vector<DeadJournal>> TakeCommit(DeadJournal first) {
  std::vector<DeadJournal> journals;
  for (const fs::path& partner : first.journal.partners) {
    std::optional<DeadJournal> other = TakeJournal(partner, true);
    if (other)
      journals.push_back(std::move(*other));
    else if (Exists(partner))
      return std::nullopt;  // held by the process that finishes it
  }
  journals.push_back(std::move(first));
  return journals;
}

// Finishes a dead commit in every folder it spans: forward when any of its
// journals says every new file was in place, back otherwise. Adds a line for
// the user to `said` for each folder put back.
void FinishDeadCommit(std::vector<DeadJournal> journals, std::vector<std::string>& said) {
  bool forward = false;
  for (const DeadJournal& dead : journals) forward = forward || dead.journal.progress == Progress::kDone;
  if (forward) {
    // The journals that say so go last, so that a kill meanwhile still finds one.
    std::stable_partition(journals.begin(), journals.end(),
                          [](const DeadJournal& dead) { return dead.journal.progress != Progress::kDone; });
    for (DeadJournal& dead : journals) {
      if (dead.journal.progress == Progress::kNothingMoved)
        RemoveStaged(dead.Folder(), dead.journal.moves);
      else
        RemoveAsides(dead.Folder(), dead.journal.moves);
      dead.Remove();
    }
    return;
  }
  for (DeadJournal& dead : journals) {
    if (dead.journal.progress == Progress::kNothingMoved) {
      RemoveStaged(dead.Folder(), dead.journal.moves);
    } else if (const std::string lost = PutBackAll(dead.Folder(), dead.journal.moves); !lost.empty()) {
      said.push_back(dead.path.string() + ": a commit cut short left files aside; could not put back " + lost);
      continue;  // the journal stays as their record
    } else {
      said.push_back(dead.path.string() + ": a commit cut short had begun replacing files; put every old file back");
    }
    dead.Remove();
  }
}

}  // namespace

std::vector<std::string> RecoverInterruptedCommits(const fs::path& folder, const platform::FolderLock&) {
  std::error_code error;
  // Listed first: the folder changes as the commits are finished.
  std::vector<fs::path> paths;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (IsJournalName(Name(entry.path()))) paths.push_back(entry.path());
  // Every journal is read before any is acted on, so a refusal touches nothing.
  std::vector<std::vector<DeadJournal>> dead;
  for (const fs::path& path : paths)
    if (std::optional<DeadJournal> journal = TakeJournal(path, false))
      if (std::optional<std::vector<DeadJournal>> commit = TakeCommit(std::move(*journal)))
        dead.push_back(std::move(*commit));
  std::vector<std::string> said;
  for (std::vector<DeadJournal>& commit : dead) FinishDeadCommit(std::move(commit), said);
  return said;
}

std::unique_ptr<platform::FolderLock> LockFolder(const fs::path& folder) {
  try {
    return std::make_unique<platform::FolderLock>(folder);
  } catch (const std::system_error& e) {
    throw InputError(folder.string() + ": cannot lock the folder: " + e.code().message());
  }
}

fs::path CanonicalFolder(const fs::path& folder) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(fs::absolute(folder, error), error);
  return error ? folder : canonical;
}

namespace {

// A step of a commit that failed, and why.
struct StepFailed {
  std::string what;
};

// A folder's share of a commit, with its journal locked while it runs.
class FolderCommit {
 public:
  explicit FolderCommit(fs::path folder) : folder_(std::move(folder)) {}

  const fs::path& Folder() const { return folder_; }

  void Add(const Replacement& replacement) {
    Move move{replacement.staged.empty() ? "" : Name(replacement.staged), "", Name(replacement.target)};
    if (move.staged.empty() && !Exists(replacement.target)) return;
    moves_.push_back(std::move(move));
  }

  // Makes the journal and names the asides.
  void Open() {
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
  }

  fs::path JournalPath() const { return CanonicalFolder(folder_) / Name(journal_->Path()); }

  // Writes the journal to the disk, naming the commit's journals in the other folders.
  void Prepare(std::vector<fs::path> partners) {
    const std::string text = JournalText({std::move(partners), moves_, Progress::kMoving});
    if (text.size() > kLongestJournal)
      throw StepFailed{folder_.string() + ": cannot commit so many files into one folder at once"};
    Record(text);
    // The journal's name must outlast a power cut that the moves outlast.
    if (const std::error_code error = platform::SyncFolder(folder_))
      throw StepFailed{folder_.string() + ": cannot write the commit's journal there: " + error.message()};
  }

  // The moves, in order.
  void MoveIn() {
    for (const Move& move : moves_) {
      asideOfNext_ = false;
      const fs::path target = folder_ / move.target;
      if (const std::string why = NotReplaceable(target); !why.empty())
        throw StepFailed{Shown(folder_, move.target) + ": cannot replace it: " + why};
      std::error_code error;
      if (!move.aside.empty()) fs::rename(target, folder_ / move.aside, error);
      asideOfNext_ = !error && !move.aside.empty();
      if (!error && !move.staged.empty()) fs::rename(folder_ / move.staged, target, error);
      if (error) throw StepFailed{Shown(folder_, move.target) + ": cannot replace it: " + error.message()};
      ++movedIn_;
    }
  }

  void MarkDone() { Record(std::string(1, kDone)); }

  void Finish() {
    RemoveAsides(folder_, moves_);
    RemoveJournal();
  }

  // Undoes the moves made, the last first; returns the files it could not put back.
  std::string RollBack() {
    std::string lost;
    for (std::size_t i = std::min(movedIn_ + 1, moves_.size()); i-- > 0;) {
      const Move& move = moves_[i];
      const fs::path target = folder_ / move.target;
      const bool in = i < movedIn_;
      std::error_code error;
      // Only a file this commit put in place goes, never another's.
      if (in && move.aside.empty() && !move.staged.empty()) fs::remove(target, error);
      if (move.aside.empty() || !(in || asideOfNext_)) continue;
      fs::rename(folder_ / move.aside, target, error);
      if (error)
        lost += (lost.empty() ? "" : ", ") + Shown(folder_, move.target) + " (its old file is " +
                Shown(folder_, move.aside) + ")";
    }
    // A journal is the only record of files it could not put back.
    if (lost.empty()) RemoveJournal();
    return lost;
  }

  bool Opened() const { return journal_.has_value(); }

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
    Remove(path);
  }

  fs::path folder_;
  std::vector<Move> moves_;
  std::size_t movedIn_ = 0;   // how many of the moves were made in full
  bool asideOfNext_ = false;  // whether the next one had set its old file aside
  std::optional<platform::File> journal_;
};

// The commit's steps; the first folder's journal, marked done once every new
// file of every folder is in place, decides whether recovery goes forward.
void Commit(std::vector<FolderCommit*>& folders) {
  for (FolderCommit* commit : folders) commit->Open();
  for (FolderCommit* commit : folders) {
    std::vector<fs::path> partners;
    for (const FolderCommit* other : folders)
      if (other != commit) partners.push_back(other->JournalPath());
    commit->Prepare(std::move(partners));
  }
  for (FolderCommit* commit : folders) commit->MoveIn();
  folders.front()->MarkDone();
}

}  // namespace

std::vector<std::string> CommitReplacements(const std::vector<Replacement>& replacements) {
  std::map<fs::path, FolderCommit> folders;
  for (const Replacement& replacement : replacements) {
    const fs::path folder = FolderOf(replacement.target);
    folders.try_emplace(CanonicalFolder(folder), folder).first->second.Add(replacement);
  }
  // Commits into a folder take turns, each first finishing those cut short.
  std::list<std::unique_ptr<platform::FolderLock>> locks;
  std::vector<std::string> said;
  for (auto& [key, commit] : folders) {
    locks.push_back(LockFolder(commit.Folder()));
    for (std::string& line : RecoverInterruptedCommits(commit.Folder(), *locks.back())) said.push_back(std::move(line));
  }
  if (replacements.size() == 1 && !replacements[0].staged.empty()) {
    // One rename is all or nothing by itself.
    const Replacement& only = replacements[0];
    std::string why = NotReplaceable(only.target);
    std::error_code error;
    if (why.empty()) fs::rename(only.staged, only.target, error);
    if (error) why = error.message();
    if (!why.empty()) throw InputError(only.target.string() + ": cannot replace it: " + why);
    return said;
  }
  if (folders.empty()) return said;
  std::vector<FolderCommit*> order;
  for (auto& [key, commit] : folders) order.push_back(&commit);
  std::string failure;
  try {
    Commit(order);
  } catch (const StepFailed& step) {
    failure = step.what;
  }
  if (failure.empty()) {
    // The deciding journal goes last, so that a kill meanwhile still finds it.
    for (auto commit = order.rbegin(); commit != order.rend(); ++commit) (*commit)->Finish();
    return said;
  }
  std::string lost;
  for (FolderCommit* commit : order)
    if (commit->Opened())
      if (const std::string files = commit->RollBack(); !files.empty()) lost += (lost.empty() ? "" : ", ") + files;
  if (lost.empty()) throw InputError(failure + "; every output was left as it was");
  throw InputError(failure + "; could not put back " + lost);
}

std::vector<std::string> RecoverInterruptedCommits(const fs::path& folder) {
  return RecoverInterruptedCommits(folder, *LockFolder(folder));
}

}  // namespace vestrel
