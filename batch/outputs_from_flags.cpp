#include "batch/outputs_from_flags.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include "batch/drawing_outputs.h"
#include "batch/folder_claims.h"
#include "batch/output_folder.h"
#include "batch/picture_style.h"
#include "batch/staged_file.h"
#include "batch/sweep_manifest.h"
#include "experiment/sweep_tables.h"
#include "model/input_error.h"

namespace vestrel {
namespace {

namespace fs = std::filesystem;

// The file a path finally names, so that "a.csv", "./a.csv" and a link to it
// compare equal. A path that cannot be resolved is kept as it is; the
// staged file says what is wrong with it.
fs::path Resolved(const std::string& path) {
  if (NamesStandardOutput(path)) return "-";
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(fs::absolute(FollowLinks(path), error), error);
  return error ? fs::path(path) : resolved;
}

// The folders of per-run files, and the names their files take.
struct RunFolder {
  const char* flag;
  const std::string& dir;
  std::regex names;
};

std::vector<RunFolder> RunFolders(const BatchOptions& options) {
  const std::string manifest = std::string("|") + kManifestName;
  return {{"--png", options.pngDir, std::regex("run-[0-9]+-(map|chart)\\.png" + manifest)},
          {"--movie", options.movieDir, std::regex("run-[0-9]+\\.gif" + manifest)},
          {"--lattices", options.latticesDir, std::regex("run-[0-9]+-(start|final|round-[0-9]+)\\.txt" + manifest)}};
}

// The per-run outputs and their options, for the folders' manifest.
std::string RecordedOutputs(const BatchOptions& options) {
  std::string text;
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
  const PictureStyle& style = options.pictures;
  const std::string drawn = (style.cell > 0 ? ", cell " + std::to_string(style.cell) : std::string()) +
                            (style.wholeRunChart ? ", whole-run chart" : "");
  if (!options.pngDir.empty()) add("pictures" + drawn);
  if (!options.movieDir.empty())
    add("movies, delay " + std::to_string(options.movieDelayMs) + " ms, hold " + std::to_string(options.movieHoldMs) +
        " ms, every " + std::to_string(options.movieEvery) + " updates" + drawn);
  if (!options.latticesDir.empty())
    add(options.latticeEvery > 0 ? "lattices, every " + std::to_string(options.latticeEvery) + " rounds" : "lattices");
  return text;
}

// Claims the folders the output files are staged beside: not those of
// devices and FIFOs, written through.
void ClaimFileFolders(const BatchOptions& options, FolderClaims& claims) {
  for (const std::string* file : {&options.finalFile, &options.summaryFile, &options.csvFile, &options.populationsFile,
                                  &options.clusterSizesFile})
    if (std::error_code error;
        !file->empty() && !NamesStandardOutput(*file) &&
        (!fs::exists(fs::status(*file, error)) || fs::is_regular_file(fs::status(*file, error)))) {
      const fs::path target = FollowLinks(*file);
      claims.Claim(target.parent_path().empty() ? fs::path(".") : target.parent_path(), false);
    }
}

// The claims, kept among the outputs so that they last until the commit has ended.
class HeldClaims final : public RunOutput {
 public:
  explicit HeldClaims(std::unique_ptr<FolderClaims> claims) : claims_(std::move(claims)) {}
  void Add(int, const ModelParams&, const RunRecord&) override {}
  void Finish() override {}
  void Collect(CommitList&) override {}

