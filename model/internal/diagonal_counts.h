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
// at a time, and a ring segment's two lookups share a row. With a block size
// B above 0, a row holds its prefixes from the start of each block of B
// positions, and a second, small table the sum of the blocks before each
// (DiagonalTable): a change then patches at most B positions and a block
// total for every further block, so its cost stops growing with the side.
//
// A table holds (spanX + spanY - 1) rows of spanX positions, which would
// grow as the square of a wide lattice's width: the tables are laid out with
// the shorter side as x, transposing a wide lattice's coordinates. A ring is
// the same set of positions either way, so its counts are too.
//
// Padding the shorter side by the rings on both sides would make a thin
// lattice's tables many times its agents (a 1-high one 51 times at 24
// rings). Off a bounded lattice there is nothing to count, so with
// ClampedX the tables' x is not padded: a prefix past either end of a
// diagonal's x is the one at that end, since the positions beyond hold
// nothing, and each diagonal keeps its prefixes up to its end for that.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "model/internal/insides.h"
#include "model/internal/shared_parts.h"
#include "model/large_table.h"
#include "model/lattice.h"

namespace vestrel {

// One direction's prefix sums: `rows` rows of `span` positions, each a
// diagonal, prefixes running along it from position 0.
template <typename Word, int BlockSize>
class DiagonalTable {
 public:
  DiagonalTable() = default;
  DiagonalTable(int rows, int span)
      : span_(span),
        blocks_(BlockSize == 0 ? 1 : (span + BlockSize - 1) / BlockSize),
        prefix_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(span)),
        blockSums_(BlockSize == 0 ? 0 : static_cast<std::size_t>(rows) * static_cast<std::size_t>(blocks_)) {}

  std::size_t Bytes() const { return (prefix_.size() + blockSums_.size()) * sizeof(Word); }

  // The sum of positions 0..i of row `row`.
  Word Prefix(std::size_t row, int i) const {
    const Word local = prefix_[row * static_cast<std::size_t>(span_) + static_cast<std::size_t>(i)];
    if constexpr (BlockSize == 0) {
      return local;
    } else {
      return static_cast<Word>(local + blockSums_[row * static_cast<std::size_t>(blocks_) + BlockOf(i)]);
    }
  }

  // Adds `value` at position i of `row`, whose positions before i in its
  // block were added before, or hold nothing and never will. Distinct
  // blocks may be added at once, on distinct threads; the sums of the
  // blocks before each are SumBlocks' once the row's blocks are added.
  void Append(std::size_t row, int i, Word value) {
    Word* at = &prefix_[row * static_cast<std::size_t>(span_) + static_cast<std::size_t>(i)];
    bool first = i == 0;
    if constexpr (BlockSize != 0) first = i % BlockSize == 0;
    *at = static_cast<Word>((first ? Word{0} : at[-1]) + value);
  }

  // Sets the sums of the blocks before each block of rows [first, end)
  // from the prefixes Append left at the blocks' ends. A row's positions
  // past its last added one are never read, nor are the sums of their blocks.
  void SumBlocks(std::size_t first, std::size_t end) {
    if constexpr (BlockSize != 0) {
      for (std::size_t row = first; row < end; ++row) {
        const Word* local = &prefix_[row * static_cast<std::size_t>(span_)];
        Word* sums = &blockSums_[row * static_cast<std::size_t>(blocks_)];
        for (int b = 1; b < blocks_; ++b) sums[b] = static_cast<Word>(sums[b - 1] + local[b * BlockSize - 1]);
      }
    }
  }

  // Adds `delta` to the prefixes of positions i to i + n - 1 of `row`.
  void Add(std::size_t row, int i, int n, Word delta) {
    Word* at = &prefix_[row * static_cast<std::size_t>(span_) + static_cast<std::size_t>(i)];
    if constexpr (BlockSize == 0) {
      for (int t = 0; t < n; ++t) at[t] += delta;
    } else {
      const int inBlock = std::min(n, BlockSize - i % BlockSize);
      for (int t = 0; t < inBlock; ++t) at[t] += delta;
      Word* sums = &blockSums_[row * static_cast<std::size_t>(blocks_)];
      for (int b = BlockOf(i) + 1, last = BlockOf(i + n - 1); b <= last; ++b) sums[b] += delta;
    }
  }

