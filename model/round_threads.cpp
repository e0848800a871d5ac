#include "model/round_threads.h"

#include <algorithm>

#include "model/internal/thread_support.h"

#if VESTREL_THREADS
#include <thread>
#endif

namespace vestrel {
namespace {

// A round's helper threads start and stop in about 30 microseconds; from
// this many agents (200 x 200) a fresh round takes some milliseconds, so
// the split gains even when a helper is scheduled late.
constexpr std::int64_t kCellsWorthThreads = 40000;

}  // namespace

int HardwareThreads() {
#if VESTREL_THREADS
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostRoundThreads);
#else
  return 1;
#endif
}

int DefaultRoundThreads(std::int64_t cells, int cores) { return cells >= kCellsWorthThreads ? std::max(cores, 1) : 1; }

}  // namespace vestrel
