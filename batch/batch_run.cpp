#include "batch/batch_run.h"

#include <algorithm>
#include <memory>

#include "batch/log_view.h"
#include "model/random.h"
#include "model/run_driver.h"
#include "model/state.h"

namespace vestrel {
namespace {

// Keeps the log (when asked) and every round's record, looks for cycles,
// shows the run to the watches, and polls.
class RecordingView final : public LogView {
 public:
  RecordingView(const ModelState& state, const ModelParams& params, std::ostream* log,
                const std::function<void()>& poll, const RunExtras& extras)
      : LogView(log), state_(state), params_(params), poll_(poll), extras_(extras) {}
  void ShowIteration(std::int32_t iteration) override {
    // A literal ring scan's update can take long enough on its own (a wide
    // neighbourhood) that a stop must not wait for many of them.
    if (poll_ && (iteration % 65536 == 0 || state_.Method == ModelState::InfluenceMethod::RingScan)) poll_();
    // Iteration i is about to play: i - 1 updates of the round are done.
    const std::int32_t done = iteration - 1;
    if (done == 0 || params_.synchronous) return;  // a synchronous round changes the map at its end
    for (RunWatch* watch : extras_.watches)
      if (const std::int32_t step = watch->UpdateStep(); step > 0 && done % step == 0) {
        watch->Updated(state_.Lattice, done);
        // A movie frame takes long: a stop must not wait for 65536 of them.
        if (poll_) poll_();
      }
  }
  void RoundEnded(const ModelState& state, const RunState& run) override {
    if (poll_) poll_();
    if (run.Round == 0) record.series = RoundSeries(state.OpinionCount);
    record.series.Add(run.Changes,
                      std::span(state.Population[1]).first(static_cast<std::size_t>(state.OpinionCount) + 1));
    record.rounds = run.Round;
    record.stopReasons = run.StopReasons;
    if (run.Round == 0 && extras_.keepStart) record.startLattice = state.Lattice;
    if (extras_.observeRounds) record.observables.push_back(Observe(state.Lattice, !params_.bounded, scratch_));
    const std::int32_t period = cycles_.Add(state.Lattice);
    if (extras_.stopOnCycle && period >= 2) record.stopReasons |= kStopCycle;
    for (RunWatch* watch : extras_.watches) watch->RoundEnded(state.Lattice, record);
  }
  void Busy() override {
    if (poll_) poll_();
  }
  bool HostEndsRun() override { return (record.stopReasons & kStopCycle) != 0; }
  Cycle FinalCycle() const { return cycles_.Last(); }

  RunRecord record;

 private:
  const ModelState& state_;
  const ModelParams& params_;
  const std::function<void()>& poll_;
  const RunExtras& extras_;
  CycleFinder cycles_;
  std::vector<std::int32_t> scratch_;  // the observables' work space, kept across rounds
};

}  // namespace

std::int32_t RunRecord::Settled() const {
  for (std::size_t round = series.size(); round-- > 1;)
    if (series[round].changes > 0) return static_cast<std::int32_t>(round);
  return 0;
}

RunRecord PlayRun(const ModelParams& params, std::uint64_t seed, const LatticeGrid* start, std::ostream* log,
                  bool ringScan, int threads, const std::function<void()>& poll, const RunExtras& extras) {
  auto state = std::make_unique<ModelState>();
  state->Rng = Random::Seeded(seed);
  if (ringScan) state->Method = ModelState::InfluenceMethod::RingScan;
  state->Threads = threads;
  RecordingView view(*state, params, log, poll, extras);
  view.record.params = params;
  view.record.seed = seed;
  RunDriver driver(*state, params, view);
  if (start != nullptr) driver.StartFrom(*start);
  driver.Run();
  view.record.finalLattice = state->Lattice;
  view.record.cycle = view.FinalCycle();
  view.record.finalObservables =
      view.record.observables.empty() ? Observe(state->Lattice, !params.bounded) : view.record.observables.back();
  for (RunWatch* watch : extras.watches) watch->Finished(view.record);
  return std::move(view.record);
}

}  // namespace vestrel
