#include "model/internal/ring_counts.h"

#include <algorithm>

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
    const int pad = counts.Pad();
    counts.Rebuild([&](int px, int py) {
      int x = px - pad, y = py - pad;
      if (bounded) {
        if (x < 1 || x > width || y < 1 || y > height) return Word{0};
      } else {
        x = ((x - 1) % width + width) % width + 1;
        y = ((y - 1) % height + height) % height + 1;
      }
      return counts.LaneOf(lattice[x][y]);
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
