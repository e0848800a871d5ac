#include "model/run_driver.h"

#include <algorithm>
#include <array>
#include <memory>

#include "model/initial.h"
#include "model/internal/influence.h"
#include "model/internal/prefetch.h"
#include "model/internal/round_end.h"
#include "model/internal/round_leaders.h"
#include "model/internal/update.h"
#include "model/internal/windowed_leaders.h"
#include "model/log_lines.h"

namespace vestrel {

void RunDriver::Run() {
  ReadRunSettings();
  InitRun();
  const Neighbourhood neighbourhood = Neighbourhood::Of(params_);
  const UpdateRule rule = UpdateRule::Of(params_);
  hooks_.RoundEnded(state_, run_);
  do {
    PlayRound(neighbourhood, rule);
    hooks_.RoundEnded(state_, run_);
  } while (!run_.StopRequested && !hooks_.HostEndsRun());
  view_.AppendLog(kEndOfJob);
}

void RunDriver::ReadRunSettings() {
  state_.Rng.ReseedFromClock();
  run_.MaxRounds = params_.roundLimit;
  // One update of the literal ring scan can take long enough (a wide
  // neighbourhood) that a stop must not wait for many of them.
  constexpr std::int32_t kUpdatesBetweenPolls = 65536;
  const bool ringScan = options_.influences == PlayOptions::Influences::RingScan;
  pollEvery_ = untilPoll_ = ringScan ? 1 : kUpdatesBetweenPolls;
  state_.Kernel->LeaveToTheRingScan(ringScan);
}

void RunDriver::InitRun() {
  view_.ClearCounters();
  DefaultValues(state_, params_, view_, start_, [this] { hooks_.Poll(); });
  view_.StrategyMap();
  view_.DrawMap();
  view_.ProcessFrame();
  run_.StopRequested = false;
  run_.StopReasons = 0;
  run_.Round = 0;
  run_.Changes = 0;
  view_.AppendLog(RoundStartLine(run_.Round));
  std::fill(state_.Population[1].begin(), state_.Population[1].end(), 0);
  CountPopulation(state_.Lattice, state_.OpinionCount, state_.Population[1]);
}

void RunDriver::PlayRound(const Neighbourhood& neighbourhood, const UpdateRule& rule) {
  BeginRound();
  switch (rule.order) {
    case UpdateRule::Order::Asynchronous:
      PlayAsynchronousUpdates(neighbourhood, rule);
      break;
    case UpdateRule::Order::Synchronous:
      PlaySynchronousUpdates(neighbourhood, rule);
      break;
    case UpdateRule::Order::RandomSequential:
      PlayRandomSequentialUpdates(neighbourhood, rule);
      break;
  }
  run_.Iteration = state_.Lattice.CellCount();
  EndRound(state_, rule, run_, view_);
  if (rule.order == UpdateRule::Order::RandomSequential)
    CheckStop(state_, rule, run_, view_,
              [&] { return AtFixedPoint(state_, neighbourhood, rule, [this] { CountToPoll(1); }); });
  else
    CheckStop(state_, rule, run_, view_);
}

void RunDriver::CountToPoll(std::int32_t updates) {
  untilPoll_ -= updates;
  if (untilPoll_ == 0) {
    untilPoll_ = pollEvery_;
    hooks_.Poll();
  }
}

void RunDriver::PlayAsynchronousUpdates(const Neighbourhood& neighbourhood, const UpdateRule& rule) {
  ShuffleOrder(true);
  const int cells = state_.Lattice.CellCount();
  constexpr int kLookAhead = 8;  // cells whose stored results are fetched ahead
  const std::unique_ptr<WindowedLeaders> windows = WindowedLeaders::For(state_, neighbourhood, rule, options_.threads);
  // Two loops, so that the update of a round on one thread stays as short
  // as it was before windows.
  if (windows) {
    PlayInStretches(hooks_.UpdateStep(), [&] {
      if (run_.Iteration + kLookAhead <= cells) state_.Kernel->Prefetch(run_.VisitOrder[run_.Iteration + kLookAhead]);
      windows->Ahead(run_.VisitOrder.data(), run_.Iteration, cells);
      windows->Prefetch(run_.VisitOrder.data(), run_.Iteration, cells);
      LocateCell(run_.VisitOrder[run_.Iteration]);
      UpdateFromWindow(state_, rule, run_, *windows);
      view_.DrawCell(run_.CellX, run_.CellY);
    });
    return;
  }
  PlayInStretches(hooks_.UpdateStep(), [&] {
    if (run_.Iteration + kLookAhead <= cells) state_.Kernel->Prefetch(run_.VisitOrder[run_.Iteration + kLookAhead]);
    LocateCell(run_.VisitOrder[run_.Iteration]);
    UpdateCell(state_, neighbourhood, rule, run_);
    view_.DrawCell(run_.CellX, run_.CellY);
  });
}

void RunDriver::PlayRandomSequentialUpdates(const Neighbourhood& neighbourhood, const UpdateRule& rule) {
  const auto cells = static_cast<std::uint32_t>(state_.Lattice.CellCount());
  // The cells the coming steps draw if no update between them draws, from
  // a copy of the generator, so that their stored results are fetched
  // ahead. An update that draws leads the copy astray; the first cell that
  // differs sets it on the run's path again. Only the fetches follow it.
  constexpr int kLookAhead = 8;
  std::array<std::int32_t, kLookAhead> coming{};
  int next = 0;
  Random ahead = state_.Rng;
  const auto lookAhead = [&] {
    coming[next] = static_cast<std::int32_t>(ahead.Below(cells)) + 1;
    state_.Kernel->Prefetch(coming[next]);
    next = (next + 1) % kLookAhead;
  };
  const auto lookFromHere = [&] {
    ahead = state_.Rng;
    for (int i = 0; i < kLookAhead; ++i) lookAhead();
  };
  lookFromHere();
  PlayInStretches(hooks_.UpdateStep(), [&] {
    const int s = static_cast<int>(state_.Rng.Below(cells)) + 1;
    if (s == coming[next])
      lookAhead();
    else
      lookFromHere();
    LocateCell(s);
    UpdateCell(state_, neighbourhood, rule, run_);
    view_.DrawCell(run_.CellX, run_.CellY);
  });
}

template <typename Update>
void RunDriver::PlayInStretches(std::int32_t step, const Update& update) {
  const int cells = state_.Lattice.CellCount();
  std::int32_t untilUpdated = step > 0 ? step : cells;  // none within the round without a step
  run_.Iteration = 1;
  while (run_.Iteration <= cells) {
    const std::int32_t stretch = std::min({untilPoll_, untilUpdated, cells - run_.Iteration + 1});
    for (const std::int32_t last = run_.Iteration + stretch - 1; run_.Iteration <= last; ++run_.Iteration) update();
    untilUpdated -= stretch;
    CountToPoll(stretch);
    if (untilUpdated == 0 && run_.Iteration <= cells) {
      untilUpdated = step;
      hooks_.Updated(state_, run_.Iteration - 1);
    }
  }
}

void RunDriver::PlaySynchronousUpdates(const Neighbourhood& neighbourhood, const UpdateRule& rule) {
  // The visiting order decides only which draws the updates that draw take,
  // and what a view that shows each update sees. Where neither may need it,
  // its draws are made, so that the stream goes on exactly as ever, but its
  // swaps wait for a round's start that leaves an update drawing. Such
  // updates tend to come round after round, so a round after one plays the
  // swaps at once, alongside the leaders.
  const bool shown = view_.ShowsEachUpdate();
  const bool everyUpdateDraws = !rule.ChoosesAmongLeaders() || rule.Draws(kSoleMark);
  const bool swapsAlongside = shown || everyUpdateDraws || lastRoundDrew_;
  const Random roundStart = state_.Rng;
  const RoundStartCounts start = StartSynchronousRound(
      state_, neighbourhood, rule, options_.threads, roundLeaders_, [&] { ShuffleOrder(swapsAlongside); },
      [this] { hooks_.Poll(); });
  run_.Changes += start.changes;
  lastRoundDrew_ = start.drawing > 0;
  if (!lastRoundDrew_ && !shown) return;  // no update is left to play, and none to show
  if (!swapsAlongside) {
    state_.Rng = roundStart;  // the same draws again, now with their swaps
    ShuffleOrder(true);
  }
  PlayInStretches(0, [&] {
    const int s = run_.VisitOrder[run_.Iteration];
    LocateCell(s);
    UpdateAtItsTurn(state_, neighbourhood, rule, roundLeaders_[s], run_);
  });
}

void RunDriver::BeginRound() {
  // The counts at the round's start, which an asynchronous round's updates
  // then keep up to date in Population[1].
  std::copy_n(state_.Population[1].begin() + 1, state_.OpinionCount, state_.Population[2].begin() + 1);
  run_.Round += 1;
  view_.ShowRound(run_.Round);
  run_.Changes = 0;
}

void RunDriver::ShuffleOrder(bool swaps) {
  const int cells = state_.Lattice.CellCount();
  auto& order = run_.VisitOrder;
  if (swaps) {
    order.resize(static_cast<std::size_t>(cells) + 1);
    for (int i = 1; i <= cells; ++i) order[i] = i;
  }
  std::int32_t* visit = order.data();
  const auto swap = [visit](std::uint32_t a, std::uint32_t b) { std::swap(visit[1 + a], visit[1 + b]); };
  const auto n = static_cast<std::uint32_t>(cells);
  // An order larger than the processor's caches is prefetched, or each
  // swap waits for memory; a smaller one is not worth the instructions.
  constexpr int kCachedCells = 65536;
  // The swaps go in stretches, the host polled between them, so that
  // a stop need not wait for a large lattice's whole shuffle. Stretches of
  // pairs draw exactly what one call for all of them would.
  constexpr std::int64_t kPairsBetweenPolls = std::int64_t{1} << 20;
  for (std::int64_t left = std::int64_t{10} * cells; left > 0; left -= kPairsBetweenPolls) {
    if (left < std::int64_t{10} * cells) hooks_.Poll();
    const std::int64_t pairs = std::min(left, kPairsBetweenPolls);
    if (!swaps)
      state_.Rng.ForEachPairBelow(n, pairs, [](std::uint32_t, std::uint32_t) {});
    else if (cells <= kCachedCells)
      state_.Rng.ForEachPairBelow(n, pairs, swap);
    else
      state_.Rng.ForEachPairBelow(n, pairs, swap, [visit](std::uint32_t a) { PrefetchForWrite(visit + 1 + a); });
  }
}

}  // namespace vestrel
