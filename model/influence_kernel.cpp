#include "model/influence_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/weights.h"

namespace vestrel {
namespace {

constexpr std::uint64_t LaneOf(Opinion opinion) {
  return opinion == 0 ? 0 : std::uint64_t{1} << (8 * (opinion - 1));
}

constexpr int LaneCount(std::uint64_t lanes, int opinion) { return static_cast<int>((lanes >> (8 * (opinion - 1))) & 0xFF); }

// Differences of ring counts above this many cells are cheaper to rebuild than to patch.
constexpr int kMaxPatchedCells = 48;

}  // namespace

void InfluenceKernel::Track(const LatticeGrid& source, bool edge) {
  int differing = 0;
  if (built_ && edge == edge_) {
    for (int x = 1; x <= kSide; ++x)
      for (int y = 1; y <= kSide; ++y) differing += source[x][y] != mirror_[x][y];
    if (differing <= kMaxPatchedCells) {
      for (int x = 1; x <= kSide; ++x)
        for (int y = 1; y <= kSide; ++y) Set(x, y, source[x][y]);
      return;
    }
  }
  mirror_ = source;
  edge_ = edge;
  Rebuild();
}

void InfluenceKernel::Rebuild() {
  for (auto& row : down_) row.fill(0);
  for (auto& row : up_) row.fill(0);
  // Padded coordinate p = raw + kPad holds the raw positions 1 - kPad .. kSide + kPad - 1
  // that a ring can reach; the outermost row and column on each side stay zero.
  auto lane = [&](int px, int py) -> std::uint64_t {
    int x = px - kPad, y = py - kPad;
    if (edge_) return (x < 1 || x > kSide || y < 1 || y > kSide) ? 0 : LaneOf(mirror_[x][y]);
    x = (x + 2 * kSide - 1) % kSide + 1;
    y = (y + 2 * kSide - 1) % kSide + 1;
    return LaneOf(mirror_[x][y]);
  };
  for (int px = 1; px < kSpan - 1; ++px)
    for (int py = 1; py < kSpan - 1; ++py) {
      const std::uint64_t here = lane(px, py);
      Down(px, py) = Down(px - 1, py - 1) + here;
      Up(px, py) = Up(px - 1, py + 1) + here;
    }
  built_ = true;
  ++epoch_;
}

void InfluenceKernel::Set(int x, int y, Opinion opinion) {
  const Opinion old = mirror_[x][y];
  if (old == opinion) return;
  mirror_[x][y] = opinion;
  // Lanes never go negative, so the difference can be added modulo 2^64.
  const std::uint64_t delta = LaneOf(opinion) - LaneOf(old);
  if (edge_) {
    Patch(x + kPad, y + kPad, delta);
  } else {
    for (int wx = x - kSide; wx <= x + kSide; wx += kSide)
      for (int wy = y - kSide; wy <= y + kSide; wy += kSide) {
        const int px = wx + kPad, py = wy + kPad;
        if (px >= 1 && px < kSpan - 1 && py >= 1 && py < kSpan - 1) Patch(px, py, delta);
      }
  }
  changeLog_[changes_ % kLogSize] = static_cast<std::uint16_t>(CellIndexOf(x, y));
  ++changes_;
}

void InfluenceKernel::Patch(int px, int py, std::uint64_t delta) {
  // Every prefix that runs through (px, py) lies further along its diagonal.
  std::uint64_t* down = &Down(px, py);
  for (int t = 0, n = std::min(kSpan - 1 - px, kSpan - 1 - py); t < n; ++t) down[t] += delta;
  std::uint64_t* up = &Up(px, py);
  for (int t = 0, n = std::min(kSpan - 1 - px, py); t < n; ++t) up[t] += delta;
}

bool InfluenceKernel::NoChangeWithin(int x, int y, int rings, std::uint64_t since) const {
  if (changes_ - since > kLogSize) return false;
  for (std::uint64_t n = since; n < changes_; ++n) {
    const int cell = changeLog_[n % kLogSize];
    int dx = std::abs(CellXOf(cell) - x), dy = std::abs(CellYOf(cell) - y);
    if (!edge_) {
      dx = std::min(dx, kSide - dx);
      dy = std::min(dy, kSide - dy);
    }
    if (dx + dy <= rings) return false;
  }
  return true;
}

void InfluenceKernel::Compute(const InfluenceParams& params, int x, int y, double* influence, std::int32_t* tally) {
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
  UseWeightsFor(params.exponent);
  // A fixed number of lanes lets the lane loop unroll; lanes past the opinion count stay empty.
  switch (n) {
    case 0: case 1: case 2: Calculate<2>(params, x, y, influence, tally); break;
    case 3: Calculate<3>(params, x, y, influence, tally); break;
    case 4: Calculate<4>(params, x, y, influence, tally); break;
    default: Calculate<kMaxOpinions>(params, x, y, influence, tally); break;
  }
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

template <int kOpinions>
void InfluenceKernel::Calculate(const InfluenceParams& params, int x, int y, double* influence, std::int32_t* tally) {
  // The agents of every opinion on each ring: four diagonal segments, each a
  // difference of two prefixes.
  std::uint64_t rings[kMaxRadius + 1];
  const int X = x + kPad, Y = y + kPad;
  for (int d = 1; d <= params.rings; ++d) {
    const auto& left = down_[X - Y - d + kSpan];   // side from (x - d, y) down-right
    const auto& right = down_[X - Y + d + kSpan];  // side from (x + d, y) up-left
    const auto& bottom = up_[X + Y + d];           // side from (x, y + d) up-right
    const auto& top = up_[X + Y - d];              // side from (x, y - d) down-left
    rings[d] = (left[X - 1] - left[X - d - 1]) + (right[X + d] - right[X]) + (bottom[X + d - 1] - bottom[X - 1]) +
               (top[X] - top[X - d]);
  }

  const Opinion own = mirror_[x][y];
  const bool self = !params.removeSelf;
#pragma GCC unroll 8
  for (int k = 1; k <= kOpinions; ++k) {
    // Ring 1 weighs 1.0 at every exponent; its few additions are done as they
    // stand, which carries small sums through the binades they cross first.
    double start = self && own == k ? selfWeight_ : 0.0;
    int count = self && own == k ? 1 : 0;
    const int inRingOne = LaneCount(rings[1], k);
    for (int i = 0; i < inRingOne; ++i) start += ringWeight_[1].Value();
    count += inRingOne;

    // The outer rings in one go: if the sum ends in the binade it started in,
    // it stayed there throughout and every step was exact. The total cannot
    // wrap: at most 1200 agents, each step below 2^53 + 1.
    SplitDouble sum = SplitDouble::Of(start);
    const std::uint64_t* steps = ringSteps_.RowFor(sum);
    std::uint64_t mantissa = sum.mantissa;
    for (int d = 2; d <= params.rings; ++d) {
      const int c = LaneCount(rings[d], k);
      count += c;
      mantissa += static_cast<std::uint64_t>(c) * steps[d];
    }
    if (mantissa <= SplitDouble::kMaxMantissa) {
      sum.mantissa = mantissa;
    } else {  // the sum crosses a binade, or a step depends on it: ring by ring
      for (int d = 2; d <= params.rings; ++d) {
        const int c = LaneCount(rings[d], k);
        const std::uint64_t next = sum.mantissa + static_cast<std::uint64_t>(c) * steps[d];
        if (next <= SplitDouble::kMaxMantissa) {
          sum.mantissa = next;
        } else {
          AddRepeated(sum, ringWeight_[d], c);
          steps = ringSteps_.RowFor(sum);
        }
      }
    }
    if (k > params.opinionCount) continue;
    tally[k] = count;
    influence[k] = sum.Value();
    if (!params.summation && count > 0) influence[k] /= std::sqrt(static_cast<double>(count));
  }
}

}  // namespace vestrel
