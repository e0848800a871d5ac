#pragma once
// The shared state of the simulation: the lattice, its round-start copy, the
// population tables and the neighbourhood parameters. Indices are 1-based;
// index 0 of every table is unused.

#include <array>
#include <cstdint>

#include "model/influence_kernel.h"
#include "model/lattice.h"
#include "model/random.h"

namespace vestrel {

inline constexpr int kPopulationSlots = 16;  // opinions a Population row can hold

struct ModelState {
  LatticeGrid Lattice;
  LatticeGrid Snapshot;  // round-start copy read by synchronous updating
  std::uint8_t OpinionCount = 0;
  // Population[1][k]: agents holding k now; Population[2][k]: at the previous round end.
  std::array<std::array<std::int32_t, kPopulationSlots + 1>, 3> Population{};
  std::array<std::int32_t, kMaxOpinions + 1> Tally{};
  std::array<std::int32_t, kMaxOpinions + 1> ChangeHistory{};  // newest at index 1
  int Radius = 0;             // rings scanned
  double DistanceLimit = 0.0;  // neighbours farther away do not act

  Random Rng = Random::Clocked();
  // How ComputeInfluence works; both give the same bits, the ring scan is the
  // slow, literal reference.
  enum class InfluenceMethod { Kernel, RingScan } Method = InfluenceMethod::Kernel;
  // Mirrors the lattice the influences are read from; see influence.h.
  InfluenceKernel Kernel;
};

}  // namespace vestrel
