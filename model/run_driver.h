#pragma once
// One complete run: rounds of as many updates as there are agents, in the
// parameters' order, until a stop test fires. The window's Start button, the headless runner,
// the Python module and the benchmarks all play runs through this class.

#include <cstdint>
#include <vector>

#include "model/large_table.h"
#include "model/params.h"
#include "model/play_options.h"
#include "model/run_hooks.h"
#include "model/run_state.h"
#include "model/run_view.h"
#include "model/state.h"

namespace vestrel {

struct Neighbourhood;
struct UpdateRule;

class RunDriver {
 public:
  RunDriver(ModelState& state, const ModelParams& params, RunView& view, RunHooks& hooks, PlayOptions options = {})
      : state_(state), params_(params), view_(view), hooks_(hooks), options_(options) {}
  // A run that only the view hears.
  RunDriver(ModelState& state, const ModelParams& params, RunView& view, PlayOptions options = {})
      : RunDriver(state, params, view, none_, options) {}

  // The whole run, from reading the settings to "Normal End of Job", shown
  // through the view. The hooks hear RoundEnded after the start and after
  // every round (a benchmark times single rounds between two of them) and
  // the polls and updates between, and may end the run after any round
  // (HostEndsRun).
  void Run();

  // Makes the run start from `start` (of the parameters' size) instead of a
  // random lattice; it must outlive the run.
  void StartFrom(const LatticeGrid& start) { start_ = &start; }

  const RunState& State() const { return run_; }

 private:
  // Reseeds from the clock, sets MaxRounds and has the influences worked out
  // as the options say.
  void ReadRunSettings();
  // Clears the counters, builds a new random lattice, draws it, logs "0 : "
  // and counts the population.
  void InitRun();
  // One round: BeginRound, the updates in the rule's order, EndRound and
  // CheckStop.
  void PlayRound(const Neighbourhood& neighbourhood, const UpdateRule& rule);
  void BeginRound();
  // The updates in the visiting order, each reading the live lattice.
  void PlayAsynchronousUpdates(const Neighbourhood& neighbourhood, const UpdateRule& rule);
  // The round-start copy, every agent's leaders from it and the agents
  // whose updates draw nothing updated, on the options' threads while the
  // visiting order is drawn; then the other agents' updates in that order.
  // A round that leaves no update drawing, for a view that shows none,
  // plays only the order's draws, not its swaps.
  void PlaySynchronousUpdates(const Neighbourhood& neighbourhood, const UpdateRule& rule);
  // W x H updates, each of an agent drawn uniformly (with repetition)
  // before its update's own draws, each reading the live lattice.
  void PlayRandomSequentialUpdates(const Neighbourhood& neighbourhood, const UpdateRule& rule);
  // A fresh random visiting order: 10 passes of width x height random swaps.
  // Without `swaps`, only their draws: the order is left as it was.
  void ShuffleOrder(bool swaps);
  // Shows the iteration and sets CellX, CellY from cell index s. In the
  // header: on the path of every update, where it must be inlined.
  void LocateCell(int s) {
    view_.ShowIteration(run_.Iteration);
    run_.CellX = state_.Lattice.XOf(s);
    run_.CellY = state_.Lattice.YOf(s);
  }
  // Plays update() for run_.Iteration 1..cells in stretches, the hooks
  // heard between them: a poll every pollEvery_ updates, across rounds, and
  // with `step` > 0 Updated after every step-th update of the round but
  // its last. No count on the path of every update.
  template <typename Update>
  void PlayInStretches(std::int32_t step, const Update& update);

  // Counts `updates` (or agents tested at a round's end) towards the next
  // poll, every pollEvery_ of them across rounds, and polls when it is due.
  void CountToPoll(std::int32_t updates);

  RunHooks none_;  // the hooks of a run that has none; before hooks_, which may be it
  ModelState& state_;
  const ModelParams& params_;
  RunView& view_;
  RunHooks& hooks_;
  const PlayOptions options_;
  std::int32_t pollEvery_ = 1;  // set by ReadRunSettings
  std::int32_t untilPoll_ = 1;
  RunState run_;
  const LatticeGrid* start_ = nullptr;
  LargeTable<std::uint8_t> roundLeaders_;  // a synchronous round's, by cell index (round_leaders.h)
  bool lastRoundDrew_ = false;             // whether an update of the last synchronous round drew
};

}  // namespace vestrel
