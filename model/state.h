#pragma once
// The shared state of the simulation: the lattice, its round-start copy and
// the population tables. Indices are 1-based; index 0 of every table is
// unused.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/lattice.h"
#include "model/random.h"
#include "model/strengths.h"

namespace vestrel {

class InfluenceKernel;

inline constexpr int kChangeHistoryDepth = 5;  // rounds whose changes are kept

struct ModelState {
  ModelState();
  ~ModelState();
  ModelState(ModelState&&) noexcept;
  ModelState& operator=(ModelState&&) noexcept;

  LatticeGrid Lattice;
  LatticeGrid Snapshot;  // round-start copy read by synchronous updating
  int OpinionCount = 0;
  std::array<std::int32_t, kChangeHistoryDepth + 1> ChangeHistory{};  // newest at index 1

  Random Rng = Random::Clocked();
  // Each agent's persuasiveness and supportiveness; empty where all are equal.
  AgentStrengths Strengths;
  // The fast method's tables, which mirror the lattice influences are read
  // from; the model's own insides.
  std::unique_ptr<InfluenceKernel> Kernel;

  // Population[1][k]: agents holding k now; Population[2][k]: at the previous
  // round end. Entries 0..OpinionCount at least (SizeOpinionTables); last, so that
  // what every update reads above shares a few cache lines.
  std::array<std::vector<std::int32_t>, 3> Population;
  std::vector<std::int32_t> Tally;

  // Sizes Population and Tally for `count` opinions, or 255 if fewer, every
  // entry 0.
  void SizeOpinionTables(int count);
};

}  // namespace vestrel
