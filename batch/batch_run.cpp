#include "batch/batch_run.h"

#include <algorithm>
#include <memory>

#include "batch/log_view.h"
#include "model/log_lines.h"
#include "batch/setting_names.h"
#include "model/random.h"
#include "model/run_driver.h"
#include "model/seeds.h"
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

std::string PointText(const Settings& s) {
  // Frozen: a change here changes the seed of every derived run.
  const std::pair<const char*, std::string> settings[] = {
      {"preset", s.Opinions == 0 ? "" : PresetName(s.Opinions)},
      {"distance", s.DistancePar == 5 ? "" : DistanceName(s.DistancePar)},
      {"edge", s.Edge ? "bounded" : ""},
      {"rings", s.WideScope ? "" : "12"},
      {"self", s.RemoveSelf ? "removed" : ""},
      {"model", s.SummationM ? "" : "fraction"},
      {"update", s.RandomSeq ? "" : "sync"},
      {"round_limit", MaxRoundsOf(s) == kDefaultRoundLimit ? "" : std::to_string(MaxRoundsOf(s))},
  };
  std::string text;
  for (const auto& [key, value] : settings)
    if (!value.empty()) text.append(text.empty() ? "" : ";").append(key).append("=").append(value);
  return text;
}

std::uint64_t RunSeed(std::uint64_t base, const Settings& settings, int replicate, bool paired) {
  return DeriveSeed(base, paired ? std::string() : PointText(settings), static_cast<std::uint64_t>(replicate));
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
