#pragma once
// The lattice's shape and how cells are addressed. Indices are 1-based.

#include <array>
#include <cstdint>

namespace vestrel {

using Opinion = std::uint8_t;  // 1..OpinionCount; 0 only before the first DefaultValues

inline constexpr int kSide = 50;                  // the lattice is kSide x kSide
inline constexpr int kCellCount = kSide * kSide;  // 2500 agents
inline constexpr int kMaxOpinions = 5;            // room in Tally and the counter rows
inline constexpr int kMaxRadius = 24;             // widest neighbourhood; under half the side

// Opinion codes indexed [x][y], x the column and y the row, both 1..kSide.
using LatticeGrid = std::array<std::array<Opinion, kSide + 1>, kSide + 1>;

// Cell index s in 1..kCellCount runs along x first: s = 1 is (1,1), 51 is (1,2).
constexpr int CellXOf(int s) { return s % kSide == 0 ? kSide : s % kSide; }
constexpr int CellYOf(int s) { return (s - 1) / kSide + 1; }
constexpr int CellIndexOf(int x, int y) { return (y - 1) * kSide + x; }

}  // namespace vestrel
