// vestrel-batch: the opinion model without a window, for studies of many runs.

#include <algorithm>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/grid_report.h"
#include "batch/options.h"
#include "batch/outputs_from_flags.h"
#include "batch/progress.h"
#include "batch/shard_merge.h"
#include "batch/staged_file.h"
#include "batch/standard_output.h"
#include "experiment/batch_run.h"
#include "experiment/lattice_file.h"
#include "experiment/platform.h"
#include "experiment/reports.h"
#include "experiment/sweep_plan.h"
#include "model/input_error.h"
#include "model/large_table.h"
#include "model/random.h"

namespace vestrel {
namespace {

// Exit status for a fault of the program itself, never of its input.
constexpr int kInternalFault = 3;

// One line on standard error, whatever bytes the message carries.
void Report(const std::string& message) { std::cerr << "vestrel-batch: " << ShownByCode(message) << '\n'; }

// A stop signal arrived: the sweep ends with every file as it was.
using platform::Interrupted;

void StopIfSignalled() {
  if (const int signal = platform::CaughtStopSignal()) throw Interrupted{signal};
}

// Never destroyed: the C++ library flushes std::cout once more as the
// program ends, after the destructors of this file's objects have run.
StandardOutputBuffer& standardOutput = *new StandardOutputBuffer;

// A write to standard output that failed: the stop signal that cut it
// short, or the reason it failed.
void CheckStandardOutput() {
  if (std::cout.flush()) return;
  StopIfSignalled();
  throw InputError("standard output: cannot write: " + standardOutput.Error().message());
}

// `standardOutputOpen`: false when standard output was closed at the start.
int RunBatch(int argc, char** argv, bool standardOutputOpen) {
  std::optional<BatchOptions> options = ParseOptions(argc, argv, std::cout);
  if (!options) {  // --help or --version
    CheckStandardOutput();
    return 0;
  }
  SweepPlan& plan = options->plan;
  if (!options->merge.empty()) {
    MergeShards(plan, *plan.seed, options->merge.front(), {options->merge.begin() + 1, options->merge.end()});
    return 0;
  }
  const RunRange range = plan.Range();
  const bool single = plan.TotalRuns() == 1;  // prints the run's log, as the window does
  if (!options->finalFile.empty() && range.Count() == 0)
    throw InputError("--final: shard " + std::to_string(plan.shard.index) + "/" + std::to_string(plan.shard.count) +
                     " holds no runs, so it has no final lattice");

  // A file larger than the one size --size asks for goes wrong where it passes it.
  if (!options->initFile.empty())
    plan.start = ReadLatticeFile(options->initFile, plan.FewestOpinions(range),
                                 options->sizeGiven ? plan.OneSize(range) : std::nullopt);
  CheckPoints(plan, range, options->sizeGiven, options->initFile);
  // An output sent to standard output takes the place of the run lines and the report.
  const std::pair<const char*, const std::string*> tables[] = {{"--summary", &options->summaryFile},
                                                               {"--csv", &options->csvFile},
                                                               {"--populations", &options->populationsFile},
                                                               {"--cluster-sizes", &options->clusterSizesFile},
                                                               {"--final", &options->finalFile}};
  const bool toStandardOutput =
      std::ranges::any_of(tables, [](const auto& table) { return NamesStandardOutput(*table.second); });
  if (toStandardOutput && !standardOutputOpen)
    for (const auto& [flag, path] : tables)
      if (NamesStandardOutput(*path))
        throw InputError(std::string(flag) + " " + *path + ": cannot write: standard output is closed");
  const std::uint64_t base = plan.seed ? *plan.seed : Random::Clocked().Next();
  std::vector<std::string> notices;
  const auto outputs = OutputsFromFlags(*options, range, !single, base, notices);
  for (const std::string& notice : notices) Report(notice);
  // The run lines, the report and the summary need only each run's start and last round.
  plan.keepRounds = AnyReadsEveryRound(outputs);
  if (!plan.seed && single) std::cerr << "vestrel-batch: seed " << base << '\n';

  GridReport report;
  Progress progress(std::cerr, !single && !options->quiet && platform::StandardErrorIsTerminal(), range.Count());
  SweepHooks hooks;
  hooks.watches = [&](int run, const ModelParams& point) {
    std::vector<std::unique_ptr<RunWatch>> watches;
    for (const auto& output : outputs)
      if (auto watch = output->Watch(run, point)) watches.push_back(std::move(watch));
    return watches;
  };
  hooks.log = &std::cout;
  hooks.poll = StopIfSignalled;
  hooks.finished = [&](int run, const ModelParams& point, RunRecord& record) {
    StopIfSignalled();
    if (!single && !toStandardOutput) {
      progress.Clear();
      std::cout << RunLine(run, record, point.opinionCount) << '\n';
    }
    CheckStandardOutput();
    for (const auto& output : outputs) output->Add(run, point, record);
    report.Add(plan.PointIndexOf(run), point, record);
  };
  hooks.progress = [&](int done) { progress.Update(done); };
  try {
    PlaySweep(plan, base, range, hooks);
  } catch (...) {
    progress.Clear();
    throw;
  }
  progress.Clear();
  if (!single && !toStandardOutput) std::cout << '\n' << report.Table();
  CheckStandardOutput();
  StopIfSignalled();
  // From here on the outputs take their places; a signal now no longer stops that.
  for (const std::string& notice : FinishAndCommit(outputs)) Report(notice);
  return 0;
}

}  // namespace
}  // namespace vestrel

int main(int argc, char** argv) {
  using namespace vestrel;
  const bool standardOutputOpen = platform::OpenStandardStreams();
  platform::UseBinaryStandardStreams();
  platform::CatchStopSignals();
  SetLargeTableAdvice(platform::AdviseHugePages);
  std::cout.rdbuf(&standardOutput);
  try {
    return RunBatch(argc, argv, standardOutputOpen);
  } catch (const InputError& e) {
    Report(e.what());
    return 2;
  } catch (const Interrupted& stop) {
    Report("stopped by " + platform::SignalName(stop.signal) + "; every file is as it was");
    return 128 + stop.signal;
  } catch (const std::bad_alloc&) {
    Report("out of memory");
    return 2;
  } catch (const std::exception& e) {
    Report(std::string("internal error: ") + e.what());
    return kInternalFault;
  }
}
