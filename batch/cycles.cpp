/*
 * Finds out when a lattice returns to an earlier state. Each added lattice becomes a fingerprint
 * that joins the round history and is looked up among the latest rounds, which gives the period.
 * Last then walks that history backwards to where the repetition began.
 */
#include "batch/cycles.h"

#include <bit>

#include "model/mix.h"

namespace vestrel {

CycleFinder::Fingerprint CycleFinder::FingerprintOf(const LatticeGrid& lattice) {
  // Two independent chains over the cells, eight at a time; the size goes
  // in first, so lattices of different shapes never match.
  std::uint64_t a = Mix64(static_cast<std::uint64_t>(lattice.Width()) << 32 | static_cast<std::uint32_t>(lattice.Height()));
  std::uint64_t b = Mix64(a ^ 0x9E3779B97F4A7C15ull);
  std::uint64_t word = 0;
  int filled = 0;
  const auto absorb = [&] {
    a = Mix64(a ^ word) + 0x632BE59BD9B4E019ull;
    b = std::rotl(b * 0xD6E8FEB86659FD93ull ^ word, 23) + 0x8CB92BA72F3D8DD7ull;
    word = 0;
    filled = 0;
  };
  for (int x = 1; x <= lattice.Width(); ++x) {
    const Opinion* column = lattice[x];
    for (int y = 1; y <= lattice.Height(); ++y) {
      word |= static_cast<std::uint64_t>(column[y]) << (8 * filled);
      if (++filled == 8) absorb();
    }
  }
  // Up to seven leftover cells still count, with zeros filling the rest of the word.
  if (filled > 0) absorb();
  return {Mix64(a), Mix64(b ^ a)};
}

std::int32_t CycleFinder::Add(const LatticeGrid& lattice) {
  const auto round = static_cast<std::int32_t>(rounds_.size());
  const Fingerprint fingerprint = FingerprintOf(lattice);
  rounds_.push_back(fingerprint);
  auto [seen, fresh] = last_.try_emplace(fingerprint, round);
  // try_emplace keeps a known fingerprint's old round, so subtract before overwriting it: for A B
  // A, round 2 gives 2 - 0 = 2.
  lastPeriod_ = fresh ? 0 : round - seen->second;
  seen->second = round;
  return lastPeriod_;
}

Cycle CycleFinder::Last() const {
  if (lastPeriod_ == 0) return {};
  // The latest earlier match. For A B C B it is 4 - 1 - 2 = 1, and stays there since A differs
  // from C.
  auto start = static_cast<std::int32_t>(rounds_.size()) - 1 - lastPeriod_;
  while (start > 0 && rounds_[start - 1] == rounds_[start - 1 + lastPeriod_]) --start;
  return {lastPeriod_, start};
}

}  // namespace vestrel