 private:
  static std::size_t BlockOf(int i) { return BlockSize == 0 ? 0 : static_cast<std::size_t>(i / BlockSize); }

  int span_ = 0;
  int blocks_ = 1;
  LargeTable<Word> prefix_;     // without blocks, the prefix itself; with them, from the block's start
  LargeTable<Word> blockSums_;  // with blocks: each block's sum of the blocks before it in its row
};

template <typename LaneWord, int LaneBits, int BlockSize = 0, bool ClampedX = false>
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
  // and column on each side stay zero. With ClampedX, for a bounded lattice,
  // the shorter side is padded by nothing but its zero column before 1.
  DiagonalCounts(int width, int height, int pad)
      : pad_(pad),
        transposed_(width > height),
        spanX_(ClampedX ? std::min(width, height) + 1 : std::min(width, height) + 2 * pad + 2),
        spanY_(std::max(width, height) + 2 * pad + 2),
        reach_(ClampedX ? pad + 1 : 0),
        down_(spanX_ + spanY_ - 1 + 2 * reach_, spanX_),
        up_(spanX_ + spanY_ - 1 + 2 * reach_, spanX_) {}

  // The padding of the lattice's own x and y.
  int PadX() const { return ClampedX && !transposed_ ? 0 : pad_; }
  int PadY() const { return ClampedX && transposed_ ? 0 : pad_; }
  // The padded spans of the lattice's own x and y.
  int SpanX() const { return transposed_ ? spanY_ : spanX_; }
  int SpanY() const { return transposed_ ? spanX_ : spanY_; }
  // What the tables take.
  std::size_t Bytes() const { return down_.Bytes() + up_.Bytes(); }

  // Fills the tables from lane(px, py), the lane word at each padded
  // position of the lattice; positions outside the padded lattice hold
  // nothing. The tables may be new or filled before for another lattice of
  // the same shape. The work is shared in `parts`, whose polls are called
  // between stretches of positions, so that a host may stop a large
  // lattice's start (by throwing, which leaves the tables part filled).
  template <typename LaneAt>
  void Rebuild(LaneAt lane, SharedParts& parts) {
    // Column by column of the tables: the position before (tx, ty) on
    // either diagonal is in column tx - 1, and in the same block unless tx
    // starts one, so each block's columns are a part of their own. Then
    // the rows' sums of the blocks before, a stretch of rows a part.
    const int lastX = ClampedX ? spanX_ - 1 : spanX_ - 2;
    const int columnParts = BlockSize == 0 ? 1 : lastX / BlockSize + 1;
    parts.Run(columnParts, [&](int part, const std::function<void()>& poll) {
      if constexpr (BlockSize == 0) {
        FillColumns(lane, 1, lastX, poll);
      } else {
        FillColumns(lane, std::max(1, part * BlockSize), std::min(lastX, (part + 1) * BlockSize - 1), poll);
      }
    });
    if constexpr (BlockSize != 0) {
      constexpr std::size_t kRowsAPart = 256;
      const std::size_t rows = Rows();
      parts.Run(static_cast<int>((rows + kRowsAPart - 1) / kRowsAPart), [&](int part, const std::function<void()>&) {
        const std::size_t first = static_cast<std::size_t>(part) * kRowsAPart, end = std::min(rows, first + kRowsAPart);
        down_.SumBlocks(first, end);
        up_.SumBlocks(first, end);
      });
    }
  }

  // Adds `delta` (modulo the word) to the lattice's padded position (px, py):
  // every prefix that runs through it lies further along its diagonal.
  void Patch(int px, int py, Word delta) {
    if (transposed_) std::swap(px, py);
    if constexpr (ClampedX) {
      down_.Add(DownRow(px, py), px, spanX_ - px, delta);
      up_.Add(UpRow(px, py), px, spanX_ - px, delta);
    } else {
      down_.Add(DownRow(px, py), px, std::min(spanX_ - 1 - px, spanY_ - 1 - py), delta);
      up_.Add(UpRow(px, py), px, std::min(spanX_ - 1 - px, py), delta);
    }
  }

  // The agents on the ring at distance d around the lattice's padded
  // (X, Y): four diagonal segments of the tables, starting at (X - d, Y),
  // (X, Y + d), (X + d, Y) and (X, Y - d).
  Word Ring(int X, int Y, int d) const {
    if (transposed_) std::swap(X, Y);
    return static_cast<Word>((Down(X - 1, Y + d - 1) - Down(X - d - 1, Y - 1)) +
                             (Up(X + d - 1, Y + 1) - Up(X - 1, Y + d + 1)) + (Down(X + d, Y) - Down(X, Y - d)) +
                             (Up(X, Y - d) - Up(X - d, Y)));
  }

 private:
  std::size_t Rows() const { return static_cast<std::size_t>(spanX_ + spanY_ - 1 + 2 * reach_); }

  // Rebuild's filling of the tables' columns first..last, each before the
  // next, calling poll() between stretches of positions.
  template <typename LaneAt>
  void FillColumns(LaneAt& lane, int first, int last, const std::function<void()>& poll) {
    // Clamped, every diagonal is filled to its end, past the padded
    // lattice's y.
    const int beyondY = ClampedX ? reach_ + spanX_ : 0;
    const int firstY = 1 - beyondY, endY = spanY_ - 1 + beyondY;
    const std::size_t rows = Rows();
    constexpr int kPositionsBetweenPolls = 1 << 20;
    int untilPoll = kPositionsBetweenPolls;
    for (int tx = first; tx <= last; ++tx)
      for (int ty = firstY; ty < endY;) {
        // A thin lattice's column is all of it: the stretches cross columns.
        const int stretch = std::min(endY - ty, untilPoll);
        for (const int end = ty + stretch; ty < end; ++ty) {
          const bool inside = !ClampedX || (ty >= 1 && ty < spanY_ - 1);
          const Word here = !inside ? Word{0} : transposed_ ? lane(ty, tx) : lane(tx, ty);
          if (const std::size_t row = DownRow(tx, ty); !ClampedX || row < rows) down_.Append(row, tx, here);
          if (const std::size_t row = UpRow(tx, ty); !ClampedX || row < rows) up_.Append(row, tx, here);
        }
        if ((untilPoll -= stretch) == 0) {
          untilPoll = kPositionsBetweenPolls;
          poll();
        }
      }
  }

  // In the tables' coordinates: Down(px, py) sums (px - t, py - t) over
  // t >= 0, in row px - py of its table; Up(px, py) sums (px - t, py + t),
  // in row px + py. Clamped, px may lie up to reach_ past either end of x.
  std::size_t DownRow(int px, int py) const { return static_cast<std::size_t>(px - py + spanY_ - 1 + Reach()); }
  std::size_t UpRow(int px, int py) const { return static_cast<std::size_t>(px + py + Reach()); }
  // 0 at compile time unless clamped: padded lookups pay nothing for it.
  int Reach() const { return ClampedX ? reach_ : 0; }
  Word Down(int px, int py) const { return down_.Prefix(DownRow(px, py), AlongX(px)); }
  Word Up(int px, int py) const { return up_.Prefix(UpRow(px, py), AlongX(px)); }
  int AlongX(int px) const {
    if constexpr (ClampedX) {
      return std::clamp(px, 0, spanX_ - 1);
    } else {
      return px;
    }
  }

  int pad_;
  bool transposed_;    // the tables' x is the lattice's y
  int spanX_, spanY_;  // the tables' padded spans: x the shorter
  int reach_;          // clamped: how far past x's ends the rows reach
  DiagonalTable<Word, BlockSize> down_;
  DiagonalTable<Word, BlockSize> up_;
};

}  // namespace vestrel
