#pragma once
// A folder of per-run output files (--png, --movie, --lattices), named
// run-NNNN<suffix> with as many digits as the sweep's last run needs, four
// at least, so that the names sort in run order. The folder is made when
// missing, with any missing folders above it, and those made are removed
// again when the sweep fails and leaves them empty. The
// files are staged, from any thread, and take their places together.
//
// The folder holds one sweep's files: its manifest (kManifestName) names the
// sweep, shards of one sweep share it, and the files of another sweep are
// refused, or with `replace` removed at the commit.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "batch/folder_claims.h"
#include "batch/run_output.h"
#include "batch/staged_file.h"
#include "experiment/shard.h"

namespace vestrel {

// `number` as a file name shows it: with as many digits as `largest` has,
// four at least, zeros in front, so that the names sort in order.
std::string NumberInName(int number, int largest);

// Where a sweep's per-run files go, and which sweep it is.
struct FolderPlan {
  std::string dir;
  int totalRuns = 0;
  RunRange runs;
  std::string manifest;            // SweepManifest
  bool replace = false;            // the files of another sweep there go at the commit
  FolderClaims* claims = nullptr;  // where the folder is claimed for the sweep, and those its links lead to
};

class OutputFolder {
 public:
  // Makes the plan's folder when it is missing, claims it (and the folders
  // its run files' links lead to) for the sweep, and checks that files can be
  // written into it, that no folder there has the name of a run's file
  // (run-N followed by one of `suffixes`, patterns like
  // "-round-[0-9]+\\.txt"), and that it holds no other sweep's files.
  // Throws InputError naming the path and what fails, the files called
  // `what` ("pictures").
  OutputFolder(const std::string& what, const FolderPlan& plan, std::initializer_list<std::string_view> suffixes);
  // Removes every staged file unless committed, and the folder when it was
  // made here and is empty.
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  std::filesystem::path FileOf(int run, std::string_view suffix) const;
  // Keeps a staged file until the commit; safe to call from several threads.
  void Stage(std::unique_ptr<StagedFile> file);
  // The staged files, and the other sweep's files that go.
  void Collect(CommitList& commit);

 private:
  // Removes the folders made here, from dir_ out to outermostMade_, each
  // while it is empty.
  void RemoveMadeFolders() const;
  // Refuses the folder when it holds another sweep's files, or, replacing,
  // notes them all as going.
  void CheckSweep(const FolderPlan& plan, std::vector<std::filesystem::path>& runFiles);

  std::filesystem::path dir_;
  std::filesystem::path outermostMade_;  // empty when dir_ was there
  FolderClaims* claims_;
  int totalRuns_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<StagedFile>> staged_;
  std::vector<std::filesystem::path> replaced_;  // another sweep's files
};

// An output whose watches stage each run's files in a folder while the run
// plays, so the record itself adds nothing.
class FolderOutput : public RunOutput {
 public:
  FolderOutput(const std::string& what, const FolderPlan& plan, std::initializer_list<std::string_view> suffixes)
      : folder_(what, plan, suffixes) {}
  void Add(int, const ModelParams&, const RunRecord&) override {}
  void Finish() override {}
  void Collect(CommitList& commit) override { folder_.Collect(commit); }

 protected:
  OutputFolder folder_;
};

}  // namespace vestrel
