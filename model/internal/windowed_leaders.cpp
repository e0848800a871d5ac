#include "model/internal/windowed_leaders.h"

#include <algorithm>
#include <chrono>

#include "model/internal/influence.h"

#if VESTREL_THREADS
#include <system_error>
#endif

namespace vestrel {
namespace {

// The updates stay on one thread, and the more of them the smaller the
// lattice, since a window's changes reach a larger share of its cells: a
// fresh default round at 2048 x 2048 measured no faster on 15 threads than
// on one, at 4096 x 4096 about 1.3 times as fast.
constexpr std::int64_t kCellsWorthWindows = 3000 * 3000;
// On two threads the one helper finds too little to make up for the
// hand-overs: 0.84 times as fast as one thread at 4096 x 4096.
constexpr int kThreadsWorthWindows = 4;

// How long a waiting thread spins before it sleeps: about a window's
// updates, so that a helper is awake for the next window of a busy round
// and gives its core back in a round that stalls.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(200);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

std::unique_ptr<WindowedLeaders> WindowedLeaders::For(ModelState& state, const Neighbourhood& neighbourhood,
                                                      const UpdateRule& rule, int threads) {
  if (!VESTREL_THREADS || threads < kThreadsWorthWindows || state.Lattice.CellCount() < kCellsWorthWindows)
    return nullptr;
  if (!KernelServes(state) || !rule.ChoosesAmongLeaders() || state.OpinionCount > kMaskOpinions) return nullptr;
  return std::make_unique<WindowedLeaders>(state, neighbourhood, threads);
}

WindowedLeaders::WindowedLeaders(ModelState& state, const Neighbourhood& neighbourhood, int threads)
    : lattice_(state.Lattice),
      kernel_(*state.Kernel),
      changes_(neighbourhood, state.Lattice.Width(), state.Lattice.Height()),
      found_(kWindow),
      scratch_(state.Kernel->NewScratch()) {
#if VESTREL_THREADS
  helpers_.reserve(static_cast<std::size_t>(threads - 1));
  for (int i = 1; i < threads; ++i) {
    try {
      helpers_.emplace_back([this] { Help(); });
    } catch (const std::system_error&) {
      break;  // a thread that cannot start leaves its share to the others
    }
  }
#else
  (void)threads;
#endif
}

WindowedLeaders::~WindowedLeaders() {
  stopped_ = true;
  window_.fetch_add(1);
  Wake();
#if VESTREL_THREADS
  for (std::thread& helper : helpers_) helper.join();
#endif
}

void WindowedLeaders::Ahead(const std::int32_t* order, int iteration, int cells) {
  if (iteration < end_) return;
  first_ = iteration;
  end_ = std::min(iteration + kWindow, cells + 1);
  changes_.Clear();
  const int count = end_ - first_;
  // The next chunk first: a helper late from the last window that reads
  // the new count then fails to take a chunk of the old one.
  const std::uint64_t window = window_.load(std::memory_order_relaxed) + 1;
  next_.store(window << 32);
  count_.store(count);
  cells_.store(order + first_, std::memory_order_relaxed);
  unfound_.store(count, std::memory_order_relaxed);
  // Sequentially consistent, against a helper's going to sleep: either it
  // sees the new window or it is counted among the sleepers here.
  window_.store(window);
  if (sleepers_.load() > 0) Wake();
  Find(window, scratch_);
  for (int spins = 0; unfound_.load(std::memory_order_acquire) > 0; ++spins) {
    // A helper descheduled midway holds cells back: give it the core.
#if VESTREL_THREADS
    if (spins % 1024 == 1023) std::this_thread::yield();
#endif
    Pause();
  }
}

void WindowedLeaders::Find(std::uint64_t window, InfluenceKernel::RingScratch& scratch) {
  for (;;) {
    std::uint64_t ticket = next_.load();
    int first = 0, last = 0;
    do {
      if (ticket >> 32 != window) return;
      first = static_cast<int>(ticket & 0xFFFFFFFFu);
      last = std::min(first + kChunk, count_.load());
      if (first >= last) return;
    } while (!next_.compare_exchange_weak(ticket, ticket + kChunk));
    const std::int32_t* cells = cells_.load(std::memory_order_relaxed);
    for (int k = first; k < last; ++k) {
      const int s = cells[k];
      found_[static_cast<std::size_t>(k)] = kernel_.LeadersAt(lattice_.XOf(s), lattice_.YOf(s), scratch);
    }
    unfound_.fetch_sub(last - first, std::memory_order_release);
  }
}

std::uint64_t WindowedLeaders::WaitForWindow(std::uint64_t seen) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point sleepAt = Clock::now() + kSpinBeforeSleep;
  for (int spins = 0;; ++spins) {
    const std::uint64_t window = window_.load(std::memory_order_acquire);
    if (stopped_.load(std::memory_order_relaxed)) return 0;
    if (window != seen) return window;
    if (spins % 64 != 63 || Clock::now() < sleepAt) {
      Pause();
      continue;
    }
    std::unique_lock<std::mutex> lock(sleep_);
    sleepers_.fetch_add(1);
    woken_.wait(lock, [&] { return window_.load() != seen || stopped_.load(); });
    sleepers_.fetch_sub(1);
  }
}

void WindowedLeaders::Wake() {
  // Under the lock, so that a helper between its test and its sleep hears it.
  const std::lock_guard<std::mutex> lock(sleep_);
  woken_.notify_all();
}

void WindowedLeaders::Help() {
  InfluenceKernel::RingScratch scratch = kernel_.NewScratch();
  for (std::uint64_t window = 0; (window = WaitForWindow(window)) != 0;) Find(window, scratch);
}

}  // namespace vestrel
