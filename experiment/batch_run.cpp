/*
 * Plays one run and gathers what happened in a RunRecord. PlayRun seeds a state and hands it, with
 * a recorder, to a RunDriver; the driver calls back into the recorder, which fills its record and
 * passes the events on to the watches. Once Run returns, PlayRun adds what depends on the final
 * lattice, tells the watches, and moves the record out.
 */
#include "experiment/batch_run.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <span>

#include "experiment/log_view.h"
#include "model/random.h"
#include "model/run_driver.h"
#include "model/state.h"

namespace vestrel {
namespace {

// Keeps the rounds' records, looks for cycles, shows the run to the
// watches, and polls.
class RunRecorder final : public RunHooks {
 public:
  RunRecorder(const ModelParams& params, const std::function<void()>& poll, const RunExtras& extras)
      : params_(params), poll_(poll), extras_(extras) {
    // std::gcd(0, s) is s, so the first positive step is taken as it stands; steps of 4 and 6 then
    // give 2, and Updated picks each watch's own multiples out of those calls. Without a positive
    // step it stays 0.
    for (const RunWatch* watch : extras_.watches)
      if (const std::int32_t step = watch->UpdateStep(); step > 0) updateStep_ = std::gcd(updateStep_, step);
  }
  void Poll() override {
    if (poll_) poll_();
  }
  std::int32_t UpdateStep() const override { return updateStep_; }
  void Updated(const ModelState& state, std::int32_t updates) override {
    for (RunWatch* watch : extras_.watches)
      if (const std::int32_t step = watch->UpdateStep(); step > 0 && updates % step == 0) {
        watch->Updated(state.Lattice, updates);
        // A movie frame takes long: a stop must not wait for 65536 of them.
        Poll();
      }
  }
  void RoundEnded(const ModelState& state, const RunState& run) override {
    if (poll_) poll_();
    // Round 0 makes the series for the state's opinion count, so it has to be the first round
    // reported.
    if (run.Round == 0) record.series = RoundSeries(state.OpinionCount);
    const auto population = std::span(state.Population[1]).first(static_cast<std::size_t>(state.OpinionCount) + 1);
    // A long run kept for its summary only holds the start and the latest round.
    if (extras_.keepRounds || record.series.size() < 2)
      record.series.Add(run.Changes, population);
    else
      record.series.SetLast(run.Changes, population);
    if (run.Round > 0 && run.Changes > 0) record.settled = run.Round;
    record.rounds = run.Round;
    // Overwritten each round, so the cycle bit has to be added after this; HostEndsRun reads it
    // from here.
    record.stopReasons = run.StopReasons;
    if (run.Round == 0 && extras_.keepStart) record.startLattice = state.Lattice;
    // Comes before Measure, which takes this round's clusters from the back of the observables.
    if (extras_.observeRounds) record.observables.push_back(Observe(state.Lattice, !params_.bounded, scratch_));
    if (extras_.measureFrom > 0) Measure(state, run.Round, population);
    // Fed every round, even without stopOnCycle: the finder numbers rounds by its calls, and
    // FinalCycle needs the whole run.
    const std::int32_t period = cycles_.Add(state.Lattice);
    if (extras_.stopOnCycle && period >= 2) record.stopReasons |= kStopCycle;
    // Comes last, so that the watches see the round's record with its stop reasons complete.
    for (RunWatch* watch : extras_.watches) watch->RoundEnded(state.Lattice, record);
  }
  bool HostEndsRun() override { return (record.stopReasons & kStopCycle) != 0; }
  Cycle FinalCycle() const { return cycles_.Last(); }

  // Adds the round's end state to the time averages from their first round on.
  void Measure(const ModelState& state, std::int32_t round, std::span<const std::int32_t> population) {
    if (round == 0) record.averages = TimeAverages(state.OpinionCount, std::int64_t{params_.width} * params_.height);
    if (round < extras_.measureFrom) return;
    const std::int32_t clusters = extras_.observeRounds ? record.observables.back().clusters
                                                        : Observe(state.Lattice, !params_.bounded, scratch_).clusters;
    record.averages.Add(population, clusters);
  }

  RunRecord record;

 private:
  const ModelParams& params_;
  const std::function<void()>& poll_;
  const RunExtras& extras_;
  std::int32_t updateStep_ = 0;  // that of every watch's steps
  CycleFinder cycles_;
  std::vector<std::int32_t> scratch_;  // the observables' work space, kept across rounds
};

}  // namespace

RunRecord PlayRun(const ModelParams& params, std::uint64_t seed, const LatticeGrid* start, std::ostream* log,
                  bool ringScan, int threads, const std::function<void()>& poll, const RunExtras& extras) {
  auto state = std::make_unique<ModelState>();
  state->Rng = Random::Seeded(seed);
  LogView view(log);
  RunRecorder recorder(params, poll, extras);
  recorder.record.params = params;
  recorder.record.seed = seed;
  const PlayOptions options{ringScan ? PlayOptions::Influences::RingScan : PlayOptions::Influences::Kernel, threads};
  RunDriver driver(*state, params, view, recorder, options);
  if (start != nullptr) driver.StartFrom(*start);
  driver.Run();
  RunRecord& record = recorder.record;
  record.finalLattice = state->Lattice;
  record.cycle = recorder.FinalCycle();
  // The last round's observables serve for the final lattice; they are worked out here only when
  // no round kept any.
  record.finalObservables =
      record.observables.empty() ? Observe(state->Lattice, !params.bounded) : record.observables.back();
  if (extras.clusterSizes)
    record.finalClusterSizes = ClusterSizesByOpinion(state->Lattice, !params.bounded, params.opinionCount);
  for (RunWatch* watch : extras.watches) watch->Finished(record);
  // `record` is a reference into the recorder, so without the move the return would copy the
  // lattices and the series.
  return std::move(record);
}

}  // namespace vestrel
