#include "model/internal/round_leaders.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "model/internal/influence.h"
#include "model/internal/lattice_copy.h"
#include "model/internal/shared_parts.h"
#include "model/internal/thread_support.h"

#if VESTREL_THREADS
#include <system_error>
#include <thread>
#endif

namespace vestrel {
namespace {

// What a helper's building of the kernel's tables throws once the round is
// stopped; the stop's own cause is what the round throws.
struct Stopped {};

// The round's start, shared by its threads: the first to come prepares the
// snapshot and the kernel (so no thread waits for one that has yet to be
// scheduled), the others taking parts of the kernel's tables while they
// wait, then all take stretches of cells until none is left.
class RoundStart final : public SharedParts {
 public:
  RoundStart(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule, int threads,
             LargeTable<LeaderMask>& leaders)
      : state_(state), neighbourhood_(neighbourhood), rule_(rule), threads_(threads), leaders_(leaders) {}

  // A thread's part of the round; `poll` as in FindLeaders, and while it
  // builds the kernel's tables when this thread prepares. A helper that
  // prepares stops building once the others are stopped.
  void Work(const std::function<void()>* poll) {
    const std::function<void()> stopped = [this] {
      if (stopped_) throw Stopped{};
    };
    const std::function<void()>& own = poll != nullptr ? *poll : stopped;
    if (!claimed_.exchange(true)) Prepare(own);
    FindLeaders(poll, own);
  }

  // A helper's part: its failure stops the others and is kept for
  // RethrowHelpersError; a stop is the others' doing.
  void Help() {
    try {
      Work(nullptr);
    } catch (const Stopped&) {
    } catch (...) {
      const std::lock_guard lock(errorMutex_);
      if (!error_) error_ = std::current_exception();
      Stop();
    }
  }

  // Lets every thread leave at its next stretch, or at once if not yet prepared.
  void Stop() {
    stopped_ = true;
    Open();
  }

  void RethrowHelpersError() {
    if (error_) std::rethrow_exception(error_);
  }

  RoundStartCounts Counts() const { return {changes_, drawing_}; }

  // The preparing thread's share of the kernel's tables: the threads
  // waiting for the round to open take parts too.
  void Run(int count, const PartWork& work) override {
    {
      const std::lock_guard lock(openMutex_);
      job_ = &work;
      jobParts_ = count;
      nextPart_ = 0;
      jobFailed_ = false;
      ++jobNumber_;
    }
    opened_.notify_all();
    std::exception_ptr failure;
    try {
      TakeParts(work, *preparersPoll_);
    } catch (...) {
      failure = std::current_exception();
    }
    {
      // Every helper that took the work leaves it before it goes.
      std::unique_lock lock(openMutex_);
      left_.wait(lock, [this] { return helpersAtWork_ == 0; });
      job_ = nullptr;
    }
    if (failure) std::rethrow_exception(failure);
    if (jobFailed_) throw Stopped{};  // another thread's failure, which it reports
  }

 private:
  void Prepare(const std::function<void()>& poll) {
    preparersPoll_ = &poll;
    CopyLattice(state_.Lattice, state_.Snapshot, *this);
    SyncInfluence(state_, neighbourhood_, state_.Snapshot, poll, this);
    kernel_ = KernelServes(state_);
    cells_ = state_.Snapshot.CellCount();
    leaders_.resize(static_cast<std::size_t>(cells_) + 1);
    // Several stretches a thread, so that one slower stretch does not hold
    // up the round, and few cells of a literal ring scan, which may take long
    // over each, so that a poll does not wait.
    stretch_ = std::clamp(cells_ / (8 * threads_), 1, kernel_ ? 4096 : 16);
    Open();
  }

  // Takes the parts of the work Run shares until none is left, calling
  // `poll` between them.
  void TakeParts(const PartWork& work, const std::function<void()>& poll) {
    try {
      for (int taken = 0, part;
           !jobFailed_.load(std::memory_order_relaxed) && (part = nextPart_.fetch_add(1)) < jobParts_; ++taken) {
        if (taken > 0) poll();
        work(part, poll);
      }
    } catch (...) {
      jobFailed_ = true;
      throw;
    }
  }

  // Takes stretches of cells, in index order (the order of the kernel's
  // stored results), once prepared; calls `poll` after each, when given.
  // Takes parts of the preparer's work meanwhile with `own`, its poll or
  // its check for a stop.
  void FindLeaders(const std::function<void()>* poll, const std::function<void()>& own) {
    WaitUntilOpen(poll, own);
    if (stopped_) return;  // perhaps before anything was prepared
    const LatticeGrid& source = state_.Snapshot;
    if (!rule_.ChoosesAmongLeaders()) {
      // Every update draws from every influence when it plays: nothing to find.
      return FindLeadersBy(poll, [](int, int, LeaderMask& found) {
        found = kTiedMark;
        return Opinion{0};
      });
    }
    if (state_.OpinionCount > kMaskOpinions) {
      return FindLeadersBy(poll, [&](int x, int y, LeaderMask& found) {
        const Opinion sole =
            SoleLeader(RingScanInfluence(state_, neighbourhood_, source, x, y).data(), state_.OpinionCount);
        found = sole == 0 ? kTiedMark : kSoleMark;
        return rule_.Draws(found) ? Opinion{0} : sole;
      });
    }
    InfluenceKernel::RingScratch scratch = state_.Kernel->NewScratch();
    FindLeadersBy(poll, [&](int x, int y, LeaderMask& found) {
      const LeaderMask leaders =
          kernel_ ? state_.Kernel->LeadersAt(x, y, scratch) : RingScanLeadersAt(state_, neighbourhood_, source, x, y);
      found = leaders;
      // No draw, as the rule says: the shared generator is not touched.
      return rule_.Draws(leaders) ? Opinion{0} : rule_.Choose(leaders, state_.Lattice[x][y], state_.Rng);
    });
  }

