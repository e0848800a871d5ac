#pragma once
// Independent runs played on several threads, their records handed on in
// run order, so what is written from them does not depend on the threads.

#include <functional>

#include "experiment/batch_run.h"
#include "experiment/shard.h"

namespace vestrel {

// Plays the runs of `range` with `play` on `jobs` threads and calls
// `consume` for each record on the calling thread, in run order. Whenever
// runs have finished meanwhile, calls `progress` with how many have, also
// on the calling thread. An exception from `play` or `consume` stops the
// threads and is thrown from here.
void PlayInOrder(RunRange range, int jobs, const std::function<RunRecord(int run)>& play,
                 const std::function<void(int run, RunRecord& record)>& consume,
                 const std::function<void(int done)>& progress);

}  // namespace vestrel
