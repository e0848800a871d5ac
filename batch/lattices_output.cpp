// --lattices: each run's lattice at its start, every few rounds and at its
// end, written by a watch on the thread that plays the run.

#include <memory>
#include <string>

#include "batch/output_folder.h"
#include "batch/run_output.h"
#include "experiment/lattice_file.h"

namespace vestrel {
namespace {

class LatticeWatch final : public RunWatch {
 public:
  LatticeWatch(OutputFolder& folder, int run, int every, const ModelParams& params)
      : folder_(folder), run_(run), every_(every), roundLimit_(params.roundLimit), opinions_(params.opinionCount) {}

  void RoundEnded(const LatticeGrid& lattice, const RunRecord& record) override {
    // Round 0 is taken first because 0 is a multiple of every step and would otherwise get a round
    // file. With every_ at 5, rounds 5, 10 and 15 are written; at 0 none are, and the test for it
    // also keeps the remainder from dividing by zero.
    if (record.rounds == 0) {
      Stage("-start.txt", lattice);
    } else if (every_ > 0 && record.rounds % every_ == 0) {
      Stage("-round-" + NumberInName(record.rounds, roundLimit_) + ".txt", lattice);
    }
  }
  void Finished(const RunRecord& record) override { Stage("-final.txt", record.finalLattice); }

 private:
  void Stage(const std::string& suffix, const LatticeGrid& lattice) {
    auto file = std::make_unique<StagedFile>(folder_.FileOf(run_, suffix).string());
    file->Write(FormatLattice(lattice, opinions_));
    file->Finish();
    folder_.Stage(std::move(file));
  }

  OutputFolder& folder_;
  int run_;
  int every_;
  int roundLimit_;
  int opinions_;  // all of a run's files take the form of its count
};

class Lattices final : public FolderOutput {
 public:
  // The patterns match the three suffixes LatticeWatch stages; a new suffix there needs its
  // pattern here.
  Lattices(const FolderPlan& plan, int every)
      : FolderOutput("lattices", plan, {"-start\\.txt", "-final\\.txt", "-round-[0-9]+\\.txt"}), every_(every) {}

  std::unique_ptr<RunWatch> Watch(int run, const ModelParams& params) override {
    return std::make_unique<LatticeWatch>(folder_, run, every_, params);
  }

 private:
  int every_;
};

}  // namespace

std::unique_ptr<RunOutput> LatticesOutput(const FolderPlan& plan, int every) {
  return std::make_unique<Lattices>(plan, every);
}

}  // namespace vestrel
