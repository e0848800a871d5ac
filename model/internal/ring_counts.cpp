#include "model/internal/ring_counts.h"

#include <algorithm>

namespace vestrel {

void RingCounts::Rebuild(const LatticeGrid& lattice, int opinionCount, int rings, bool bounded, SharedParts& parts) {
  const int width = lattice.Width(), height = lattice.Height();
  // Tables of the same shape are filled again: new ones would be cleared
  // and their pages found anew, on this thread alone.
  const bool sameTables = Counting() && width == width_ && height == height_ && opinionCount == opinionCount_ &&
                          rings == rings_ && bounded == bounded_;
  width_ = width;
  height_ = height;
  opinionCount_ = opinionCount;
  rings_ = rings;
  bounded_ = bounded;
  // The narrowest lanes that hold the opinions and the widest ring.
  const auto lanes = [&]<int BlockSize, bool ClampedX>() {
    const auto fits = [&]<typename Counts>() {
      return rings <= Counts::kMaxRings && opinionCount <= Counts::kOpinions;
    };
    if constexpr (!ClampedX || BlockSize == 0) {  // clamped blocks: see counts_
      if (fits.template operator()<Narrow<BlockSize, ClampedX>>())
        return void(counts_.emplace<Narrow<BlockSize, ClampedX>>(width, height, rings));
      if (fits.template operator()<Middle<BlockSize, ClampedX>>())
        return void(counts_.emplace<Middle<BlockSize, ClampedX>>(width, height, rings));
    }
    if (fits.template operator()<WideLanes<BlockSize, ClampedX>>())
      counts_.emplace<WideLanes<BlockSize, ClampedX>>(width, height, rings);
    else
      counts_.emplace<std::monostate>();
  };
  // Padding the shorter side costs more than the side itself once the rings
  // reach past it; on a bounded lattice it holds nothing and can go.
  const bool clamped = bounded && 2 * rings + 1 > std::min(width, height);
  // A change patches its diagonals from the cell to their ends: at most the
  // shorter padded side.
  const int shorterSpan = std::min(width, height) + (clamped ? 1 : 2 * rings + 2);
  const bool blocked = shorterSpan > kLongestWholeDiagonal;
  if (!sameTables) {
    if (clamped)
      blocked ? lanes.template operator()<kBlockSize, true>() : lanes.template operator()<0, true>();
    else
      blocked ? lanes.template operator()<kBlockSize, false>() : lanes.template operator()<0, false>();
  }
  auto fill = [&](auto& counts) {
    using Word = typename std::decay_t<decltype(counts)>::Word;
    // The lattice's column or row at padded position p of a side, 0 off a
    // bounded lattice. A torus is padded by fewer than its shorter side
    // (2 rings are below it), so one turn around it finds the image: a
    // table of every position would take as much as the lattice once the
    // longer side is long.
    const auto along = [&](int p, int pad, int side) {
      const int i = p - pad;
      if (bounded) return i >= 1 && i <= side ? i : 0;
      return i < 1 ? i + side : i > side ? i - side : i;
    };
    const int padX = counts.PadX(), padY = counts.PadY();
    counts.Rebuild(
        [&](int px, int py) {
          const int x = along(px, padX, width), y = along(py, padY, height);
          return x == 0 || y == 0 ? Word{0} : counts.LaneOf(lattice[x][y]);
        },
        parts);
  };
  try {
    VisitIn(*this, fill);
  } catch (...) {
    Clear();  // part-filled counts must not be patched later
    throw;
  }
}

void RingCounts::Set(int x, int y, Opinion old, Opinion opinion) {
  auto patch = [&](auto& counts) {
    using Word = typename std::decay_t<decltype(counts)>::Word;
    // Lanes never go negative, so the difference can be added modulo the word.
    const auto delta = static_cast<Word>(counts.LaneOf(opinion) - counts.LaneOf(old));
    const int padX = counts.PadX(), padY = counts.PadY();
    if (bounded_) {
      counts.Patch(x + padX, y + padY, delta);
      return;
    }
    // Every image of the cell that the padding holds.
    for (int wx = x - width_; wx <= x + width_; wx += width_)
      for (int wy = y - height_; wy <= y + height_; wy += height_) {
        const int px = wx + padX, py = wy + padY;
        if (px >= 1 && px < counts.SpanX() - 1 && py >= 1 && py < counts.SpanY() - 1) counts.Patch(px, py, delta);
      }
  };
  VisitIn(*this, patch);
}

}  // namespace vestrel
