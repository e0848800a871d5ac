#pragma once
// One run of the headless runner, recorded round by round.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "experiment/cycles.h"
#include "experiment/round_series.h"
#include "experiment/run_watch.h"
#include "experiment/time_averages.h"
#include "model/lattice.h"
#include "model/observables.h"
#include "model/params.h"

namespace vestrel {

// A stop of the runner's own, beside the model's StopReason bits: the
// lattice came back to an earlier round's (with --stop-on-cycle).
inline constexpr unsigned kStopCycle = 1u << 3;

struct RunRecord {
  ModelParams params;  // what the run played
  std::uint64_t seed = 0;
  std::uint64_t baseSeed = 0;  // the seed of the sweep it was one run of
  std::int32_t rounds = 0;
  unsigned stopReasons = 0;  // StopReason bits, and kStopCycle
  // Round 0 (the start) to `rounds`; with RunExtras::keepRounds off, round 0
  // and the latest round only.
  RoundSeries series;
  LatticeGrid startLattice{};  // with RunExtras::keepStart only
  LatticeGrid finalLattice{};
  Cycle cycle;                                  // the final lattice's, if it repeats an earlier round's
  LatticeObservables finalObservables;          // the final lattice's clusters and interface
  std::vector<LatticeObservables> observables;  // every round's, from round 0, with RunExtras::observeRounds only
  // The final lattice's cluster sizes of each opinion (ClusterSizesByOpinion), with RunExtras::clusterSizes only.
  std::vector<std::vector<ClusterSizeCount>> finalClusterSizes;
  // The last round in which an agent changed; 0 when none did. (`rounds`
  // is the round in which a stop test fired: for a stable run two rounds
  // after the last change, for a consensus run the round of the last one.)
  std::int32_t settled = 0;
  // The end states of rounds RunExtras::measureFrom to `rounds`, with it only.
  TimeAverages averages;
};

// What a run does beyond playing: stop when its lattice comes back to an
// earlier round's with a period of 2 or more (a fixed point is left to the
// model's own stop tests), and the watches that see it play.
struct RunExtras {
  bool stopOnCycle = false;
  bool keepStart = false;      // keep the start lattice in the record
  bool observeRounds = false;  // keep every round's spatial observables in the record
  bool keepRounds = true;      // keep every round in the record's series, for outputs of every round
  std::vector<RunWatch*> watches;
  std::int32_t measureFrom = 0;  // the first round the record's time averages take; 0 for none
  bool clusterSizes = false;     // keep the final lattice's cluster sizes of each opinion in the record
};

// Plays one whole run with a generator seeded by `seed`, from `start` instead
// of a random lattice when given, writing the log lines to `log` when given.
// `ringScan` plays the literal ring scan instead of the fast kernel: the
// same results, far slower; synchronous rounds split over `threads`
// threads, with the same results. `poll`, when given, is called at every
// round end and every 65536 updates (every few thousand agents while a
// synchronous round works out its leaders); what it throws abandons the run.
RunRecord PlayRun(const ModelParams& settings, std::uint64_t seed, const LatticeGrid* start, std::ostream* log,
                  bool ringScan = false, int threads = 1, const std::function<void()>& poll = {},
                  const RunExtras& extras = {});

}  // namespace vestrel
