#include "model/round_threads.h"

#include <algorithm>

#include "model/internal/thread_support.h"

#if VESTREL_THREADS
#include <thread>
#endif

namespace vestrel {
namespace {

// Below this many agents a round is over before helper threads would pay
// for their start.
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
