#pragma once
// The agents of every opinion on every ring around every cell of a
// lattice, kept in the narrowest DiagonalCounts whose lanes hold the
// lattice's opinions and its widest ring, in blocks on a large lattice.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <variant>

#include "model/internal/diagonal_counts.h"
#include "model/internal/insides.h"
#include "model/internal/shared_parts.h"
#include "model/lattice.h"

namespace vestrel {

// The most opinions the widest lanes hold: the kernel serves runs of up to
// this many, and leaves the rest to the ring scan.
inline constexpr int kCountedOpinions = DiagonalCounts<std::uint64_t, 16>::kOpinions;

class RingCounts {
 public:
  // Counts the opinions 1..opinionCount of `lattice` on rings 1..rings,
  // rings >= 1, across the edges unless `bounded`, in the tables of the
  // counts before when they have the shape. Counts nothing when no lanes
  // hold that many opinions and agents. Shares the work in `parts`, whose
  // polls it calls while it counts a large lattice; what they throw leaves
  // nothing counted.
  void Rebuild(const LatticeGrid& lattice, int opinionCount, int rings, bool bounded, SharedParts& parts);
  void Clear() { counts_.emplace<std::monostate>(); }
  bool Counting() const { return !std::holds_alternative<std::monostate>(counts_); }

  // What the counts take: about twice the agents in words, whatever the
  // lattice's shape.
  std::size_t Bytes() const {
    std::size_t bytes = 0;
    Visit([&](const auto& counts) { bytes = counts.Bytes(); });
    return bytes;
  }

  // Cell (x, y) of the counted lattice changed from `old` to `opinion`.
  void Set(int x, int y, Opinion old, Opinion opinion);

  // Calls f(counts) with the counts' own DiagonalCounts type, so the loops
  // over rings are compiled for each word; does nothing when not counting.
  template <typename F>
  void Visit(F&& f) const {
    VisitIn(*this, f);
  }

 private:
  template <typename Self, typename F>
  static void VisitIn(Self& self, F& f) {
    std::visit(
        [&](auto& counts) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(counts)>, std::monostate>) f(counts);
        },
        self.counts_);
  }

  // Diagonals longer than this are kept in blocks, so that a change
  // patches a bounded stretch of them (diagonal_counts.h).
  static constexpr int kBlockSize = 64;
  static constexpr int kLongestWholeDiagonal = 4 * kBlockSize;

  int width_ = 0, height_ = 0, opinionCount_ = 0, rings_ = 0;
  bool bounded_ = false;
  // Each word's lanes, whole or in blocks, the shorter side padded or, on a
  // bounded lattice thinner than its padding, clamped (diagonal_counts.h).
  template <int BlockSize, bool ClampedX>
  using Narrow = DiagonalCounts<std::uint16_t, 7, BlockSize, ClampedX>;
  template <int BlockSize, bool ClampedX>
  using Middle = DiagonalCounts<std::uint32_t, 7, BlockSize, ClampedX>;
  template <int BlockSize, bool ClampedX>
  using WideLanes = DiagonalCounts<std::uint64_t, 16, BlockSize, ClampedX>;
  // A clamped side longer than a block is thinner than twice the rings,
  // which only the widest lanes count. (Eleven alternatives at most: the
  // standard library visits those with a switch, more through pointers.)
  std::variant<std::monostate, Narrow<0, false>, Middle<0, false>, WideLanes<0, false>, Narrow<kBlockSize, false>,
               Middle<kBlockSize, false>, WideLanes<kBlockSize, false>, Narrow<0, true>, Middle<0, true>,
               WideLanes<0, true>, WideLanes<kBlockSize, true>>
      counts_;
};

}  // namespace vestrel
