// --lattices: each run's lattice at its start, every few rounds and at its
// end, written by a watch on the thread that plays the run.

#include <memory>
#include <string>

#include "batch/lattice_file.h"
#include "batch/output_folder.h"
#include "batch/run_output.h"

namespace vestrel {
namespace {

class LatticeWatch final : public RunWatch {
 public:
  LatticeWatch(OutputFolder& folder, int run, int every, int roundDigits)
      : folder_(folder), run_(run), every_(every), roundDigits_(roundDigits) {}

  void RoundEnded(const LatticeGrid& lattice, const RunRecord& record) override {
    if (record.rounds == 0) {
      Stage("-start.txt", lattice);
    } else if (every_ > 0 && record.rounds % every_ == 0) {
      std::string round = std::to_string(record.rounds);
      round.insert(0, round.size() < static_cast<std::size_t>(roundDigits_) ? roundDigits_ - round.size() : 0, '0');
      Stage("-round-" + round + ".txt", lattice);
    }
  }
  void Finished(const RunRecord& record) override { Stage("-final.txt", record.finalLattice); }

 private:
  void Stage(const std::string& suffix, const LatticeGrid& lattice) {
    auto file = std::make_unique<StagedFile>(folder_.FileOf(run_, suffix).string());
    file->Write(FormatLattice(lattice));
    file->Finish();
    folder_.Stage(std::move(file));
  }

  OutputFolder& folder_;
  int run_;
  int every_;
  int roundDigits_;
};

class Lattices final : public FolderOutput {
 public:
  Lattices(const std::string& dir, int every, int totalRuns, RunRange runs)
      : FolderOutput("lattices", dir, totalRuns, runs, {"-start.txt", "-final.txt"}),
        every_(every) {}

  std::unique_ptr<RunWatch> Watch(int run, const ModelParams& params) override {
    // As many digits as the round limit has, four at least, so the names sort.
    const int digits = std::max<int>(4, static_cast<int>(std::to_string(params.roundLimit).size()));
    return std::make_unique<LatticeWatch>(folder_, run, every_, digits);
  }

 private:
  int every_;
};

}  // namespace

std::unique_ptr<RunOutput> LatticesOutput(const std::string& dir, int every, int totalRuns, RunRange runs) {
  return std::make_unique<Lattices>(dir, every, totalRuns, runs);
}

}  // namespace vestrel
