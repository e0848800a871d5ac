#pragma once
// Whether a run's lattice comes back: each round's lattice is kept as a
// 128-bit fingerprint, so a run of any length and size costs 16 bytes a
// round, and two different lattices share a fingerprint with a chance
// near 2^-128.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/lattice.h"

namespace vestrel {

struct Cycle {
  std::int32_t period = 0;  // 0: the lattice repeats no earlier round's
  std::int32_t start = 0;   // the first round of the repeating stretch
};

class CycleFinder {
 public:
  // The lattice at the end of the next round, from round 0 (the start) on.
  // Returns the smallest p for which it equals the lattice p rounds
  // before, or 0 when it equals none.
  std::int32_t Add(const LatticeGrid& lattice);

  // The cycle the last lattice added closes: its period p, and the first
  // round from which every lattice equals the one p rounds later.
  Cycle Last() const;

 private:
  using Fingerprint = std::array<std::uint64_t, 2>;
  struct Hash {
    std::size_t operator()(const Fingerprint& f) const { return static_cast<std::size_t>(f[0]); }
  };

  static Fingerprint FingerprintOf(const LatticeGrid& lattice);

  std::vector<Fingerprint> rounds_;                          // one per round, from round 0
  std::unordered_map<Fingerprint, std::int32_t, Hash> last_;  // the latest round of each lattice
  std::int32_t lastPeriod_ = 0;
};

}  // namespace vestrel
