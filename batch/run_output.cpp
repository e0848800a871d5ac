#include "batch/run_output.h"

#include <algorithm>

#include "batch/commit.h"
#include "experiment/lattice_file.h"
#include "experiment/opinion_tables.h"

namespace vestrel {
namespace {

class Csv final : public RunOutput {
 public:
  Csv(const std::string& path, std::vector<TableColumn> columns, bool perRound)
      : file_(path), columns_(std::move(columns)), perRound_(perRound) {
    file_.Write(CsvHeader(columns_));
  }
  // Row by row into the staged file: a long run's table as one text would
  // take many times the run's record.
  void Add(int run, const ModelParams&, const RunRecord& record) override {
    WriteCsvRows(columns_, run, record, perRound_, [&](std::string_view row) { file_.Write(row); });
  }
  bool ReadsEveryRound() const override { return perRound_; }
  void Finish() override { file_.Finish(); }
  void Collect(CommitList& commit) override { commit.files.push_back(&file_); }

 private:
  StagedFile file_;
  std::vector<TableColumn> columns_;
  bool perRound_;
};

class Populations final : public RunOutput {
 public:
  explicit Populations(const std::string& path) : file_(path) { file_.Write(PopulationsHeader()); }
  bool ReadsEveryRound() const override { return true; }
  void Add(int run, const ModelParams&, const RunRecord& record) override {
    WritePopulationsRows(run, record, [&](std::string_view row) { file_.Write(row); });
  }
  void Finish() override { file_.Finish(); }
  void Collect(CommitList& commit) override { commit.files.push_back(&file_); }

 private:
  StagedFile file_;
};

class FinalLattice final : public RunOutput {
 public:
  FinalLattice(const std::string& path, int lastRun) : file_(path), lastRun_(lastRun) {}
  void Add(int run, const ModelParams&, const RunRecord& record) override {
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

std::unique_ptr<RunOutput> PopulationsOutput(const std::string& path) { return std::make_unique<Populations>(path); }

std::unique_ptr<RunOutput> FinalLatticeOutput(const std::string& path, int lastRun) {
  return std::make_unique<FinalLattice>(path, lastRun);
}

std::vector<std::string> FinishAndCommit(const std::vector<std::unique_ptr<RunOutput>>& outputs) {
  for (const auto& output : outputs) output->Finish();
  CommitList commit;
  for (const auto& output : outputs) output->Collect(commit);
  std::vector<Replacement> replacements;
  for (StagedFile* file : commit.files)
    if (file->WritesThrough())
      file->Commit();
    else
      replacements.push_back(file->ToReplace());
  for (const std::filesystem::path& gone : commit.gone) replacements.push_back({{}, gone});
  std::vector<std::string> said = CommitReplacements(replacements);
  for (StagedFile* file : commit.files) file->Committed();
  return said;
}

bool AnyReadsEveryRound(const std::vector<std::unique_ptr<RunOutput>>& outputs) {
  return std::any_of(outputs.begin(), outputs.end(), [](const auto& output) { return output->ReadsEveryRound(); });
}

}  // namespace vestrel
