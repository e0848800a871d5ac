#pragma once
// Joins the tables the shards of a sweep wrote into the whole sweep's.

#include <cstdint>
#include <string>
#include <vector>

#include "experiment/sweep_plan.h"

namespace vestrel {

// Writes to `out` the summary, rounds table or populations table of the
// whole sweep `plan` with base seed `base` from its shards' files `shards`,
// of either form and in any order: the bytes the whole sweep writes. Throws
// InputError, before any file is touched, when a file is not one of the
// sweep's tables or not of this sweep (a run it lacks, a seed of another),
// when two files hold one run, or when no file holds one of its runs.
void MergeShards(const SweepPlan& plan, std::uint64_t base, const std::string& out,
                 const std::vector<std::string>& shards);

}  // namespace vestrel
