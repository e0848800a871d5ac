#pragma once
// The working state of one run; it lives only while the run driver runs.

#include <cstdint>
#include <vector>

#include "model/large_table.h"

namespace vestrel {

// Why a run stopped; several can fire in the same round.
enum StopReason : unsigned {
  kStopLimit = 1u << 0,      // the round limit was reached
  kStopStable = 1u << 1,     // two consecutive rounds changed nothing
  kStopConsensus = 1u << 2,  // one opinion holds every agent
};

struct RunState {
  std::int32_t MaxRounds = 0;
  std::int32_t Round = 0;
  std::int32_t Changes = 0;
  LargeTable<std::int32_t> VisitOrder;  // positions 1..cells
  std::int32_t Iteration = 0;
  int CellX = 0;
  int CellY = 0;
  bool StopRequested = false;
  unsigned StopReasons = 0;  // StopReason bits set by CheckStop
};

}  // namespace vestrel
