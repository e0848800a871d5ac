#pragma once
// The lattice: opinion codes on a grid of any width and height, indexed
// [x][y] from 1, x the column and y the row. A cell is also addressed by its
// index s = x + (y - 1) * width, which runs along x first.

#include <cstdint>
#include <vector>

namespace vestrel {

using Opinion = std::uint8_t;  // 1..OpinionCount; 0 only before the first DefaultValues

inline constexpr int kMaxOpinions = 5;  // room in Tally and the counter rows

class LatticeGrid {
 public:
  LatticeGrid() = default;  // 0 x 0
  LatticeGrid(int width, int height, Opinion fill = 0)
      : width_(width), height_(height), cells_(static_cast<std::size_t>(width + 1) * (height + 1), fill) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  int CellCount() const { return width_ * height_; }

  // Column x, to be indexed by y: lattice[x][y].
  Opinion* operator[](int x) { return cells_.data() + static_cast<std::size_t>(x) * (height_ + 1); }
  const Opinion* operator[](int x) const { return cells_.data() + static_cast<std::size_t>(x) * (height_ + 1); }

  // Cell index s in 1..CellCount(): s = 1 is (1, 1), s = width + 1 is (1, 2).
  int XOf(int s) const { return (s - 1) % width_ + 1; }
  int YOf(int s) const { return (s - 1) / width_ + 1; }
  int IndexOf(int x, int y) const { return (y - 1) * width_ + x; }

  bool operator==(const LatticeGrid&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Opinion> cells_;  // column x at x * (height + 1); row and column 0 unused
};

}  // namespace vestrel
