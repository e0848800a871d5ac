#pragma once
// An asynchronous round's leaders found a window of the visiting order at a
// time on several threads. Each cell of a window gets its leaders from the
// lattice as it is at the window's start; the updates then play one by one
// in the order, as one thread plays them, and a cell takes the leaders
// found for it unless an earlier update of the window changed an agent
// within its reach, when the kernel finds them again. Every draw is taken
// at the update's turn, so the stream is the one thread's, and so is every
// opinion.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "model/internal/influence_kernel.h"
#include "model/internal/insides.h"
#include "model/internal/leaders.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/prefetch.h"
#include "model/internal/thread_support.h"
#include "model/internal/update.h"
#include "model/internal/update_rule.h"
#include "model/internal/window_changes.h"
#include "model/run_state.h"
#include "model/state.h"

#if VESTREL_THREADS
#include <thread>
#endif

namespace vestrel {

class WindowedLeaders {
 public:
  // Leaders for an asynchronous round of `state` on `threads` threads, the
  // calling one among them; none where the round plays better as one
  // thread plays it: fewer than four threads, a small lattice, no kernel, a rule that
  // chooses from every influence, more opinions than a mask holds.
  static std::unique_ptr<WindowedLeaders> For(ModelState& state, const Neighbourhood& neighbourhood,
                                              const UpdateRule& rule, int threads);
  WindowedLeaders(ModelState& state, const Neighbourhood& neighbourhood, int threads);
  ~WindowedLeaders();
  WindowedLeaders(const WindowedLeaders&) = delete;
  WindowedLeaders& operator=(const WindowedLeaders&) = delete;

  // Before the update at `iteration` (1-based) of the visiting `order` of
  // `cells` cells: once the window before it has played, finds the leaders
  // of the next window's cells from the lattice as it is now.
  void Ahead(const std::int32_t* order, int iteration, int cells);
  // The leaders of cell (x, y), the one at `iteration`, as the kernel would
  // find them now.
  LeaderMask LeadersAt(int iteration, int x, int y) {
    if (changes_.NearAny(x, y)) return kernel_.LeadersAt(x, y);
    kernel_.Confirm(x, y);
    return found_[static_cast<std::size_t>(iteration - first_)];
  }
  // Asks the processor for the agent in the lattice that an update some
  // updates after `iteration` reads and writes: the updates are where the
  // calling thread waits, the leaders came from the other threads.
  void Prefetch(const std::int32_t* order, int iteration, int cells) const {
    if (iteration + kLookAhead > cells) return;
    const int s = order[iteration + kLookAhead];
    PrefetchForWrite(&lattice_[lattice_.XOf(s)][lattice_.YOf(s)]);
  }
  // Notes that the update of cell (x, y) changed its opinion.
  void Changed(int x, int y) { changes_.Add(x, y); }

 private:
  static constexpr int kWindow = 1024;   // cells of the order found together
  static constexpr int kChunk = 16;      // cells a thread takes at once
  static constexpr int kLookAhead = 16;  // updates between a fetch and its use

  // Waits for a window after the one numbered `seen`; its number, or 0 once stopped.
  std::uint64_t WaitForWindow(std::uint64_t seen);
  // Takes chunks of window `window`'s cells until none is left.
  void Find(std::uint64_t window, InfluenceKernel::RingScratch& scratch);
  void Help();
  // Wakes every sleeping helper.
  void Wake();

  const LatticeGrid& lattice_;
  InfluenceKernel& kernel_;
  WindowChanges changes_;
  std::vector<LeaderMask> found_;  // by place in the window
  InfluenceKernel::RingScratch scratch_;
  int first_ = 1, end_ = 1;  // the window's iterations: first_ up to end_
  // Shared with the helpers: the window's cells, its number, the next
  // chunk (the window's number in the high half, so that a late helper can
  // take nothing of the next one) and the cells not yet found.
  std::atomic<const std::int32_t*> cells_{nullptr};
  std::atomic<int> count_{0};
  std::atomic<std::uint64_t> window_{0};
  std::atomic<std::uint64_t> next_{0};
  std::atomic<int> unfound_{0};
  std::atomic<int> sleepers_{0};
  std::atomic<bool> stopped_{false};
  // Where helpers sleep between windows. Not std::atomic::wait: MinGW's
  // library can miss its notifications, which left helpers asleep for good
  // under Windows.
  std::mutex sleep_;
  std::condition_variable woken_;
#if VESTREL_THREADS
  std::vector<std::thread> helpers_;
#endif
};

// UpdateCell of the agent at (CellX, CellY), the one at run.Iteration, with
// the leaders `windows` found.
inline void UpdateFromWindow(ModelState& state, const UpdateRule& rule, RunState& run, WindowedLeaders& windows) {
  const Opinion before = state.Lattice[run.CellX][run.CellY];
  AdoptLeader(state, windows.LeadersAt(run.Iteration, run.CellX, run.CellY), rule, run);
  if (state.Lattice[run.CellX][run.CellY] != before) windows.Changed(run.CellX, run.CellY);
}

}  // namespace vestrel
