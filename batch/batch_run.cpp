#include "batch/batch_run.h"

#include <algorithm>
#include <memory>

#include "batch/log_view.h"
#include "batch/setting_names.h"
#include "model/random.h"
#include "model/run_driver.h"
#include "model/seeds.h"
#include "model/state.h"

namespace vestrel {
namespace {

static_assert(std::ranges::all_of(kOpinionPresets, [](const auto& p) { return p.opinionCount <= kReportedOpinions; }));

// Keeps the log (when asked) and every round's record, polls, and passes
// each round end on.
class RecordingView final : public LogView {
 public:
  using RoundHook = std::function<void(const ModelState&, const RunState&)>;
  RecordingView(std::ostream* log, const std::function<void()>& poll, const RoundHook& roundEnded)
      : LogView(log), poll_(poll), roundEnded_(roundEnded) {}
  void ShowIteration(std::int32_t iteration) override {
    if (poll_ && iteration % 65536 == 0) poll_();
  }
  void RoundEnded(const ModelState& state, const RunState& run) override {
    if (poll_) poll_();
    RoundRecord round{run.Changes, {}};
    std::copy_n(state.Population[1].begin(), kReportedOpinions + 1, round.population.begin());
    record.series.push_back(round);
    record.rounds = run.Round;
    record.stopReasons = run.StopReasons;
    if (roundEnded_) roundEnded_(state, run);
  }
  RunRecord record;

 private:
  const std::function<void()>& poll_;
  const RoundHook& roundEnded_;
};

}  // namespace

std::string PointText(const ModelParams& p) {
  // Frozen: a change here changes the seed of every derived run. A setting
  // added later must be left out at its default.
  const ModelParams defaults;
  const std::pair<const char*, std::string> settings[] = {
      {"preset", PresetIndex(p) == 0 ? "" : PresetName(p)},
      {"distance", DistanceName(p) == "4" ? "" : DistanceName(p)},
      {"edge", p.bounded ? "bounded" : ""},
      {"rings", p.rings == defaults.rings ? "" : std::to_string(p.rings)},
      {"self", p.selfActs ? "" : "removed"},
      {"model", p.accumulative ? "" : "fraction"},
      {"update", p.synchronous ? "sync" : ""},
      {"round_limit", p.roundLimit == defaults.roundLimit ? "" : std::to_string(p.roundLimit)},
      {"size", p.width == defaults.width && p.height == defaults.height
                   ? ""
                   : std::to_string(p.width) + "x" + std::to_string(p.height)},
  };
  std::string text;
  for (const auto& [key, value] : settings)
    if (!value.empty()) text.append(text.empty() ? "" : ";").append(key).append("=").append(value);
  return text;
}

std::uint64_t RunSeed(std::uint64_t base, const ModelParams& settings, int replicate, bool paired) {
  return DeriveSeed(base, paired ? std::string() : PointText(settings), static_cast<std::uint64_t>(replicate));
}

RunRecord PlayRun(const ModelParams& params, std::uint64_t seed, const LatticeGrid* start, std::ostream* log,
                  bool ringScan, const std::function<void()>& poll,
                  const std::function<void(const ModelState&, const RunState&)>& roundEnded) {
  auto state = std::make_unique<ModelState>();
  state->Rng = Random::Seeded(seed);
  if (ringScan) state->Method = ModelState::InfluenceMethod::RingScan;
  RecordingView view(log, poll, roundEnded);
  view.record.seed = seed;
  RunDriver driver(*state, params, view);
  if (start != nullptr) driver.StartFrom(*start);
  driver.Run();
  view.record.finalLattice = state->Lattice;
  return std::move(view.record);
}

}  // namespace vestrel
