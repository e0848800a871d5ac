#include "batch/output_folder.h"

#include <algorithm>
#include <regex>
#include <set>
#include <system_error>

#include "batch/sweep_manifest.h"
#include "experiment/platform.h"
#include "model/input_error.h"

namespace vestrel {

namespace fs = std::filesystem;

namespace {

// 1 << 20 = 1048576 bytes, the limit passed to ReadPrefix when an earlier manifest is read.
constexpr std::size_t kLongestManifest = std::size_t{1} << 20;

}  // namespace

OutputFolder::OutputFolder(const std::string& what, const FolderPlan& plan,
                           std::initializer_list<std::string_view> suffixes)
    : claims_(plan.claims), totalRuns_(plan.totalRuns) {
  const std::string& dir = plan.dir;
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
    if (plan.claims) plan.claims->Claim(dir_, true);
    {
      // A staged file made and dropped: the folder takes files, or says why not.
      const StagedFile probe((dir_ / ".vestrel-probe").string());
    }
    std::string alternatives;
    for (const std::string_view suffix : suffixes) alternatives.append(alternatives.empty() ? "" : "|").append(suffix);
    const std::regex names("run-([0-9]+)(" + alternatives + ")");
    std::vector<fs::path> runFiles;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_, error)) {
      std::smatch match;
      const std::string name = entry.path().filename().string();
      if (!std::regex_match(name, match, names)) continue;
      // A commit through a link leaves its journal where the link leads.
      if (plan.claims && entry.is_symlink(error)) plan.claims->Claim(FollowLinks(entry.path()).parent_path(), false);
      if (!entry.is_directory(error)) {
        runFiles.push_back(entry.path());
        continue;
      }
      // A folder where a run's file would go, found now rather than at the end.
      const int run = std::stoi(match[1].str().substr(0, 9));
      if (plan.runs.Holds(run)) throw InputError(entry.path().string() + ": is a directory");
    }
    CheckSweep(plan, runFiles);
    // The manifest arrives with the files it describes.
    auto manifest = std::make_unique<StagedFile>((dir_ / kManifestName).string());
    manifest->Write(plan.manifest);
    manifest->Finish();
    staged_.push_back(std::move(manifest));
  } catch (...) {
    staged_.clear();
    RemoveMadeFolders();
    throw;
  }
}

void OutputFolder::CheckSweep(const FolderPlan& plan, std::vector<fs::path>& runFiles) {
  const fs::path manifest = dir_ / kManifestName;
  std::error_code error;
  const fs::file_status found = fs::status(manifest, error);
  const bool noted = fs::exists(found);
  // Only a regular file is read: a FIFO would wait for a writer.
  if (noted && !fs::is_regular_file(found)) throw InputError(manifest.string() + ": is not a regular file");
  std::string earlier;
  if (noted && (error = platform::ReadPrefix(manifest, kLongestManifest, earlier)))
    throw InputError(manifest.string() + ": cannot read: " + error.message());
  if (noted ? SameSweep(plan.manifest, earlier) : runFiles.empty()) return;
  if (!plan.replace)
    throw InputError(plan.dir + ": holds the files of another sweep" +
                     (noted ? " (" + std::string(kManifestName) + " there describes it)" : "") +
                     "; name another folder, or add --replace to replace them");
  // Refused now rather than at the commit: a file that is not regular is never removed.
  for (const fs::path& file : runFiles) {
    const fs::file_status status = fs::symlink_status(file, error);
    if (!fs::is_regular_file(status) && !fs::is_symlink(status))
      throw InputError(file.string() + ": cannot replace it: it is not a regular file");
  }
  replaced_ = std::move(runFiles);
}

OutputFolder::~OutputFolder() {
  // Each staged file not committed removes its staging file; a folder made
  // here goes when nothing arrived in it.
  staged_.clear();
  RemoveMadeFolders();
}

void OutputFolder::RemoveMadeFolders() const {
  if (outermostMade_.empty()) return;
  if (claims_) claims_->Release(dir_);  // its note would keep the folder
  std::error_code ignored;
  // From the innermost out, each while it is empty.
  for (fs::path folder = fs::absolute(dir_, ignored).lexically_normal();; folder = folder.parent_path()) {
    if (!folder.has_filename()) folder = folder.parent_path();
    if (!fs::is_empty(folder, ignored) || !fs::remove(folder, ignored)) return;
    if (folder == outermostMade_ || !folder.has_parent_path() || folder.parent_path() == folder) return;
  }
}

std::string NumberInName(int number, int largest) {
  // Number 37 becomes "0037" when the largest is 250 and "00037" when it is 12000.
  const std::size_t digits = std::max<std::size_t>(4, std::to_string(largest).size());
  std::string text = std::to_string(number);
  // The comparison guards the unsigned subtraction, which would wrap round for a number longer
  // than `digits`.
  return std::string(digits > text.size() ? digits - text.size() : 0, '0') + text;
}

fs::path OutputFolder::FileOf(int run, std::string_view suffix) const {
  // Padded for the whole sweep's run count, not the shard's, so files from different shards sort
  // together.
  return dir_ / ("run-" + NumberInName(run, totalRuns_) + std::string(suffix));
}

void OutputFolder::Stage(std::unique_ptr<StagedFile> file) {
  const std::lock_guard lock(mutex_);
  staged_.push_back(std::move(file));
}

// Reads staged_ without the lock, so call it once no thread stages files any more.
void OutputFolder::Collect(CommitList& commit) {
  std::set<fs::path> arriving;
  for (const auto& file : staged_) {
    commit.files.push_back(file.get());
    arriving.insert(file->Target().filename());
  }
  // Old files whose names arrive anew are overwritten and must not be listed as gone as well. If
  // runs 1 to 10 are replaced by runs 1 to 4, the files of 5 to 10 go.
  for (const fs::path& file : replaced_)
    if (!arriving.count(file.filename())) commit.gone.push_back(file);
}

}  // namespace vestrel
