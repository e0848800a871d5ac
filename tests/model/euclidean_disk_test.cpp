// The Euclidean disk each thread keeps of the last shape it asked for.

#include "model/internal/euclidean_disk.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vestrel {
namespace {

// Threads that ask for a disk and end, one after another, each get the same
// disk as this one, and ending them harms nothing: MinGW-w64 may free a
// thread's thread_local storage before its destructor runs, which then
// freed garbage.
TEST(DiskFor, EveryThreadThatEndsGotTheSameDisk) {
  Neighbourhood neighbourhood;
  neighbourhood.rings = 5;
  neighbourhood.metric = Metric::Euclidean;
  const std::size_t offsets = DiskFor(neighbourhood, 13, 17).Offsets().size();
  for (int batch = 0; batch < 50; ++batch) {
    std::vector<std::size_t> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t& disk : seen)
      threads.emplace_back([&] {
        DiskFor(neighbourhood, 31, 29);  // another shape first, replaced by the one compared
        disk = DiskFor(neighbourhood, 13, 17).Offsets().size();
      });
    for (std::thread& thread : threads) thread.join();
    ASSERT_EQ(seen, std::vector<std::size_t>(8, offsets)) << "batch " << batch;
  }
}

}  // namespace
}  // namespace vestrel
