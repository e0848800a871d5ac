#pragma once
// One complete run: rounds of 2500 updates in a fresh random order until a
// stop test fires. The window's Start button and the headless runner both
// drive a run through this class.

#include "model/run_state.h"
#include "model/run_view.h"
#include "model/settings.h"
#include "model/state.h"

namespace vestrel {

class RunDriver {
 public:
  RunDriver(ModelState& state, const Settings& settings, RunView& view) : state_(state), settings_(settings), view_(view) {}

  // The whole run, from reading the settings to "Normal End of Job".
  void Run();

  // Makes InitRun start from `start` instead of a random lattice; it must
  // outlive the run.
  void StartFrom(const LatticeGrid& start) { start_ = &start; }

  // Reseeds from the clock and sets MaxRounds.
  void ReadRunSettings();
  // Clears the counters, builds a new random lattice, draws it, logs "0 : "
  // and counts the population.
  void InitRun();
  // One round: BeginRound, 2500 updates, EndRound and CheckStop.
  void PlayRound();
  void BeginRound();
  // A fresh random visiting order: 10 passes of 2500 random swaps.
  void ShuffleOrder();
  // Shows the iteration and sets CellX, CellY from cell index s.
  void LocateCell(int s);

  const RunState& State() const { return run_; }

 private:
  ModelState& state_;
  const Settings& settings_;
  RunView& view_;
  RunState run_;
  const LatticeGrid* start_ = nullptr;
};

// The round limit a Rounds item stands for, unless RoundLimit overrides it.
int MaxRoundsOf(const Settings& settings);

}  // namespace vestrel