  // FindLeaders with find(x, y, found), which writes what cell (x, y) of the
  // snapshot leads with into `found` and returns the opinion the cell takes
  // at once, 0 when its update draws. A template, so that the loop over the
  // cells is compiled with its finder.
  template <typename Find>
  void FindLeadersBy(const std::function<void()>* poll, Find&& find) {
    const LatticeGrid& source = state_.Snapshot;
    int changes = 0, drawing = 0;
    while (!stopped_.load(std::memory_order_relaxed)) {
      const int first = next_.fetch_add(stretch_, std::memory_order_relaxed);
      if (first > cells_) break;
      for (int s = first, last = std::min(cells_, first + stretch_ - 1); s <= last; ++s) {
        const int x = source.XOf(s), y = source.YOf(s);
        const Opinion leader = find(x, y, leaders_[s]);
        if (leader == 0) {
          ++drawing;
          continue;
        }
        Opinion& cell = state_.Lattice[x][y];
        changes += cell != leader;
        cell = leader;
      }
      if (poll != nullptr) (*poll)();
    }
    changes_ += changes;
    drawing_ += drawing;
  }

  void Open() {
    {
      const std::lock_guard lock(openMutex_);
      open_ = true;
    }
    opened_.notify_all();
  }
  // Takes parts of the work Run shares, with `own`, while another thread
  // prepares. With `poll`, on the calling thread, polls meanwhile too,
  // since preparing takes long on a large lattice.
  void WaitUntilOpen(const std::function<void()>* poll, const std::function<void()>& own) {
    std::unique_lock lock(openMutex_);
    constexpr auto kBetweenPolls = std::chrono::milliseconds(20);
    int joined = 0;  // the number of the last work this thread took
    for (;;) {
      const bool woken =
          opened_.wait_for(lock, kBetweenPolls, [&] { return open_ || (job_ != nullptr && jobNumber_ != joined); });
      if (open_) return;
      if (woken) {
        joined = jobNumber_;
        ++helpersAtWork_;
        const PartWork& work = *job_;
        lock.unlock();
        const auto leave = [&] {
          lock.lock();
          if (--helpersAtWork_ == 0) left_.notify_all();
        };
        try {
          TakeParts(work, own);
        } catch (...) {
          leave();
          throw;
        }
        leave();
      } else if (poll != nullptr) {
        lock.unlock();
        (*poll)();
        lock.lock();
      }
    }
  }

  ModelState& state_;
  const Neighbourhood& neighbourhood_;
  const UpdateRule& rule_;
  const int threads_;
  LargeTable<LeaderMask>& leaders_;
  bool kernel_ = false;  // set by Prepare, with the two below
  int cells_ = 0;
  int stretch_ = 1;
  std::atomic<bool> claimed_ = false;  // a thread prepares
  std::mutex openMutex_;
  std::condition_variable opened_;
  bool open_ = false;  // prepared, or stopped
  // The work Run shares: the threads that wait take its parts.
  const std::function<void()>* preparersPoll_ = nullptr;
  const PartWork* job_ = nullptr;  // while Run shares it
  int jobParts_ = 0;
  int jobNumber_ = 0;  // counts the works shared
  int helpersAtWork_ = 0;
  std::condition_variable left_;  // the last helper left the work
  std::atomic<int> nextPart_ = 0;
  std::atomic<bool> jobFailed_ = false;
  std::atomic<bool> stopped_ = false;
  std::atomic<int> next_ = 1;  // the first cell of the next stretch
  std::atomic<int> changes_ = 0;
  std::atomic<int> drawing_ = 0;
  std::mutex errorMutex_;
  std::exception_ptr error_;  // a helper's failure
};

}  // namespace

RoundStartCounts StartSynchronousRound(ModelState& state, const Neighbourhood& neighbourhood, const UpdateRule& rule,
                                       int threads, LargeTable<LeaderMask>& leaders,
                                       const std::function<void()>& alongside, const std::function<void()>& poll) {
  threads = std::clamp(threads, 1, std::max(state.Lattice.CellCount(), 1));
  RoundStart start(state, neighbourhood, rule, threads, leaders);
#if VESTREL_THREADS
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  for (int i = 1; i < threads; ++i) {
    try {
      helpers.emplace_back([&start] { start.Help(); });
    } catch (const std::system_error&) {
      break;  // a thread that cannot start leaves its share to the others
    }
  }
  const auto joinHelpers = [&] {
    for (std::thread& helper : helpers) helper.join();
  };
  try {
    alongside();
    poll();  // at least once a round, however the stretches fall
    start.Work(&poll);
  } catch (...) {
    start.Stop();
    joinHelpers();
    start.RethrowHelpersError();  // a helper's failure is what stopped this thread's shared work
    throw;
  }
  joinHelpers();
  start.RethrowHelpersError();
#else
  alongside();
  poll();
  start.Work(&poll);
#endif
  return start.Counts();
}

}  // namespace vestrel
