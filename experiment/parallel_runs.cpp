#include "experiment/parallel_runs.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "model/input_error.h"

namespace vestrel {
namespace {

// How many runs the threads may finish ahead of the one consumed next, so
// that a long run or a slow consumer does not pile up records in memory.
constexpr int kAheadPerJob = 4;

struct Finished {
  std::optional<RunRecord> record;
  std::exception_ptr error;
};

class OrderedRuns {
 public:
  OrderedRuns(RunRange range, int jobs, const std::function<RunRecord(int)>& play)
      : play_(play), next_(range.first), last_(range.last), consumed_(range.first), ahead_(kAheadPerJob * jobs) {
    try {
      for (int i = 0; i < jobs; ++i) threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error& e) {
      Stop();  // the destructor does not run when the constructor throws
      throw InputError("cannot start " + std::to_string(jobs) + " threads: " + e.what());
    }
  }

  ~OrderedRuns() { Stop(); }

  // The record of `run`, the next in order, once finished. Reports the runs
  // finished since the last report first, whether or not it has to wait:
  // runs that all finish while the caller is busy are reported too.
  RunRecord Take(int run, const std::function<void(int)>& progress) {
    std::unique_lock lock(mutex_);
    while (true) {
      if (done_ != reported_) {
        reported_ = done_;
        lock.unlock();
        progress(reported_);
        lock.lock();
      } else if (finished_.contains(run)) {
        break;
      } else {
        changed_.wait(lock);
      }
    }
    Finished finished = std::move(finished_.extract(run).mapped());
    consumed_ = run + 1LL;
    lock.unlock();
    changed_.notify_all();
    if (finished.error) std::rethrow_exception(finished.error);
    return std::move(*finished.record);
  }

 private:
  // Lets the threads finish the runs they are playing, and start no more.
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  void Work() {
    while (true) {
      int run = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopping_ || next_ > last_ || next_ < consumed_ + ahead_; });
        if (stopping_ || next_ > last_) return;
        run = static_cast<int>(next_++);
      }
      Finished finished;
      try {
        finished.record = play_(run);
      } catch (...) {
        finished.error = std::current_exception();
      }
      {
        const std::lock_guard lock(mutex_);
        finished_.emplace(run, std::move(finished));
        ++done_;
      }
      changed_.notify_all();
    }
  }

  const std::function<RunRecord(int)>& play_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<int, Finished> finished_;  // not yet taken
  // Wider than a run number, which may be the largest int.
  long long next_;  // the next run a thread takes
  const int last_;
  long long consumed_;  // the next run Take hands on
  const int ahead_;
  int done_ = 0;
  int reported_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;  // last, so they start when the rest is ready
};

}  // namespace

void PlayInOrder(RunRange range, int jobs, const std::function<RunRecord(int run)>& play,
                 const std::function<void(int run, RunRecord& record)>& consume,
                 const std::function<void(int done)>& progress) {
  const int count = range.last - range.first + 1;
  if (count <= 0) return;
  OrderedRuns runs(range, std::min(jobs, count), play);
  for (long long run = range.first; run <= range.last; ++run) {
    RunRecord record = runs.Take(static_cast<int>(run), progress);
    consume(static_cast<int>(run), record);
  }
}

}  // namespace vestrel
