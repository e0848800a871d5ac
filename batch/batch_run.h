#pragma once
// One run of the headless runner, recorded round by round.

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "model/lattice.h"
#include "model/settings.h"

namespace vestrel {

inline constexpr int kReportedOpinions = 4;  // the most any preset has

struct RoundRecord {
  std::int32_t changes = 0;                                   // 0 for the start
  std::array<std::int32_t, kReportedOpinions + 1> population{};  // opinions 1..4; 0 for those the preset lacks
};

struct RunRecord {
  std::uint64_t seed = 0;
  std::int32_t rounds = 0;
  unsigned stopReasons = 0;          // StopReason bits
  std::vector<RoundRecord> series;  // round 0 (the start) to `rounds`
  LatticeGrid finalLattice{};
};

// The seed of run `run` (counted from 1) of a batch. Run 1 takes the base
// seed itself; later runs take a SplitMix64 mix of it, so every run has its
// own stream and `--runs 1 --seed <its seed>` repeats it.
std::uint64_t RunSeed(std::uint64_t base, std::uint64_t run);

// Plays one whole run with a generator seeded by `seed`, from `start` instead
// of a random lattice when given, writing the log lines to `log` when given.
RunRecord PlayRun(const Settings& settings, std::uint64_t seed, const LatticeGrid* start, std::ostream* log);

}  // namespace vestrel
