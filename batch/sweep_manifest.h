#pragma once
// The note a folder of per-run files keeps of the sweep that wrote them, so
// that two sweeps never mix their files under the same names.

#include <cstdint>
#include <string>

#include "experiment/sweep_plan.h"

namespace vestrel {

// The note's file name within the folder.
inline constexpr const char* kManifestName = "vestrel-sweep.txt";

// What the note says: a fingerprint of everything that decides the folder's
// files (every grid point's settings, runs, base seed, pairing, cycle stops,
// start lattice, and `outputs`, the folder's own options), then the same in
// words. Shards of one sweep, which differ only in the runs they play, write
// the same note.
std::string SweepManifest(const SweepPlan& plan, std::uint64_t base, const std::string& outputs);

// Whether two notes name the same sweep: their fingerprints agree.
bool SameSweep(const std::string& manifest, const std::string& other);

}  // namespace vestrel
