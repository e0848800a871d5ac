#pragma once
// A copy of the lattice inside a frame one cell wide, which holds the cells
// across the edge on a torus and no opinion (0) on a bounded lattice, so the
// four nearest neighbours of any cell are four plain lookups. It serves the
// kernel's counts and nearest table alone, of at most kCountedOpinions
// opinions, so a byte holds each code: half the lines of a full code.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/internal/insides.h"
#include "model/internal/lattice_copy.h"
#include "model/internal/shared_parts.h"
#include "model/large_table.h"
#include "model/lattice.h"

namespace vestrel {

class FramedLattice {
 public:
  // Copies `source` into the frame, the columns shared in `parts`.
  void Copy(const LatticeGrid& source, bool edge, SharedParts& parts) {
    // A frame of the same shape and edge is filled again: a bounded one's
    // frame holds no opinion still.
    if (source.Width() != width_ || source.Height() != height_ || edge != edge_ || cells_.empty()) {
      width_ = source.Width();
      height_ = source.Height();
      edge_ = edge;
      stride_ = height_ + 2;
      cells_.assign(static_cast<std::size_t>(width_ + 2) * stride_, 0);
    }
    InColumnStretches(width_, height_, parts, [&](int first, int last) {
      for (int x = first; x <= last; ++x)
        std::transform(source[x] + 1, source[x] + 1 + height_, &Cell(x, 1),
                       [](Opinion o) { return static_cast<Code>(o); });
    });
    if (edge_) return;
    for (int x = 1; x <= width_; ++x) {
      Cell(x, 0) = Cell(x, height_);
      Cell(x, height_ + 1) = Cell(x, 1);
    }
    std::copy(&Cell(width_, 0), &Cell(width_, 0) + stride_, &Cell(0, 0));
    std::copy(&Cell(1, 0), &Cell(1, 0) + stride_, &Cell(width_ + 1, 0));
  }
  void Copy(const LatticeGrid& source, bool edge) {
    PartsInTurn inTurn;
    Copy(source, edge, inTurn);
  }

  // Cell (x, y) and, on a torus, its images in the frame.
  void Set(int x, int y, Opinion opinion) {
    const auto code = static_cast<Code>(opinion);
    Cell(x, y) = code;
    if (edge_) return;
    if (x == 1) Cell(width_ + 1, y) = code;
    if (x == width_) Cell(0, y) = code;
    if (y == 1) Cell(x, height_ + 1) = code;
    if (y == height_) Cell(x, 0) = code;
  }

  Opinion At(int x, int y) const { return cells_[Index(x, y)]; }

  // The opinions of the neighbours at distance 1, 0 for none.
  std::array<Opinion, 4> Neighbours(int x, int y) const {
    const std::size_t i = Index(x, y);
    return {cells_[i - stride_], cells_[i + stride_], cells_[i - 1], cells_[i + 1]};
  }

 private:
  using Code = std::uint8_t;
  Code& Cell(int x, int y) { return cells_[Index(x, y)]; }
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x) * stride_ + y; }

  int width_ = 0, height_ = 0, stride_ = 0;
  bool edge_ = false;
  LargeTable<Code> cells_;  // column x at x * stride_, x and y from 0 to side + 1
};

}  // namespace vestrel
