#include "batch/commit_journal.h"

#include <regex>
#include <string_view>

#include "experiment/platform.h"
#include "model/input_error.h"

namespace vestrel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOneFolder = "vestrel commit 1\n";
constexpr std::string_view kSeveralFolders = "vestrel commit 2\n";
// The names a commit gives the files it stages and sets aside.
constexpr std::string_view kOwnStem = ".vestrel-";

[[noreturn]] void Refuse(const fs::path& path, const std::string& why) {
  throw InputError(path.string() + ": refused as a commit's journal: " + why);
}

// A name of a file in the journal's own folder, nowhere else.
bool PlainName(const std::string& name) {
  const fs::path path(name);
  return !name.empty() && name != "." && name != ".." && path.filename() == path && !path.has_root_path() &&
         name.find('/') == std::string::npos;
}

// The '\0'-ended name at `at`, moving `at` past it; false when no whole name is left.
bool NextName(std::string_view text, std::size_t& at, std::string& name) {
  const std::size_t end = text.find('\0', at);
  if (end == std::string_view::npos) return false;
  name.assign(text.substr(at, end - at));
  at = end + 1;
  return true;
}

// Each move is checked as it is read, so that a journal of nothing but
// separators costs no more than one good move.
void CheckMove(const fs::path& path, const Move& move) {
  for (const std::string* own : {&move.staged, &move.aside})
    if (!own->empty() && (!PlainName(*own) || own->rfind(kOwnStem, 0) != 0))
      Refuse(path, "it names " + *own + ", which is not a file a commit made in its folder");
  if (move.target.empty()) Refuse(path, "a move in it has no target");
  if (!PlainName(move.target)) Refuse(path, "it names " + move.target + ", which is not a file of its folder");
  if (move.staged.empty() && move.aside.empty()) Refuse(path, "it names " + move.target + " with nothing to move");
}

Journal Parse(const fs::path& path, std::string_view text) {
  Journal journal;
  const bool several = text.rfind(kSeveralFolders, 0) == 0;
  if (!several && text.rfind(kOneFolder, 0) != 0) {
    // A journal torn before its first line was whole names nothing.
    if (kOneFolder.rfind(text, 0) == 0 || kSeveralFolders.rfind(text, 0) == 0) return journal;
    Refuse(path, "it does not begin as a journal does");
  }
  std::size_t at = kOneFolder.size();
  std::string partner;
  while (several && NextName(text, at, partner) && !partner.empty()) {
    const fs::path other(partner);
    if (!other.is_absolute() || !IsJournalName(other.filename().string()))
      Refuse(path, "it names " + partner + ", which is not another folder's journal");
    journal.partners.push_back(other);
  }
  // A torn journal ends in the middle of a move, before its mark; nothing was moved.
  for (Move move;
       NextName(text, at, move.staged) && NextName(text, at, move.aside) && NextName(text, at, move.target);) {
    CheckMove(path, move);
    journal.moves.push_back(std::move(move));
  }
  const std::string_view tail = text.substr(at);
  if (!tail.empty() && tail[0] == kReady)
    journal.progress = tail.size() > 1 && tail[1] == kDone ? Progress::kDone : Progress::kMoving;
  return journal;
}

}  // namespace

bool IsJournalName(const std::string& name) {
  static const std::regex journalName(std::string("\\.vestrel-commit-[A-Za-z0-9]+"));
  return std::regex_match(name, journalName);
}

std::string JournalText(const Journal& journal) {
  std::string text(journal.partners.empty() ? kOneFolder : kSeveralFolders);
  if (!journal.partners.empty()) {
    for (const fs::path& partner : journal.partners) text.append(partner.string()).push_back('\0');
    text.push_back('\0');
  }
  for (const Move& move : journal.moves)
    for (const std::string* name : {&move.staged, &move.aside, &move.target}) text.append(*name).push_back('\0');
  return text + kReady;
}

Journal ReadJournal(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(path, error))) Refuse(path, "it is not a regular file");
  std::string text;
  if ((error = platform::ReadPrefix(path, kLongestJournal + 1, text)))
    Refuse(path, "cannot read it: " + error.message());
  if (text.size() > kLongestJournal)
    Refuse(path, "it is larger than any journal (" + std::to_string(kLongestJournal >> 20) + " MiB)");
  Journal journal = Parse(path, text);
  const fs::path folder = path.parent_path();
  for (const Move& move : journal.moves)
    for (const std::string* name : {&move.staged, &move.aside, &move.target}) {
      const fs::file_status found = fs::symlink_status(folder / *name, error);
      if (!name->empty() && fs::exists(found) && !fs::is_regular_file(found))
        Refuse(path, "it names " + *name + ", which is not a regular file");
    }
  return journal;
}

}  // namespace vestrel
