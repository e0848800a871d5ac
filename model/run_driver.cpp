#include "model/run_driver.h"

#include "model/initial.h"
#include "model/influence.h"
#include "model/log_lines.h"
#include "model/round_end.h"
#include "model/update.h"

namespace vestrel {

int MaxRoundsOf(const Settings& settings) {
  return settings.RoundLimit > 0 ? settings.RoundLimit : kRoundLimits.at(settings.Rounds);
}

void RunDriver::Run() {
  ReadRunSettings();
  InitRun();
  do {
    PlayRound();
  } while (!run_.StopRequested);
  view_.AppendLog(kEndOfJob);
}

void RunDriver::ReadRunSettings() {
  state_.Rng.ReseedFromClock();
  run_.MaxRounds = MaxRoundsOf(settings_);
}

void RunDriver::InitRun() {
  view_.ClearCounters();
  DefaultValues(state_, settings_, view_, start_);
  view_.StrategyMap();
  view_.DrawMap();
  view_.ProcessFrame();
  run_.StopRequested = false;
  run_.StopReasons = 0;
  run_.Round = 0;
  view_.AppendLog(RoundStartLine(run_.Round));
  state_.Population[1].fill(0);
  CountPopulation(state_.Lattice, state_.Population[1]);
}

void RunDriver::PlayRound() {
  BeginRound();
  for (run_.Iteration = 1; run_.Iteration <= kCellCount; ++run_.Iteration) {
    LocateCell(run_.VisitOrder[run_.Iteration]);
    UpdateCell(state_, settings_, run_);
    if (settings_.RandomSeq) view_.DrawCell(run_.CellX, run_.CellY);
  }
  run_.Iteration = kCellCount;
  EndRound(state_, settings_, run_, view_);
  CheckStop(state_, run_, view_);
}

void RunDriver::BeginRound() {
  run_.Round += 1;
  view_.ShowRound(run_.Round);
  ShuffleOrder();
  run_.Changes = 0;
  if (!settings_.RandomSeq) {
    state_.Snapshot = state_.Lattice;
    SyncInfluence(state_, settings_);
  }
}

void RunDriver::ShuffleOrder() {
  auto& order = run_.VisitOrder;
  for (int i = 1; i <= kCellCount; ++i) order[i] = i;
  // A local copy of the generator can live in registers: the order's stores
  // could otherwise alias its state and force a reload at every draw.
  Random rng = state_.Rng;
  for (int pass = 0; pass < 10; ++pass)
    for (int swap = 0; swap < kCellCount; ++swap) {
      const int a = 1 + static_cast<int>(rng.Below(kCellCount));
      const int b = 1 + static_cast<int>(rng.Below(kCellCount));
      std::swap(order[a], order[b]);
    }
  state_.Rng = rng;
}

void RunDriver::LocateCell(int s) {
  view_.ShowIteration(run_.Iteration);
  run_.CellX = static_cast<std::uint8_t>(CellXOf(s));
  run_.CellY = static_cast<std::uint8_t>(CellYOf(s));
}

}  // namespace vestrel
