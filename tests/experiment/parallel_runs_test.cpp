#include "experiment/parallel_runs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vestrel {
namespace {

// A record that says which run made it.
RunRecord Made(int run) {
  RunRecord record;
  record.seed = static_cast<std::uint64_t>(run);
  return record;
}

std::vector<int> Consumed(RunRange range, int jobs, const std::function<RunRecord(int)>& play) {
  std::vector<int> order;
  PlayInOrder(
      range, jobs, play,
      [&](int run, RunRecord& record) {
        EXPECT_EQ(record.seed, static_cast<std::uint64_t>(run));
        order.push_back(run);
      },
      [](int) {});
  return order;
}

TEST(PlayInOrder, HandsOnEveryRunInOrderWhateverTheJobs) {
  for (const int jobs : {1, 2, 3, 16})
    for (const RunRange range : {RunRange{1, 1}, RunRange{1, 40}, RunRange{67, 133}, RunRange{5, 4}}) {
      std::vector<int> expected;
      for (int run = range.first; run <= range.last; ++run) expected.push_back(run);
      EXPECT_EQ(Consumed(range, jobs, Made), expected) << jobs << " jobs";
    }
}

TEST(PlayInOrder, WaitsForAnEarlierRunThatFinishesLast) {
  // Run 1 finishes only once runs 2 and 3 have, on the other thread.
  std::mutex mutex;
  std::condition_variable changed;
  int laterDone = 0;
  const auto play = [&](int run) {
    std::unique_lock lock(mutex);
    if (run == 1) {
      changed.wait(lock, [&] { return laterDone == 2; });
    } else if (run <= 3) {
      ++laterDone;
      changed.notify_all();
    }
    return Made(run);
  };
  EXPECT_EQ(Consumed({1, 5}, 2, play), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(PlayInOrder, AFailedRunStopsTheBatchAfterTheRunsBeforeIt) {
  std::vector<int> order;
  const auto play = [](int run) {
    if (run == 3) throw std::runtime_error("run 3 failed");
    return Made(run);
  };
  for (const int jobs : {1, 2}) {
    order.clear();
    EXPECT_THROW(PlayInOrder(
                     {1, 50}, jobs, play, [&](int run, RunRecord&) { order.push_back(run); }, [](int) {}),
                 std::runtime_error);
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << jobs << " jobs";
  }
}

TEST(PlayInOrder, AFailingConsumerStopsTheThreads) {
  int consumed = 0;
  const auto consume = [&](int run, RunRecord&) {
    ++consumed;
    if (run == 2) throw std::runtime_error("cannot write");
  };
  EXPECT_THROW(PlayInOrder({1, 1000}, 2, Made, consume, [](int) {}), std::runtime_error);
  EXPECT_EQ(consumed, 2);
}

TEST(PlayInOrder, RunNumbersReachTheLargestInt) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  for (const int jobs : {1, 2})
    EXPECT_EQ(Consumed({kLargest - 2, kLargest}, jobs, Made), (std::vector<int>{kLargest - 2, kLargest - 1, kLargest}));
}

// Run 1 finishes only after run 2, so the wait for it must see run 2 done.
TEST(PlayInOrder, ReportsProgressWhileWaitingForTheNextRun) {
  std::atomic<bool> secondDone{false};
  const auto play = [&](int run) {
    if (run == 1)
      while (!secondDone) std::this_thread::yield();
    if (run == 2) secondDone = true;
    return Made(run);
  };
  std::vector<int> reports;
  PlayInOrder(
      {1, 30}, 2, play, [](int, RunRecord&) {}, [&](int done) { reports.push_back(done); });
  ASSERT_FALSE(reports.empty());
  EXPECT_GE(reports.front(), 1);
  EXPECT_TRUE(std::adjacent_find(reports.begin(), reports.end(), std::greater_equal<>()) == reports.end())
      << "each report counts more runs than the one before";
  EXPECT_LE(reports.back(), 30);
}

// While the first record is consumed, the one thread plays the runs it may
// play ahead (4 a job); the next record is then ready at once, and the runs
// finished meanwhile are reported all the same before it is handed on.
TEST(PlayInOrder, ReportsRunsThatFinishedWhileTheCallerWasBusy) {
  std::atomic<int> played{0};
  const auto play = [&](int run) {
    RunRecord record = Made(run);
    ++played;
    return record;
  };
  int lastReport = 0, reportedBeforeTheSecond = 0;
  PlayInOrder(
      {1, 30}, 1, play,
      [&](int run, RunRecord&) {
        // Run 5 playing out means runs 1 to 4 are counted as finished.
        if (run == 1)
          while (played < 5) std::this_thread::yield();
        if (run == 2) reportedBeforeTheSecond = lastReport;
      },
      [&](int done) { lastReport = done; });
  EXPECT_GE(reportedBeforeTheSecond, 4);
}

}  // namespace
}  // namespace vestrel
