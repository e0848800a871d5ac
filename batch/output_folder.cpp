#include "batch/output_folder.h"

#include <algorithm>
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
    madeDir_ = fs::create_directories(dir_, error);
    if (error) throw InputError(dir + ": cannot make the " + what + " folder: " + error.message());
  }
  if (!fs::is_directory(dir_, error)) throw InputError(dir + ": cannot write " + what + ": not a folder");
  {
    // A staged file made and dropped: the folder takes files, or says why not.
    const StagedFile probe((dir_ / ".vestrel-probe").string());
  }
  for (int run = runs.first; run <= runs.last && run > 0; ++run)
    for (const std::string_view suffix : suffixes)
      if (fs::is_directory(FileOf(run, suffix), error)) throw InputError(FileOf(run, suffix).string() + ": is a directory");
}

OutputFolder::~OutputFolder() {
  if (committed_) return;
  staged_.clear();  // each removes its staging file
  std::error_code ignored;
  if (madeDir_ && fs::is_empty(dir_, ignored)) fs::remove(dir_, ignored);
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
