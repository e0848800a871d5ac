#pragma once
// Counts of every opinion along the two diagonal directions of a padded
// lattice, as prefix sums, so the agents of each opinion on one Manhattan
// ring come from eight lookups. Opinions share one word in lanes of
// kLaneBits bits, and the word is as narrow as the opinion count allows, so
// the tables of a two-opinion run on the window's lattice fit in the
// processor's first-level cache.
//
// All arithmetic is modulo the word: a prefix may carry out of its lane, but
// a difference of two prefixes is the lane-wise count of the positions
// between them, exact as long as no count exceeds its lane. A ring at
// distance d holds 4d positions, so lanes of b bits serve rings up to
// (2^b - 1) / 4 (kMaxRings).
//
// Each diagonal is a row of its table, indexed by x: a change then patches
// one contiguous stretch of each table, which the processor does many words
// at a time, and a ring segment's two lookups share a row.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/large_table.h"
#include "model/lattice.h"

namespace vestrel {

template <typename LaneWord, int LaneBits>
class DiagonalCounts {
 public:
  using Word = LaneWord;
  static constexpr int kLaneBits = LaneBits;
  static constexpr int kOpinions = sizeof(Word) * 8 / kLaneBits;  // lanes in a word
  static constexpr int kMaxRings = ((1 << kLaneBits) - 1) / 4;    // the widest ring a lane can count

  static constexpr Word LaneOf(Opinion opinion) { return opinion == 0 ? 0 : Word{1} << (kLaneBits * (opinion - 1)); }
  static constexpr int CountIn(Word lanes, int opinion) {
    return static_cast<int>((lanes >> (kLaneBits * (opinion - 1))) & ((Word{1} << kLaneBits) - 1));
  }

  // Tables for a width x height lattice padded by `pad` positions on each
  // side, so that padded coordinate p = raw + pad holds the raw positions
  // 1 - pad .. side + pad - 1 that rings up to `pad` reach; the outermost row
  // and column on each side stay zero.
  DiagonalCounts(int width, int height, int pad)
      : pad_(pad),
        spanX_(width + 2 * pad + 2),
        spanY_(height + 2 * pad + 2),
        down_(static_cast<std::size_t>(spanX_) * (spanX_ + spanY_ - 1)),
        up_(down_.size()) {}

  int Pad() const { return pad_; }
  int SpanX() const { return spanX_; }
  int SpanY() const { return spanY_; }

  // Fills the tables from lane(px, py), the lane word at each padded position.
  template <typename LaneAt>
  void Rebuild(LaneAt lane) {
    std::fill(down_.begin(), down_.end(), Word{0});
    std::fill(up_.begin(), up_.end(), Word{0});
    for (int px = 1; px < spanX_ - 1; ++px)
      for (int py = 1; py < spanY_ - 1; ++py) {
        const Word here = lane(px, py);
        Down(px, py) = static_cast<Word>(Down(px - 1, py - 1) + here);
        Up(px, py) = static_cast<Word>(Up(px - 1, py + 1) + here);
      }
  }

  // Adds `delta` (modulo the word) to the position (px, py): every prefix that
  // runs through it lies further along its diagonal.
  void Patch(int px, int py, Word delta) {
    Word* down = &Down(px, py);
    for (int t = 0, n = std::min(spanX_ - 1 - px, spanY_ - 1 - py); t < n; ++t) down[t] += delta;
    Word* up = &Up(px, py);
    for (int t = 0, n = std::min(spanX_ - 1 - px, py); t < n; ++t) up[t] += delta;
  }

  // The agents on the ring at distance d around padded (X, Y): four diagonal
  // segments, starting at (X - d, Y), (X, Y + d), (X + d, Y) and (X, Y - d).
  Word Ring(int X, int Y, int d) const {
    return static_cast<Word>((Down(X - 1, Y + d - 1) - Down(X - d - 1, Y - 1)) +
                             (Up(X + d - 1, Y + 1) - Up(X - 1, Y + d + 1)) + (Down(X + d, Y) - Down(X, Y - d)) +
                             (Up(X, Y - d) - Up(X - d, Y)));
  }

 private:
  // Down(px, py) sums (px - t, py - t) over t >= 0, in row px - py of its
  // table; Up(px, py) sums (px - t, py + t), in row px + py.
  std::size_t DownAt(int px, int py) const {
    return static_cast<std::size_t>(px - py + spanY_ - 1) * static_cast<std::size_t>(spanX_) +
           static_cast<std::size_t>(px);
  }
  std::size_t UpAt(int px, int py) const {
    return static_cast<std::size_t>(px + py) * static_cast<std::size_t>(spanX_) + static_cast<std::size_t>(px);
  }
  Word& Down(int px, int py) { return down_[DownAt(px, py)]; }
  Word Down(int px, int py) const { return down_[DownAt(px, py)]; }
  Word& Up(int px, int py) { return up_[UpAt(px, py)]; }
  Word Up(int px, int py) const { return up_[UpAt(px, py)]; }

  int pad_;
  int spanX_, spanY_;
  LargeTable<Word> down_;
  LargeTable<Word> up_;
};

}  // namespace vestrel
