#include "batch/batch_run.h"

#include <algorithm>
#include <memory>

#include "batch/log_view.h"
#include "model/log_lines.h"
#include "model/random.h"
#include "model/run_driver.h"
#include "model/state.h"

namespace vestrel {
namespace {

static_assert(std::ranges::all_of(kOpinionPresets, [](const auto& p) { return p.opinionCount <= kReportedOpinions; }));

RoundRecord RoundOf(std::int32_t changes, const ModelState& state) {
  RoundRecord round{changes, {}};
  std::copy_n(state.Population[1].begin(), kReportedOpinions + 1, round.population.begin());
  return round;
}

}  // namespace

std::uint64_t RunSeed(std::uint64_t base, std::uint64_t run) {
  if (run == 1) return base;
  std::uint64_t mix = base ^ run;
  return SplitMix64(mix);
}

RunRecord PlayRun(const Settings& settings, std::uint64_t seed, const LatticeGrid* start, std::ostream* log) {
  auto state = std::make_unique<ModelState>();  // too large for the stack
  state->Rng = Random::Seeded(seed);
  LogView view(log);
  RunDriver driver(*state, settings, view);
  if (start != nullptr) driver.StartFrom(*start);

  RunRecord record;
  record.seed = seed;
  driver.ReadRunSettings();
  driver.InitRun();
  record.series.push_back(RoundOf(0, *state));
  do {
    driver.PlayRound();
    record.series.push_back(RoundOf(driver.State().Changes, *state));
  } while (!driver.State().StopRequested);
  view.AppendLog(kEndOfJob);

  record.rounds = driver.State().Round;
  record.stopReasons = driver.State().StopReasons;
  record.finalLattice = state->Lattice;
  return record;
}

}  // namespace vestrel
