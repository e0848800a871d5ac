#pragma once
// The changes made so far in a window of an asynchronous round's updates,
// and whether one of them lies within reach of a cell, so that leaders
// found at the window's start are known to hold at the cell's turn. Blocks
// of the lattice near a change are marked, so that most cells are cleared
// by one lookup and only those near a change are held to the list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/internal/insides.h"
#include "model/internal/neighbourhood.h"

namespace vestrel {

class WindowChanges {
 public:
  // For a width x height lattice whose agents act within `neighbourhood`.
  WindowChanges(const Neighbourhood& neighbourhood, int width, int height)
      : reach_(neighbourhood.rings),
        euclidean_(neighbourhood.metric == Metric::Euclidean),
        bounded_(neighbourhood.bounded),
        width_(width),
        height_(height),
        blocksX_((width + kBlock - 1) / kBlock),
        blocksY_((height + kBlock - 1) / kBlock),
        marks_(static_cast<std::size_t>(blocksX_) * blocksY_, 0) {}

  // Forgets the changes: a new window starts from the lattice as it is.
  void Clear() {
    for (const std::size_t block : marked_) marks_[block] = 0;
    marked_.clear();
    changes_.clear();
  }
  // Notes that cell (x, y) changed.
  void Add(int x, int y) {
    changes_.push_back({x, y});
    // The blocks of the square of side 2 * reach + 1 around it.
    const auto mark = [this](int bx, int by) {
      const std::size_t block = static_cast<std::size_t>(by) * blocksX_ + bx;
      if (marks_[block] == 0) marked_.push_back(block);
      marks_[block] = 1;
    };
    BlocksOf(x - reach_, x + reach_, width_,
             [&](int bx) { BlocksOf(y - reach_, y + reach_, height_, [&](int by) { mark(bx, by); }); });
  }
  // Whether a change noted since Clear lies within reach of cell (x, y).
  bool NearAny(int x, int y) const {
    if (marks_[static_cast<std::size_t>((y - 1) / kBlock) * blocksX_ + (x - 1) / kBlock] == 0) return false;
    return std::any_of(changes_.begin(), changes_.end(), [&](const Cell& c) { return Within(c.x - x, c.y - y); });
  }

 private:
  static constexpr int kBlock = 16;  // cells on a side of a marked block

  struct Cell {
    int x, y;
  };

  // Calls each(b) for every block b along a side of `side` cells that
  // holds one of the positions low..high (1-based, taken round a torus).
  template <typename Each>
  void BlocksOf(int low, int high, int side, Each&& each) const {
    const auto range = [&](int from, int to) {  // 0-based
      for (int b = from / kBlock; b <= to / kBlock; ++b) each(b);
    };
    if (high - low + 1 >= side) return range(0, side - 1);
    if (bounded_) return range(std::max(low, 1) - 1, std::min(high, side) - 1);
    const int from = ((low - 1) % side + side) % side, to = ((high - 1) % side + side) % side;
    if (from <= to) return range(from, to);
    range(from, side - 1);
    range(0, to);
  }
  // Whether an agent dx, dy away may act, by its nearest image on a torus:
  // in the Euclidean metric, the square around the disk.
  bool Within(int dx, int dy) const {
    dx = std::abs(dx);
    dy = std::abs(dy);
    if (!bounded_) {
      dx = std::min(dx, width_ - dx);
      dy = std::min(dy, height_ - dy);
    }
    return euclidean_ ? std::max(dx, dy) <= reach_ : dx + dy <= reach_;
  }

  int reach_;
  bool euclidean_, bounded_;
  int width_, height_;
  int blocksX_, blocksY_;
  std::vector<std::uint8_t> marks_;  // by block, 1 where a change may be within reach
  std::vector<std::size_t> marked_;  // the blocks marked, to clear them
  std::vector<Cell> changes_;
};

}  // namespace vestrel
