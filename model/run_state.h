#pragma once
// The working state of one run; it lives only while the run driver runs.

#include <array>
#include <cstdint>

#include "model/lattice.h"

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
  std::array<std::int32_t, kCellCount + 1> VisitOrder{};  // positions 1..kCellCount
  std::int32_t Iteration = 0;
  std::uint8_t CellX = 0;
  std::uint8_t CellY = 0;
  bool StopRequested = false;
  unsigned StopReasons = 0;  // StopReason bits set by CheckStop
};

}  // namespace vestrel
