#pragma once
// Whether a run's lattice comes back: each round's lattice is kept as a
// 128-bit fingerprint (two different lattices share one with a chance near
// 2^-128), and the rounds in which the lattice repeats the one a fixed
// number of rounds before are not kept again, so a run cycling for any
// number of rounds costs what its distinct rounds cost.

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

  // The fingerprints and stretches it holds: the distinct stretches of a
  // run, not its rounds.
  std::size_t Held() const { return kept_.size() + stretches_.size(); }

 private:
  using Fingerprint = std::array<std::uint64_t, 2>;
  static Fingerprint FingerprintOf(const LatticeGrid& lattice);
  std::int32_t Add(const Fingerprint& fingerprint);

  struct Hash {
    std::size_t operator()(const Fingerprint& f) const { return static_cast<std::size_t>(f[0]); }
  };
  // The fingerprints of rounds 0, 1, ... as stretches: one holds its rounds'
  // fingerprints, or, with a period p, says that each of its rounds repeats
  // the round p before it.
  struct Stretch {
    std::int32_t first;   // its first round
    std::int32_t period;  // 0: its fingerprints are kept, from kept_[offset]
    std::size_t offset;
  };

  Fingerprint At(std::int32_t round) const;
  const Stretch& StretchOf(std::int32_t round) const;

  std::vector<Stretch> stretches_;
  std::vector<Fingerprint> kept_;
  std::int32_t rounds_ = 0;
  std::unordered_map<Fingerprint, std::int32_t, Hash> last_;  // the latest round of each lattice
  std::int32_t lastPeriod_ = 0;
};

}  // namespace vestrel
