/*
 * Turns a sweep's run records into staged tables and a lattice file, then commits them together.
 * Each output built here writes into its own StagedFile as Add takes the records in run order, and
 * the tables write their header at construction. FinishAndCommit finishes the outputs, collects
 * pointers to their staged files and puts the files in place. Those pointers lead into the
 * outputs, which must therefore outlive the commit.
 */
#include "batch/run_output.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "batch/commit.h"
#include "experiment/cluster_tables.h"
#include "experiment/lattice_file.h"
#include "experiment/opinion_tables.h"

namespace vestrel {
namespace {

class Csv final : public RunOutput {
 public:
  Csv(const std::string& path, std::vector<TableColumn> columns, bool perRound)
      : file_(path), columns_(std::move(columns)), perRound_(perRound) {
    // Uses columns_, as the parameter has been moved from. Written here, the header stands even in
    // a table that gets no rows.
    file_.Write(CsvHeader(columns_));
  }
  // Row by row into the staged file: a long run's table as one text would
  // take many times the run's record.
  void Add(int run, const ModelParams&, const RunRecord& record) override {
    WriteCsvRows(columns_, run, record, perRound_, [&](std::string_view row) { file_.Write(row); });
  }
  // A table per round needs the whole series; answering false would let the sweep drop the rounds
  // between the start and the latest.
  bool ReadsEveryRound() const override { return perRound_; }
  void Finish() override { file_.Finish(); }
  void Collect(CommitList& commit) override { commit.files.push_back(&file_); }

 private:
  StagedFile file_;
  std::vector<TableColumn> columns_;
  bool perRound_;
};

// A long table of rows per run that `rows` gives, under `header`.
class LongTable final : public RunOutput {
 public:
  // `rows(run, record, write)` hands a run's rows to `write` one at a time.
  using Rows = void (*)(int, const RunRecord&, const std::function<void(std::string_view)>&);
  LongTable(const std::string& path, const std::string& header, Rows rows, bool everyRound)
      : file_(path), rows_(rows), everyRound_(everyRound) {
    file_.Write(header);
  }
  bool ReadsEveryRound() const override { return everyRound_; }
  void Add(int run, const ModelParams&, const RunRecord& record) override {
    rows_(run, record, [&](std::string_view row) { file_.Write(row); });
  }
  void Finish() override { file_.Finish(); }
  void Collect(CommitList& commit) override { commit.files.push_back(&file_); }

 private:
  StagedFile file_;
  Rows rows_;
  bool everyRound_;
};

class FinalLattice final : public RunOutput {
 public:
  FinalLattice(const std::string& path, int lastRun) : file_(path), lastRun_(lastRun) {}
  void Add(int run, const ModelParams&, const RunRecord& record) override {
    // Only the chosen run's lattice is written, so if `lastRun` is never added the staged file
    // stays empty and is committed that way.
    if (run == lastRun_) file_.Write(FormatLattice(record.finalLattice, record.params.opinionCount));
  }
  void Finish() override { file_.Finish(); }
  void Collect(CommitList& commit) override { commit.files.push_back(&file_); }

 private:
  StagedFile file_;
  int lastRun_;
};

}  // namespace

std::unique_ptr<RunOutput> CsvOutput(const std::string& path, std::vector<TableColumn> columns, bool perRound) {
  return std::make_unique<Csv>(path, std::move(columns), perRound);
}

std::unique_ptr<RunOutput> PopulationsOutput(const std::string& path) {
  return std::make_unique<LongTable>(path, PopulationsHeader(), WritePopulationsRows, true);
}

std::unique_ptr<RunOutput> ClusterSizesOutput(const std::string& path) {
  // Captures nothing, so it converts to the plain function pointer that Rows is.
  const LongTable::Rows rows = [](int run, const RunRecord& record,
                                  const std::function<void(std::string_view)>& write) {
    write(ClusterSizesRows(run, record));  // a few rows a run
  };
  return std::make_unique<LongTable>(path, ClusterSizesHeader(), rows, false);
}

std::unique_ptr<RunOutput> FinalLatticeOutput(const std::string& path, int lastRun) {
  return std::make_unique<FinalLattice>(path, lastRun);
}

std::vector<std::string> FinishAndCommit(const std::vector<std::unique_ptr<RunOutput>>& outputs) {
  // All outputs finish before anything is collected, so a failed last write throws before this
  // function commits anything.
  for (const auto& output : outputs) output->Finish();
  CommitList commit;
  for (const auto& output : outputs) output->Collect(commit);
  std::vector<Replacement> replacements;
  for (StagedFile* file : commit.files)
    if (file->WritesThrough())
      file->Commit();
    else
      replacements.push_back(file->ToReplace());
  // An empty first path marks a removal: there is nothing to put in place of `gone`.
  for (const std::filesystem::path& gone : commit.gone) replacements.push_back({{}, gone});
  std::vector<std::string> said = CommitReplacements(replacements);
  // Reached only once the replacements have succeeded. If they throw, the files stay unmarked and
  // their destructors remove the staging files.
  for (StagedFile* file : commit.files) file->Committed();
  return said;
}

bool AnyReadsEveryRound(const std::vector<std::unique_ptr<RunOutput>>& outputs) {
  return std::any_of(outputs.begin(), outputs.end(), [](const auto& output) { return output->ReadsEveryRound(); });
}

}  // namespace vestrel
