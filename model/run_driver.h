#pragma once
// One complete run: rounds of one update per agent in a fresh random order
// until a stop test fires. The window's Start button, the headless runner,
// the Python module and the benchmarks all play runs through this class.

#include <cstdint>
#include <vector>

#include "model/large_table.h"
#include "model/params.h"
#include "model/run_state.h"
#include "model/run_view.h"
#include "model/state.h"

namespace vestrel {

struct Neighbourhood;
struct UpdateRule;

class RunDriver {
 public:
  RunDriver(ModelState& state, const ModelParams& params, RunView& view)
      : state_(state), params_(params), view_(view) {}

  // The whole run, from reading the settings to "Normal End of Job". The
  // view is a host's one hook into it: it hears RoundEnded after the start
  // and after every round (a benchmark times single rounds between two of
  // them), and may end the run after any round (HostEndsRun).
  void Run();

  // Makes the run start from `start` (of the parameters' size) instead of a
  // random lattice; it must outlive the run.
  void StartFrom(const LatticeGrid& start) { start_ = &start; }

  const RunState& State() const { return run_; }

 private:
  // Reseeds from the clock and sets MaxRounds.
  void ReadRunSettings();
  // Clears the counters, builds a new random lattice, draws it, logs "0 : "
  // and counts the population.
  void InitRun();
  // One round: BeginRound, a fresh visiting order, one update per agent,
  // EndRound and CheckStop.
  void PlayRound(const Neighbourhood& neighbourhood, const UpdateRule& rule);
  void BeginRound();
  // The updates in the visiting order, each reading the live lattice.
  void PlayAsynchronousUpdates(const Neighbourhood& neighbourhood, const UpdateRule& rule);
  // The round-start copy, every agent's leaders from it and the agents
  // whose updates draw nothing updated, on state.Threads threads while the
  // visiting order is drawn; then the other agents' updates in that order.
  void PlaySynchronousUpdates(const Neighbourhood& neighbourhood, const UpdateRule& rule);
  // A fresh random visiting order: 10 passes of width x height random swaps.
  void ShuffleOrder();
  // Shows the iteration and sets CellX, CellY from cell index s.
  void LocateCell(int s);

  ModelState& state_;
  const ModelParams& params_;
  RunView& view_;
  RunState run_;
  const LatticeGrid* start_ = nullptr;
  LargeTable<std::uint8_t> roundLeaders_;  // a synchronous round's, by cell index (round_leaders.h)
};

}  // namespace vestrel
