#pragma once
// The outputs a command line asks for, each checked and staged before any
// run: no two may name one file, none may name the start lattice or a
// picture of --png, and "-" only one of them, while standard output is free.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "batch/options.h"
#include "batch/run_output.h"
#include "experiment/shard.h"

namespace vestrel {

// The outputs of `options` for the runs of `runs` of the sweep with base
// seed `base`; `standardOutputFree` when the runner prints nothing else
// there. First claims the folders they go to (folder_claims.h), which
// finishes any commit a killed process left half done there, adding a line
// for the user to `notices`; the claims last as long as the outputs. Throws
// InputError naming what is wrong.
std::vector<std::unique_ptr<RunOutput>> OutputsFromFlags(const BatchOptions& options, RunRange runs,
                                                         bool standardOutputFree, std::uint64_t base,
                                                         std::vector<std::string>& notices);

}  // namespace vestrel
