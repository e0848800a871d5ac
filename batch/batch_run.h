#pragma once
// One run of the headless runner, recorded round by round.

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/lattice.h"
#include "model/params.h"

namespace vestrel {

struct ModelState;
struct RunState;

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

// The text that names a grid point in its runs' seeds: "key=value" for each
// setting away from its default, joined by ';' in a fixed order. A setting
// at its default is left out, so settings added later keep today's seeds.
std::string PointText(const ModelParams& settings);

// The seed of replicate `replicate` (1..runs) of the grid point `settings`,
// derived from the base seed, the point's text and the replicate; with
// `paired` the point is left out, so replicate r has one seed at every point.
std::uint64_t RunSeed(std::uint64_t base, const ModelParams& settings, int replicate, bool paired);

// Plays one whole run with a generator seeded by `seed`, from `start` instead
// of a random lattice when given, writing the log lines to `log` when given.
// `ringScan` plays the literal ring scan instead of the fast kernel: the
// same results, far slower. `poll`, when given, is called at every round end
// and every 65536 updates; what it throws abandons the run. `roundEnded`,
// when given, sees the state after the start (round 0) and every round.
RunRecord PlayRun(const ModelParams& settings, std::uint64_t seed, const LatticeGrid* start, std::ostream* log,
                  bool ringScan = false, const std::function<void()>& poll = {},
                  const std::function<void(const ModelState&, const RunState&)>& roundEnded = {});

}  // namespace vestrel
