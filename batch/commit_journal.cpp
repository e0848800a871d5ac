#include "batch/commit_journal.h"

#include <regex>
#include <string_view>

#include "batch/platform.h"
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

// Reads the '\0'-ended names from `at`, up to the first that is empty when
// `untilEmpty`; leaves `at` past them.
std::vector<std::string> Names(std::string_view text, std::size_t& at, bool untilEmpty) {
  std::vector<std::string> names;
  for (std::size_t end; (end = text.find('\0', at)) != std::string_view::npos;) {
    std::string name(text.substr(at, end - at));
    at = end + 1;
    if (untilEmpty && name.empty()) break;
    names.push_back(std::move(name));
  }
  return names;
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
  if (several)
    for (std::string& partner : Names(text, at, true)) {
      const fs::path other(partner);
      if (!other.is_absolute() || !IsJournalName(other.filename().string()))
        Refuse(path, "it names " + partner + ", which is not another folder's journal");
      journal.partners.push_back(other);
    }
  std::vector<std::string> names = Names(text, at, false);
  // A torn journal ends in the middle of a move; nothing was moved.
  const std::string_view tail = text.substr(at);
  const bool ready = names.size() % 3 == 0 && !tail.empty() && tail[0] == kReady;
  if (names.size() % 3 != 0) names.resize(names.size() - names.size() % 3);
  for (std::size_t i = 0; i < names.size(); i += 3) {
    Move move{std::move(names[i]), std::move(names[i + 1]), std::move(names[i + 2])};
    for (const std::string* own : {&move.staged, &move.aside})
      if (!own->empty() && (!PlainName(*own) || own->rfind(kOwnStem, 0) != 0))
        Refuse(path, "it names " + *own + ", which is not a file a commit made in its folder");
    if (!PlainName(move.target)) Refuse(path, "it names " + move.target + ", which is not a file of its folder");
    if (move.staged.empty() && move.aside.empty()) Refuse(path, "it names " + move.target + " with nothing to move");
    journal.moves.push_back(std::move(move));
  }
  if (ready) journal.progress = tail.size() > 1 && tail[1] == kDone ? Progress::kDone : Progress::kMoving;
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
