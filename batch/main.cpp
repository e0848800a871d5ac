// vestrel-batch: the opinion model without a window, for studies of many runs.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "batch/atomic_file.h"
#include "batch/batch_error.h"
#include "batch/batch_run.h"
#include "batch/grid_report.h"
#include "batch/lattice_file.h"
#include "batch/options.h"
#include "batch/parallel_runs.h"
#include "batch/picture_files.h"
#include "batch/platform.h"
#include "batch/progress.h"
#include "batch/reports.h"
#include "model/random.h"

namespace vestrel {
namespace {

// The file a path names, so that "a.csv" and "./a.csv" compare equal. A path
// that cannot be resolved is kept as it is; PendingFile says what is wrong.
std::filesystem::path Resolved(const std::string& path) {
  std::error_code error;
  auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? std::filesystem::path(path) : resolved;
}

// The output files, each created up front so that a path that cannot be
// written stops the program before any run.
struct Outputs {
  std::unique_ptr<PendingFile> finalLattice, summary, rounds;

  explicit Outputs(const BatchOptions& options) {
    std::vector<std::filesystem::path> seen;
    for (const auto& [file, path] : {std::pair{&finalLattice, options.finalFile},
                                     {&summary, options.summaryFile},
                                     {&rounds, options.csvFile}}) {
      if (path.empty()) continue;
      // Two outputs renamed onto one file would silently lose the first.
      const auto resolved = Resolved(path);
      if (std::find(seen.begin(), seen.end(), resolved) != seen.end())
        throw BatchError(path + ": named as two outputs");
      seen.push_back(resolved);
      *file = std::make_unique<PendingFile>(path);
    }
  }

  std::vector<PendingFile*> All() const {
    std::vector<PendingFile*> all;
    for (PendingFile* file : {finalLattice.get(), summary.get(), rounds.get()})
      if (file != nullptr) all.push_back(file);
    return all;
  }
};

// The smallest number of opinions among the grid's presets: a start lattice
// must suit every run.
int FewestOpinions(const std::vector<ModelParams>& grid) {
  int fewest = kMaxOpinions;
  for (const ModelParams& p : grid) fewest = std::min(fewest, p.opinionCount);
  return fewest;
}

int Jobs(int asked) {
  if (asked > 0) return asked;
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int RunBatch(int argc, char** argv) {
  std::optional<BatchOptions> options = ParseOptions(argc, argv, std::cout);
  if (!options) return 0;
  std::optional<LatticeGrid> start;
  if (!options->initFile.empty()) start = ReadLatticeFile(options->initFile, FewestOpinions(options->grid));
  FitGrid(*options, start ? &*start : nullptr);
  const std::vector<ModelParams>& grid = options->grid;
  const int total = options->TotalRuns();
  const RunRange range = ShardRange(total, options->shard);
  const bool single = total == 1;  // prints the run's log, as the window does
  if (!options->finalFile.empty() && range.last < range.first)
    throw BatchError("--final: shard " + std::to_string(options->shard.index) + "/" +
                     std::to_string(options->shard.count) + " holds no runs, so it has no final lattice");

  Outputs outputs(*options);
  std::unique_ptr<PictureWriter> pictures;
  if (!options->pngDir.empty()) pictures = std::make_unique<PictureWriter>(options->pngDir, total);

  const std::uint64_t base = options->seed ? *options->seed : Random::Clocked().Next();
  if (!options->seed && single) std::cerr << "vestrel-batch: seed " << base << '\n';

  if (outputs.summary) outputs.summary->Write(SummaryHeader());
  if (outputs.rounds) outputs.rounds->Write(RoundsHeader());
  GridReport report(grid);
  Progress progress(std::cerr, !single && !options->quiet && platform::StandardErrorIsTerminal(),
                    std::max(0, range.last - range.first + 1));
  const auto pointOf = [&](int run) { return (run - 1) / options->runs; };

  PlayInOrder(
      range, Jobs(options->jobs),
      [&](int run) {
        return PlayRun(grid[pointOf(run)], options->SeedOf(base, run), start ? &*start : nullptr,
                       single ? &std::cout : nullptr, options->ringScan);
      },
      [&](int run, RunRecord& record) {
        const ModelParams& settings = grid[pointOf(run)];
        const int opinionCount = settings.opinionCount;
        if (!single) {
          progress.Clear();
          std::cout << RunLine(run, record, opinionCount) << '\n';
        }
        if (outputs.summary) outputs.summary->Write(SummaryRow(run, record, settings));
        if (outputs.rounds) outputs.rounds->Write(RoundsRows(run, record, settings));
        if (outputs.finalLattice && run == range.last) outputs.finalLattice->Write(FormatLattice(record.finalLattice));
        if (pictures) pictures->Write(run, record, opinionCount);
        report.Add(pointOf(run), record);
      },
      [&](int done) { progress.Update(done); });
  progress.Clear();
  if (!single) std::cout << '\n' << report.Table();

  // Every output is complete before any replaces its old file.
  for (PendingFile* file : outputs.All()) file->Finish();
  if (!std::cout.flush()) throw BatchError("standard output: cannot write");
  for (PendingFile* file : outputs.All()) file->Commit();
  return 0;
}

}  // namespace
}  // namespace vestrel

int main(int argc, char** argv) {
  vestrel::platform::UseBinaryStandardStreams();
  try {
    return vestrel::RunBatch(argc, argv);
  } catch (const vestrel::BatchError& e) {
    std::cerr << "vestrel-batch: " << e.what() << '\n';
    return 2;
  }
}
