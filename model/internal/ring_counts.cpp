#include "model/internal/ring_counts.h"

#include <algorithm>
#include <vector>

namespace vestrel {

void RingCounts::Rebuild(const LatticeGrid& lattice, int opinionCount, int rings, bool bounded) {
  width_ = lattice.Width();
  height_ = lattice.Height();
  bounded_ = bounded;
  const int width = width_, height = height_;
  // The narrowest lanes that hold the opinions and the widest ring.
  const auto lanes = [&]<int BlockSize>() {
    using Narrow = DiagonalCounts<std::uint16_t, 7, BlockSize>;
    using Middle = DiagonalCounts<std::uint32_t, 7, BlockSize>;
    using WideLanes = DiagonalCounts<std::uint64_t, 16, BlockSize>;
    if (rings <= Narrow::kMaxRings && opinionCount <= Narrow::kOpinions)
      counts_.emplace<Narrow>(width, height, rings);
    else if (rings <= Middle::kMaxRings && opinionCount <= Middle::kOpinions)
      counts_.emplace<Middle>(width, height, rings);
    else if (rings <= WideLanes::kMaxRings && opinionCount <= WideLanes::kOpinions)
      counts_.emplace<WideLanes>(width, height, rings);
    else
      counts_.emplace<std::monostate>();
  };
  // A change patches its diagonals from the cell to their ends: at most the
  // shorter padded side.
  if (std::min(width, height) + 2 * rings + 2 > kLongestWholeDiagonal)
    lanes.template operator()<kBlockSize>();
  else
    lanes.template operator()<0>();
  auto fill = [&](auto& counts) {
    using Word = typename std::decay_t<decltype(counts)>::Word;
    // The lattice's column and row at each padded position, 0 off a
    // bounded lattice: worked out once, not with two divisions a position.
    const auto wrap = [&](int span, int side) {
      std::vector<int> at(static_cast<std::size_t>(span), 0);
      for (int p = 0; p < span; ++p) {
        const int i = p - counts.Pad();
        if (!bounded)
          at[static_cast<std::size_t>(p)] = ((i - 1) % side + side) % side + 1;
        else if (i >= 1 && i <= side)
          at[static_cast<std::size_t>(p)] = i;
      }
      return at;
    };
    const std::vector<int> column = wrap(counts.SpanX(), width), row = wrap(counts.SpanY(), height);
    counts.Rebuild([&](int px, int py) {
      const int x = column[static_cast<std::size_t>(px)], y = row[static_cast<std::size_t>(py)];
      return x == 0 || y == 0 ? Word{0} : counts.LaneOf(lattice[x][y]);
    });
  };
  VisitIn(*this, fill);
}

void RingCounts::Set(int x, int y, Opinion old, Opinion opinion) {
  auto patch = [&](auto& counts) {
    using Word = typename std::decay_t<decltype(counts)>::Word;
    // Lanes never go negative, so the difference can be added modulo the word.
    const auto delta = static_cast<Word>(counts.LaneOf(opinion) - counts.LaneOf(old));
    const int pad = counts.Pad();
    if (bounded_) {
      counts.Patch(x + pad, y + pad, delta);
      return;
    }
    // Every image of the cell that the padding holds.
    for (int wx = x - width_; wx <= x + width_; wx += width_)
      for (int wy = y - height_; wy <= y + height_; wy += height_) {
        const int px = wx + pad, py = wy + pad;
        if (px >= 1 && px < counts.SpanX() - 1 && py >= 1 && py < counts.SpanY() - 1) counts.Patch(px, py, delta);
      }
  };
  VisitIn(*this, patch);
}

}  // namespace vestrel
