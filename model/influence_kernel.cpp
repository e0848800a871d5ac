/*
 * Answers influence queries from per-opinion ring counts and stored results instead of visiting
 * every neighbour. Track and Set keep a mirror of the lattice, its diagonal count tables and a log
 * of changed cells in step. Compute reuses a cell's stored result while its epoch is current and
 * its neighbourhood is unchanged, and otherwise has Calculate add up the rings. The counter
 * changes_ serves as the clock: results are stamped with it, and the log is read from that stamp
 * onwards.
 */
#include "model/influence_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/weights.h"

namespace vestrel {
namespace {

// Differences of more cells than this are cheaper to rebuild than to patch.
constexpr int kMaxPatchedCells = 48;

constexpr int kPad = DiagonalCounts<std::uint64_t>::kPad;
constexpr int kSpan = DiagonalCounts<std::uint64_t>::kSpan;

}  // namespace

void InfluenceKernel::Track(const LatticeGrid& source, bool edge, int opinionCount) {
  if (built_ && edge == edge_ && opinionCount == opinionCount_) {
    int differing = 0;
    for (int x = 1; x <= kSide; ++x)
      for (int y = 1; y <= kSide; ++y) differing += source[x][y] != mirror_[x][y];
    // Patching logs just the cells that differ, so stored results out of their reach stay usable;
    // a rebuild starts a new epoch and drops them all.
    if (differing <= kMaxPatchedCells) {
      for (int x = 1; x <= kSide; ++x)
        for (int y = 1; y <= kSide; ++y) Set(x, y, source[x][y]);
      return;
    }
  }
  mirror_ = source;
  edge_ = edge;
  Rebuild(opinionCount);
}

void InfluenceKernel::Rebuild(int opinionCount) {
  opinionCount_ = opinionCount;
  // At 7 bits a lane, the words hold 2, 4 and 9 opinions, so a run with three already needs 32
  // bits.
  if (opinionCount <= DiagonalCounts<std::uint16_t>::kOpinions)
    counts_.emplace<DiagonalCounts<std::uint16_t>>();
  else if (opinionCount <= DiagonalCounts<std::uint32_t>::kOpinions)
    counts_.emplace<DiagonalCounts<std::uint32_t>>();
  else
    counts_.emplace<DiagonalCounts<std::uint64_t>>();
  std::visit(
      [&](auto& counts) {
        counts.Rebuild([&](int px, int py) {
          int x = px - kPad, y = py - kPad;
          if (edge_) {
            if (x < 1 || x > kSide || y < 1 || y > kSide) return decltype(counts.LaneOf(0)){0};
          } else {
            // Adding two sides first keeps the dividend from going negative, as % would then give
            // a negative remainder: x = 0 maps to kSide and x = kSide + 1 to 1.
            x = (x + 2 * kSide - 1) % kSide + 1;
            y = (y + 2 * kSide - 1) % kSide + 1;
          }
          return counts.LaneOf(mirror_[x][y]);
        });
      },
      counts_);
  built_ = true;
  // Outdates every stored result at once, without touching the cache entries.
  ++epoch_;
}

void InfluenceKernel::Set(int x, int y, Opinion opinion) {
  const Opinion old = mirror_[x][y];
  if (old == opinion) return;
  mirror_[x][y] = opinion;
  // A change from opinion 1 to 2 adds 128 - 1 = 127 to each prefix through the cell, which takes
  // one from the first lane and gives one to the second.
  std::visit(
      [&](auto& counts) {
        // Lanes never go negative, so the difference can be added modulo the word.
        const auto delta = static_cast<decltype(counts.LaneOf(0))>(counts.LaneOf(opinion) - counts.LaneOf(old));
        if (edge_) {
          counts.Patch(x + kPad, y + kPad, delta);
          return;
        }
        // On the torus a cell can also appear in the padding, so each of its images there is
        // patched. The bounds match the positions Rebuild fills; images beyond them are not in the
        // tables.
        for (int wx = x - kSide; wx <= x + kSide; wx += kSide)
          for (int wy = y - kSide; wy <= y + kSide; wy += kSide) {
            const int px = wx + kPad, py = wy + kPad;
            if (px >= 1 && px < kSpan - 1 && py >= 1 && py < kSpan - 1) counts.Patch(px, py, delta);
          }
      },
      counts_);
  // The log is circular: change number n sits at n % kLogSize until a later change overwrites it.
  changeLog_[changes_ % kLogSize] = static_cast<std::uint16_t>(CellIndexOf(x, y));
  ++changes_;
}

bool InfluenceKernel::NoChangeWithin(int x, int y, int rings, std::uint64_t since) const {
  // Some of the entries needed have been overwritten, so the answer must be the cautious one,
  // which costs a recalculation but never a stale result.
  if (changes_ - since > kLogSize) return false;
  for (std::uint64_t n = since; n < changes_; ++n) {
    const int cell = changeLog_[n % kLogSize];
    int dx = std::abs(CellXOf(cell) - x), dy = std::abs(CellYOf(cell) - y);
    if (!edge_) {
      // The shorter way round the torus counts: with a side of 50, columns 1 and 50 are 1 apart,
      // not 49.
      dx = std::min(dx, kSide - dx);
      dy = std::min(dy, kSide - dy);
    }
    if (dx + dy <= rings) return false;
  }
  return true;
}

void InfluenceKernel::Compute(const InfluenceParams& params, int x, int y, double* influence, std::int32_t* tally) {
  // The cache holds results for one set of parameters at a time, so switching back and forth
  // between two sets discards it at each switch.
  if (!(params == cachedFor_)) {
    cachedFor_ = params;
    ++epoch_;
  }
  CachedResult& cached = cache_[CellIndexOf(x, y)];
  const int n = params.opinionCount;
  if (cached.epoch == epoch_ && NeighbourhoodUnchanged(x, y, params.rings, cached.computedAt)) {
    cached.computedAt = changes_;  // still exact now, so later checks start from here
    for (int k = 1; k <= n; ++k) {
      influence[k] = cached.influence[k];
      tally[k] = cached.tally[k];
    }
    return;
  }
  // Calculate reads the weight and step tables, so they must match the exponent before it runs.
  UseWeightsFor(params.exponent);
  std::visit([&](const auto& counts) { Calculate(counts, params, x, y, influence, tally); }, counts_);
  cached.epoch = epoch_;
  cached.computedAt = changes_;
  for (int k = 1; k <= n; ++k) {
    cached.influence[k] = influence[k];
    cached.tally[k] = tally[k];
  }
}

void InfluenceKernel::UseWeightsFor(int exponent) {
  if (exponent == weightsExponent_) return;
  weightsExponent_ = exponent;
  selfWeight_ = SelfWeight(exponent);
  for (int d = 1; d <= kMaxRadius; ++d) ringWeight_[d] = SplitDouble::Of(NeighbourWeight(d, exponent));
  ringWeight_[0] = ringWeight_[1];  // never added; keeps the table free of zero weights
  ringSteps_.Fill(ringWeight_.data());
}

template <typename Word>
void InfluenceKernel::Calculate(const DiagonalCounts<Word>& counts, const InfluenceParams& params, int x, int y,
                                double* influence, std::int32_t* tally) {
  // The loop below runs over every lane of the word, a bound fixed at compile time that allows
  // unrolling, rather than up to opinionCount.
  constexpr int kOpinions = std::min(DiagonalCounts<Word>::kOpinions, kMaxOpinions);
  Word rings[kMaxRadius + 1];
  const int X = x + kPad, Y = y + kPad;
  for (int d = 1; d <= params.rings; ++d) rings[d] = counts.Ring(X, Y, d);

  const Opinion own = mirror_[x][y];
  const bool self = !params.removeSelf;
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
  for (int k = 1; k <= kOpinions; ++k) {
    // Ring 1 weighs 1.0 at every exponent; its few additions are done as they
    // stand, which carries small sums through the binades they cross first.
    double start = self && own == k ? selfWeight_ : 0.0;
    int count = self && own == k ? 1 : 0;
    const int inRingOne = DiagonalCounts<Word>::CountIn(rings[1], k);
    for (int i = 0; i < inRingOne; ++i) start += ringWeight_[1].Value();
    count += inRingOne;

    // The outer rings in one go: if the sum ends in the binade it started in,
    // it stayed there throughout and every step was exact. The total cannot
    // wrap: at most 1200 agents, each step below 2^53 + 1.
    SplitDouble sum = SplitDouble::Of(start);
    // A step is what one agent of a ring adds, in units of the sum's last bit. At a sum of 4.0
    // that unit is 2^-50, so a weight of 1/16 is a step of 2^46 and three such agents add 3 *
    // 2^46.
    const std::uint64_t* steps = ringSteps_.RowFor(sum);
    std::uint64_t mantissa = sum.mantissa;
    for (int d = 2; d <= params.rings; ++d) {
      const int c = DiagonalCounts<Word>::CountIn(rings[d], k);
      count += c;
      mantissa += static_cast<std::uint64_t>(c) * steps[d];
    }
    if (mantissa <= SplitDouble::kMaxMantissa) {
      sum.mantissa = mantissa;
    } else {  // the sum crosses a binade, or a step depends on it: ring by ring
      // Starts over from the sum after ring 1, which the attempt above left untouched because it
      // worked on a copy of the mantissa.
      for (int d = 2; d <= params.rings; ++d) {
        const int c = DiagonalCounts<Word>::CountIn(rings[d], k);
        const std::uint64_t next = sum.mantissa + static_cast<std::uint64_t>(c) * steps[d];
        if (next <= SplitDouble::kMaxMantissa) {
          sum.mantissa = next;
        } else {
          AddRepeated(sum, ringWeight_[d], c);
          // The unit may have changed: past 8.0 it doubles to 2^-49, and a weight of 1/16 is then
          // a step of 2^45 only.
          steps = ringSteps_.RowFor(sum);
        }
      }
    }
    // Spare lanes end here, before the caller's tables are written: three opinions in a 32-bit
    // word leave a fourth lane.
    if (k > params.opinionCount) continue;
    tally[k] = count;
    influence[k] = sum.Value();
    if (!params.summation && count > 0) influence[k] /= std::sqrt(static_cast<double>(count));
  }
}

}  // namespace vestrel
