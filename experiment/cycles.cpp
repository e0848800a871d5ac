#include "experiment/cycles.h"

#include <algorithm>
#include <bit>

#include "model/mix.h"

namespace vestrel {

CycleFinder::Fingerprint CycleFinder::FingerprintOf(const LatticeGrid& lattice) {
  // Two independent chains over the cells, eight at a time; the size goes
  // in first, so lattices of different shapes never match.
  std::uint64_t a =
      Mix64(static_cast<std::uint64_t>(lattice.Width()) << 32 | static_cast<std::uint32_t>(lattice.Height()));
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
  if (filled > 0) absorb();
  return {Mix64(a), Mix64(b ^ a)};
}

std::int32_t CycleFinder::Add(const LatticeGrid& lattice) { return Add(FingerprintOf(lattice)); }

std::int32_t CycleFinder::Add(const Fingerprint& fingerprint) {
  const std::int32_t round = rounds_;
  auto [seen, fresh] = last_.try_emplace(fingerprint, round);
  lastPeriod_ = fresh ? 0 : round - seen->second;
  seen->second = round;
  // A round that repeats the one a stretch's period before it lengthens the
  // stretch; else it starts one of the period it repeats, or a kept one.
  const bool repeats =
      !stretches_.empty() && stretches_.back().period > 0 && At(round - stretches_.back().period) == fingerprint;
  if (!repeats) {
    if (lastPeriod_ > 0) {
      stretches_.push_back({round, lastPeriod_, 0});
    } else {
      if (stretches_.empty() || stretches_.back().period > 0) stretches_.push_back({round, 0, kept_.size()});
      kept_.push_back(fingerprint);
    }
  }
  ++rounds_;
  return lastPeriod_;
}

const CycleFinder::Stretch& CycleFinder::StretchOf(std::int32_t round) const {
  const auto after = std::upper_bound(stretches_.begin(), stretches_.end(), round,
                                      [](std::int32_t r, const Stretch& stretch) { return r < stretch.first; });
  return *(after - 1);
}

CycleFinder::Fingerprint CycleFinder::At(std::int32_t round) const {
  while (true) {
    const Stretch& stretch = StretchOf(round);
    if (stretch.period == 0) return kept_[stretch.offset + static_cast<std::size_t>(round - stretch.first)];
    // The round before the stretch that this one repeats.
    round = stretch.first - stretch.period + (round - stretch.first) % stretch.period;
  }
}

Cycle CycleFinder::Last() const {
  if (lastPeriod_ == 0) return {};
  const std::int32_t p = lastPeriod_;
  std::int32_t start = rounds_ - 1 - p;
  while (start > 0) {
    // A stretch of period p repeats every round p before its own at once.
    const Stretch& later = StretchOf(start - 1 + p);
    if (later.period == p && later.first - p < start - 1) {
      start = std::max(later.first - p, 0);
      continue;
    }
    if (At(start - 1) != At(start - 1 + p)) break;
    --start;
  }
  return {p, start};
}

}  // namespace vestrel
