#include "batch/output_folder.h"

#include <algorithm>
#include <regex>
#include <system_error>

#include "model/input_error.h"

namespace vestrel {

namespace fs = std::filesystem;

OutputFolder::OutputFolder(const std::string& what, const std::string& dir, int totalRuns, RunRange runs,
                           std::initializer_list<std::string_view> suffixes)
    : totalRuns_(totalRuns) {
  dir_ = FollowLinks(dir);
  std::error_code error;
  if (!fs::exists(dir_, error)) {
    // The outermost of the folders about to be made, all of which a failed
    // sweep removes again.
    outermostMade_ = fs::absolute(dir_, error).lexically_normal();
    if (!outermostMade_.has_filename()) outermostMade_ = outermostMade_.parent_path();
    while (outermostMade_.has_parent_path() && outermostMade_.parent_path() != outermostMade_ &&
           !fs::exists(outermostMade_.parent_path(), error))
      outermostMade_ = outermostMade_.parent_path();
    fs::create_directories(dir_, error);
    if (error) {
      RemoveMadeFolders();
      throw InputError(dir + ": cannot make the " + what + " folder: " + error.message());
    }
  }
  try {
    if (!fs::is_directory(dir_, error)) throw InputError(dir + ": cannot write " + what + ": not a folder");
    {
      // A staged file made and dropped: the folder takes files, or says why not.
      const StagedFile probe((dir_ / ".vestrel-probe").string());
    }
    // A folder where a run's file would go, found now rather than at the end.
    std::string alternatives;
    for (const std::string_view suffix : suffixes) alternatives.append(alternatives.empty() ? "" : "|").append(suffix);
    const std::regex names("run-([0-9]+)(" + alternatives + ")");
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_, error)) {
      std::smatch match;
      const std::string name = entry.path().filename().string();
      if (!std::regex_match(name, match, names) || !entry.is_directory(error)) continue;
      const int run = std::stoi(match[1].str().substr(0, 9));
      if (run >= runs.first && run <= runs.last) throw InputError(entry.path().string() + ": is a directory");
    }
  } catch (...) {
    RemoveMadeFolders();
    throw;
  }
}

OutputFolder::~OutputFolder() {
  if (committed_) return;
  staged_.clear();  // each removes its staging file
  RemoveMadeFolders();
}

void OutputFolder::RemoveMadeFolders() const {
  if (outermostMade_.empty()) return;
  std::error_code ignored;
  // From the innermost out, each while it is empty.
  for (fs::path folder = fs::absolute(dir_, ignored).lexically_normal();; folder = folder.parent_path()) {
    if (!folder.has_filename()) folder = folder.parent_path();
    if (!fs::is_empty(folder, ignored) || !fs::remove(folder, ignored)) return;
    if (folder == outermostMade_ || !folder.has_parent_path() || folder.parent_path() == folder) return;
  }
}

std::string NumberInName(int number, int largest) {
  const std::size_t digits = std::max<std::size_t>(4, std::to_string(largest).size());
  std::string text = std::to_string(number);
  return std::string(digits > text.size() ? digits - text.size() : 0, '0') + text;
}

fs::path OutputFolder::FileOf(int run, std::string_view suffix) const {
  return dir_ / ("run-" + NumberInName(run, totalRuns_) + std::string(suffix));
}

void OutputFolder::Stage(std::unique_ptr<StagedFile> file) {
  const std::lock_guard lock(mutex_);
  staged_.push_back(std::move(file));
}

void OutputFolder::Commit(bool writingThrough) {
  for (const auto& file : staged_)
    if (file->WritesThrough() == writingThrough) file->Commit();
  if (!writingThrough) committed_ = true;
}

}  // namespace vestrel
