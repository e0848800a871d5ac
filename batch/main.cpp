// vestrel-batch: the opinion model without a window, for studies of many runs.

#include <algorithm>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_error.h"
#include "batch/batch_run.h"
#include "batch/grid_report.h"
#include "batch/lattice_file.h"
#include "batch/options.h"
#include "batch/outputs_from_flags.h"
#include "batch/parallel_runs.h"
#include "batch/platform.h"
#include "batch/progress.h"
#include "batch/reports.h"
#include "batch/staged_file.h"
#include "model/random.h"

namespace vestrel {
namespace {

// Exit status for a fault of the program itself, never of its input.
constexpr int kInternalFault = 3;

// A stop signal arrived: the sweep ends with every file as it was.
struct Interrupted {
  int signal;
};

void StopIfSignalled() {
  if (const int signal = platform::CaughtStopSignal()) throw Interrupted{signal};
}

int Jobs(int asked) {
  if (asked > 0) return asked;
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void CheckStandardOutput() {
  if (!std::cout.flush()) throw BatchError("standard output: cannot write");
}

int RunBatch(int argc, char** argv) {
  std::optional<BatchOptions> options = ParseOptions(argc, argv, std::cout);
  if (!options) {  // --help or --version
    CheckStandardOutput();
    return 0;
  }
  const int total = options->TotalRuns();
  const RunRange range = ShardRange(total, options->shard);
  const bool single = total == 1;  // prints the run's log, as the window does
  if (!options->finalFile.empty() && range.last < range.first)
    throw BatchError("--final: shard " + std::to_string(options->shard.index) + "/" +
                     std::to_string(options->shard.count) + " holds no runs, so it has no final lattice");

  std::optional<LatticeGrid> start;
  if (!options->initFile.empty()) start = ReadLatticeFile(options->initFile, FewestOpinions(*options, range));
  FitGrid(*options, start ? &*start : nullptr, range);
  // An output sent to standard output takes the place of the run lines and the report.
  const bool toStandardOutput = NamesStandardOutput(options->summaryFile) || NamesStandardOutput(options->csvFile) ||
                                NamesStandardOutput(options->finalFile);
  const auto outputs = OutputsFromFlags(*options, range, !single);

  const std::uint64_t base = options->seed ? *options->seed : Random::Clocked().Next();
  if (!options->seed && single) std::cerr << "vestrel-batch: seed " << base << '\n';

  GridReport report;
  Progress progress(std::cerr, !single && !options->quiet && platform::StandardErrorIsTerminal(),
                    std::max(0, range.last - range.first + 1));
  try {
    PlayInOrder(
        range, std::min(Jobs(options->jobs), kMostJobs),
        [&](int run) {
          const ModelParams point = options->PointOf(run);
          std::vector<std::unique_ptr<RunWatch>> watches;
          RunExtras extras{options->stopOnCycle, {}};
          for (const auto& output : outputs)
            if (auto watch = output->Watch(run, point)) extras.watches.push_back(watches.emplace_back(std::move(watch)).get());
          return PlayRun(point, options->SeedOf(base, run), start ? &*start : nullptr, single ? &std::cout : nullptr,
                         options->ringScan, StopIfSignalled, extras);
        },
        [&](int run, RunRecord& record) {
          StopIfSignalled();
          const ModelParams point = options->PointOf(run);
          if (!single && !toStandardOutput) {
            progress.Clear();
            std::cout << RunLine(run, record, point.opinionCount) << '\n';
          }
          if (!std::cout) throw BatchError("standard output: cannot write");
          for (const auto& output : outputs) output->Add(run, point, record);
          report.Add(options->PointIndexOf(run), point, record);
        },
        [&](int done) { progress.Update(done); });
  } catch (...) {
    progress.Clear();
    throw;
  }
  progress.Clear();
  if (!single && !toStandardOutput) std::cout << '\n' << report.Table();
  CheckStandardOutput();
  StopIfSignalled();
  // From here on the outputs take their places; a signal now no longer stops that.
  FinishAndCommit(outputs);
  return 0;
}

// One line on standard error, whatever bytes the message carries: control
// characters (a newline in a value could forge a second line) are shown by code.
void Report(const std::string& message) {
  std::string line = "vestrel-batch: ";
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      constexpr char kHex[] = "0123456789ABCDEF";
      line += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
    } else {
      line += c;
    }
  }
  std::cerr << line << '\n';
}

}  // namespace
}  // namespace vestrel

int main(int argc, char** argv) {
  using namespace vestrel;
  platform::OpenStandardStreams();
  platform::UseBinaryStandardStreams();
  platform::CatchStopSignals();
  try {
    return RunBatch(argc, argv);
  } catch (const BatchError& e) {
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