 private:
  std::unique_ptr<FolderClaims> claims_;
};

// Refuses `path` when one of the folders writes a file of its name.
void RefuseRunFolderFiles(const std::string& path, const fs::path& resolved, const std::vector<RunFolder>& folders) {
  for (const RunFolder& folder : folders)
    if (!folder.dir.empty() && resolved.parent_path() == Resolved(folder.dir) &&
        std::regex_match(resolved.filename().string(), folder.names))
      throw InputError(path + ": names a file that " + folder.flag + " " + folder.dir + " writes");
}

// Refuses --cell, --png or --movie when a picture of a run of `runs` would
// grow larger than the window's scale allows or its file holds.
void CheckPictureSizes(const BatchOptions& options, RunRange runs) {
  const SweepPlan& plan = options.plan;
  plan.ForEachPoint(runs, [&](std::int64_t index) {
    const ModelParams point = plan.grid.At(index);
    if (options.pictures.cell > 0) CheckMapCell("--cell", options.pictures.cell, point.width, point.height);
    if (!options.pngDir.empty()) CheckPictureSize("--png", options.pictures, point.width, point.height);
    if (!options.movieDir.empty()) CheckPictureSize("--movie", options.pictures, point.width, point.height);
  });
}

}  // namespace

std::vector<std::unique_ptr<RunOutput>> OutputsFromFlags(const BatchOptions& options, RunRange runs,
                                                         bool standardOutputFree, std::uint64_t base,
                                                         std::vector<std::string>& notices) {
  const std::pair<const char*, const std::string*> files[] = {{"--final", &options.finalFile},
                                                              {"--summary", &options.summaryFile},
                                                              {"--csv", &options.csvFile},
                                                              {"--populations", &options.populationsFile},
                                                              {"--cluster-sizes", &options.clusterSizesFile}};
  const std::vector<RunFolder> folders = RunFolders(options);
  std::vector<fs::path> seen;
  const fs::path input = options.initFile.empty() ? fs::path() : Resolved(options.initFile);
  if (!input.empty()) RefuseRunFolderFiles(options.initFile, input, folders);
  for (const auto& [flag, path] : files) {
    if (path->empty()) continue;
    const fs::path resolved = Resolved(*path);
    // Two outputs committed to one file would silently lose the first.
    if (std::find(seen.begin(), seen.end(), resolved) != seen.end()) throw InputError(*path + ": named as two outputs");
    if (resolved == input) throw InputError(*path + ": names the --init lattice, which it would overwrite");
    RefuseRunFolderFiles(*path, resolved, folders);
    if (NamesStandardOutput(*path) && !standardOutputFree)
      throw InputError(std::string(flag) + " " + *path + ": standard output already carries the run's log");
    seen.push_back(resolved);
  }

  CheckPictureSizes(options, runs);
  // The drawing code loads before any output is made, so that a failure leaves every file as it was.
  const DrawingOutputs* drawing = nullptr;
  if (!options.pngDir.empty()) drawing = &LoadDrawingOutputs("--png", "pictures");
  if (!options.movieDir.empty() && !drawing) drawing = &LoadDrawingOutputs("--movie", "movies");

  // One manifest for every folder, so that folders may coincide. It reads
  // every grid point, so a shard of a large grid pays for it only when a
  // folder of per-run files needs it.
  const bool anyFolder = std::any_of(folders.begin(), folders.end(), [](const RunFolder& f) { return !f.dir.empty(); });
  const std::string manifest = anyFolder ? SweepManifest(options.plan, base, RecordedOutputs(options)) : std::string();
  auto claims = std::make_unique<FolderClaims>(manifest);
  const FolderPlan plan{"", options.plan.TotalRuns(), runs, manifest, options.replace, claims.get()};
  const auto folder = [&plan](const std::string& dir) {
    FolderPlan inFolder = plan;
    inFolder.dir = dir;
    return inFolder;
  };
  std::vector<std::unique_ptr<RunOutput>> outputs;
  // The pictures first: their folder is made when missing, and other outputs may go into it.
  if (!options.pngDir.empty()) outputs.push_back(drawing->pictures(folder(options.pngDir), options.pictures));
  if (!options.movieDir.empty())
    outputs.push_back(drawing->movies(
        folder(options.movieDir), {options.movieDelayMs, options.movieHoldMs, options.movieEvery}, options.pictures));
  if (!options.latticesDir.empty())
    outputs.push_back(LatticesOutput(folder(options.latticesDir), options.latticeEvery));
  ClaimFileFolders(options, *claims);
  if (!options.finalFile.empty()) outputs.push_back(FinalLatticeOutput(options.finalFile, runs.last));
  if (!options.summaryFile.empty())
    outputs.push_back(CsvOutput(options.summaryFile, SweepSummaryColumns(options.plan), false));
  if (!options.csvFile.empty()) outputs.push_back(CsvOutput(options.csvFile, SweepRoundsColumns(options.plan), true));
  if (!options.populationsFile.empty()) outputs.push_back(PopulationsOutput(options.populationsFile));
  if (!options.clusterSizesFile.empty()) outputs.push_back(ClusterSizesOutput(options.clusterSizesFile));
  notices = claims->TakeNotices();
  outputs.push_back(std::make_unique<HeldClaims>(std::move(claims)));
  return outputs;
}

}  // namespace vestrel
