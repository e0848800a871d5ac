// A minimal host of the model: plays one seeded run on a 60 x 40 torus with
// three opinions and prints the population of each opinion after the start
// and after every round. It includes only the model's public headers.
//
//   build/examples/seeded_run [seed]

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "model/null_view.h"
#include "model/params.h"
#include "model/presets.h"
#include "model/run_driver.h"
#include "model/run_hooks.h"
#include "model/state.h"

namespace {

// Prints one line per round: the round, then the agents of each opinion.
class PopulationPrinter final : public vestrel::RunHooks {
 public:
  void RoundEnded(const vestrel::ModelState& state, const vestrel::RunState& run) override {
    std::printf("%d", run.Round);
    for (int k = 1; k <= state.OpinionCount; ++k) std::printf(" %d", state.Population[1][k]);
    std::printf("\n");
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 7;

  vestrel::ModelParams params;  // the defaults: 24 rings, 1 / d^4, self-influence, accumulative
  params.width = 60;
  params.height = 40;
  params.rings = 9;
  params.roundLimit = 100;
  vestrel::UsePreset(params, *vestrel::FindPreset("4:3:3"));
  vestrel::CheckParams(params);  // throws InputError for a run no lattice can play

  auto state = std::make_unique<vestrel::ModelState>();
  state->Rng = vestrel::Random::Seeded(seed);
  vestrel::NullView nothingShown;
  PopulationPrinter printer;
  vestrel::RunDriver(*state, params, nothingShown, printer).Run();
  return 0;
}
