#pragma once
// Counts of every opinion along the two diagonal directions of a padded
// lattice, as prefix sums, so the agents of each opinion on one Manhattan
// ring come from eight lookups. Opinions share one word in 7-bit lanes
// (no prefix exceeds the 98 positions of a padded diagonal), and the word is
// as narrow as the opinion count allows, so the tables of a two-opinion run
// fit in the processor's first-level cache.
//
// The tables are plain [x][y] arrays: half of a ring's lookups then run along
// a column in memory order (measured faster than storing diagonals as rows).

#include <algorithm>
#include <cstdint>

#include "model/lattice.h"

namespace vestrel {

template <typename Word>
class DiagonalCounts {
 public:
  static constexpr int kLaneBits = 7;
  static constexpr int kOpinions = sizeof(Word) * 8 / kLaneBits;  // lanes in a word
  static constexpr int kPad = kMaxRadius;
  // Padded coordinate p = raw + kPad holds the raw positions 1 - kPad .. kSide + kPad - 1
  // that a ring can reach; the outermost row and column on each side stay zero.
  static constexpr int kSpan = kSide + 2 * kPad + 2;

  static constexpr Word LaneOf(Opinion opinion) { return opinion == 0 ? 0 : Word{1} << (kLaneBits * (opinion - 1)); }
  static constexpr int CountIn(Word lanes, int opinion) {
    return static_cast<int>((lanes >> (kLaneBits * (opinion - 1))) & ((1u << kLaneBits) - 1));
  }

  // Fills the tables from lane(px, py), the lane word at each padded position.
  template <typename LaneAt>
  void Rebuild(LaneAt lane) {
    for (int px = 0; px < kSpan; ++px)
      for (int py = 0; py < kSpan; ++py) down_[px][py] = up_[px][py] = 0;
    for (int px = 1; px < kSpan - 1; ++px)
      for (int py = 1; py < kSpan - 1; ++py) {
        const Word here = lane(px, py);
        down_[px][py] = static_cast<Word>(down_[px - 1][py - 1] + here);
        up_[px][py] = static_cast<Word>(up_[px - 1][py + 1] + here);
      }
  }

  // Adds `delta` (modulo the word) to the position (px, py): every prefix that
  // runs through it lies further along its diagonal.
  void Patch(int px, int py, Word delta) {
    for (int t = 0, n = std::min(kSpan - 1 - px, kSpan - 1 - py); t < n; ++t) down_[px + t][py + t] += delta;
    for (int t = 0, n = std::min(kSpan - 1 - px, py); t < n; ++t) up_[px + t][py - t] += delta;
  }

  // The agents on the ring at distance d around padded (X, Y): four diagonal
  // segments, starting at (X - d, Y), (X, Y + d), (X + d, Y) and (X, Y - d).
  Word Ring(int X, int Y, int d) const {
    return static_cast<Word>((down_[X - 1][Y + d - 1] - down_[X - d - 1][Y - 1]) + (up_[X + d - 1][Y + 1] - up_[X - 1][Y + d + 1]) +
                             (down_[X + d][Y] - down_[X][Y - d]) + (up_[X][Y - d] - up_[X - d][Y]));
  }

 private:
  // down_[px][py] sums (px - t, py - t) over t >= 0; up_[px][py] sums (px - t, py + t).
  Word down_[kSpan][kSpan];
  Word up_[kSpan][kSpan];
};

}  // namespace vestrel
