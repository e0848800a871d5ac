#pragma once
// The lattice: opinion codes on a grid of any width and height, indexed
// [x][y] from 1, x the column and y the row. A cell is also addressed by its
// index s = x + (y - 1) * width, which runs along x first.

#include <cstdint>
#include <vector>

#include "model/large_table.h"

namespace vestrel {

using Opinion = std::uint16_t;  // 1..OpinionCount; 0 only before the first DefaultValues

// The most opinions a run may hold, as many as an Opinion has codes: enough
// for every agent of a 255 x 255 lattice to start with its own. Tables by
// opinion are sized by a run's own count.
inline constexpr int kMostOpinions = 65535;

// Division by a fixed divisor of at most kMaxIndex as one multiplication
// and a shift, exact for every dividend up to kMaxIndex: finding a cell
// from its index is on the path of every update, where a hardware division
// costs more than the rest of a settled cell's update.
class FixedDivisor {
 public:
  static constexpr std::uint32_t kMaxIndex = 1u << 24;

  FixedDivisor() = default;
  explicit FixedDivisor(int divisor) {
    // With 2^(shift - 25) >= divisor, the rounded-up reciprocal errs by less
    // than one part in 2^25 of a quotient (Granlund and Montgomery).
    while ((1ull << (shift_ - 25)) < static_cast<std::uint64_t>(divisor)) ++shift_;
    multiplier_ = ((1ull << shift_) + static_cast<std::uint64_t>(divisor) - 1) / static_cast<std::uint64_t>(divisor);
  }
  int Quotient(int dividend) const {
    return static_cast<int>((static_cast<std::uint64_t>(dividend) * multiplier_) >> shift_);
  }

 private:
  std::uint64_t multiplier_ = 0;
  int shift_ = 25;
};

class LatticeGrid {
 public:
  LatticeGrid() = default;  // 0 x 0
  LatticeGrid(int width, int height, Opinion fill = 0)
      : width_(width), height_(height), rowOf_(width), cells_(static_cast<std::size_t>(width) * height + 1, fill) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  int CellCount() const { return width_ * height_; }

  // Column x in 1..Width(), to be indexed by y in 1..Height(): lattice[x][y].
  Opinion* operator[](int x) { return cells_.data() + Column(x); }
  const Opinion* operator[](int x) const { return cells_.data() + Column(x); }

  // Cell index s in 1..CellCount(): s = 1 is (1, 1), s = width + 1 is (1, 2).
  int XOf(int s) const { return s - (YOf(s) - 1) * width_; }
  int YOf(int s) const { return rowOf_.Quotient(s - 1) + 1; }
  int IndexOf(int x, int y) const { return (y - 1) * width_ + x; }

  bool operator==(const LatticeGrid& other) const {
    return width_ == other.width_ && height_ == other.height_ && cells_ == other.cells_;
  }

 private:
  // Cell (x, y) at (x - 1) * height + y: the columns follow each other with
  // no room between them, so a thin lattice takes one code an agent too.
  std::size_t Column(int x) const { return static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(height_); }

  int width_ = 0;
  int height_ = 0;
  FixedDivisor rowOf_;         // by width_
  LargeTable<Opinion> cells_;  // cell 0 unused
};

}  // namespace vestrel
