/*
 * Keeps one process-wide advice pointer, atomic so that one thread may allocate tables while
 * another sets it.
 */
#include "model/large_table.h"

#include <atomic>

namespace vestrel {
namespace {

std::atomic<LargeTableAdvice> largeTableAdvice{nullptr};

}  // namespace

void SetLargeTableAdvice(LargeTableAdvice advice) { largeTableAdvice.store(advice); }
LargeTableAdvice CurrentLargeTableAdvice() { return largeTableAdvice.load(); }

}  // namespace vestrel
