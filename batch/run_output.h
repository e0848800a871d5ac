#pragma once
// One output of a sweep behind one interface: it takes each run's record in
// run order, stages what it will write, and puts it in place only when the
// whole sweep has succeeded. The runner wires a list of them from its flags.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "batch/staged_file.h"
#include "experiment/batch_run.h"
#include "experiment/run_tables.h"
#include "experiment/run_watch.h"
#include "experiment/shard.h"
#include "model/params.h"

namespace vestrel {

// What a sweep's commit puts in place, and what it removes.
struct CommitList {
  std::vector<StagedFile*> files;
  std::vector<std::filesystem::path> gone;  // files of an earlier sweep that this one replaces
};

class RunOutput {
 public:
  virtual ~RunOutput() = default;

  // What watches run `run` while it plays, on the thread that plays it, or
  // nothing for an output that needs only the record. Called from several
  // threads at once; the watch lives until the run has ended.
  virtual std::unique_ptr<RunWatch> Watch(int /*run*/, const ModelParams& /*params*/) { return nullptr; }
  // Whether it reads every round of a record's series (a table or chart of
  // every round); a sweep whose outputs read none keeps only the start and
  // the latest round of each run.
  virtual bool ReadsEveryRound() const { return false; }

  // One run's record, in run order.
  virtual void Add(int run, const ModelParams& params, const RunRecord& record) = 0;
  // Stages whatever is left and checks every write.
  virtual void Finish() = 0;
  // Adds the staged files, and any old ones that go, to the commit.
  virtual void Collect(CommitList& commit) = 0;
};

// A CSV table of `columns`: a row per run, or with `perRound` per run and round.
std::unique_ptr<RunOutput> CsvOutput(const std::string& path, std::vector<TableColumn> columns, bool perRound);

// The long table of populations (opinion_tables.h), a row per run, round
// and opinion.
std::unique_ptr<RunOutput> PopulationsOutput(const std::string& path);

// The long table of each run's final cluster sizes of each opinion
// (cluster_tables.h), a row per run, opinion and size.
std::unique_ptr<RunOutput> ClusterSizesOutput(const std::string& path);

// The final lattice of run `lastRun`.
std::unique_ptr<RunOutput> FinalLatticeOutput(const std::string& path, int lastRun);

struct FolderPlan;
// Each run's start and final lattice, and every `every`-th round's (0 for
// none), as lattice files in the plan's folder.
std::unique_ptr<RunOutput> LatticesOutput(const FolderPlan& plan, int every);

// Finishes every output, then commits them: first what is written through
// (which may still fail, before any file is replaced), then the renames and
// removals, all of them or none. Returns a line for the user for each commit
// cut short that it put back first.
std::vector<std::string> FinishAndCommit(const std::vector<std::unique_ptr<RunOutput>>& outputs);

// Whether any of `outputs` reads every round of a record's series.
bool AnyReadsEveryRound(const std::vector<std::unique_ptr<RunOutput>>& outputs);

}  // namespace vestrel
