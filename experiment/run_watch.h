#pragma once
// What an output sees of a run while it plays, on the thread that plays it:
// for outputs that need more than the run's record, such as a movie of its
// rounds or its lattice every few rounds.

#include <cstdint>

#include "model/lattice.h"

namespace vestrel {

struct RunRecord;

class RunWatch {
 public:
  virtual ~RunWatch() = default;

  // The start (round 0) and the end of every round: the lattice then, and
  // the record so far, whose series ends with this round.
  virtual void RoundEnded(const LatticeGrid& lattice, const RunRecord& record) = 0;
  // How many updates apart Updated is called within the rounds of an
  // asynchronous run; 0 for never.
  virtual std::int32_t UpdateStep() const { return 0; }
  // The lattice after `updates` updates of the round under way, `updates`
  // a multiple of UpdateStep() below the round's last.
  virtual void Updated(const LatticeGrid& /*lattice*/, std::int32_t /*updates*/) {}
  // The run is over and `record` whole.
  virtual void Finished(const RunRecord& record) = 0;
};

}  // namespace vestrel
