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
      down_[px][py] = down_[px - 1][py - 1] + here;
      up_[px][py] = up_[px - 1][py + 1] + here;
    }
  built_ = true;
  ++epoch_;
}

void InfluenceKernel::Set(int x, int y, Opinion opinion) {
  const Opinion old = mirror_[x][y];
  if (old == opinion) return;
  mirror_[x][y] = opinion;
  const std::uint64_t oldLane = LaneOf(old), newLane = LaneOf(opinion);
  if (edge_) {
    Patch(x + kPad, y + kPad, oldLane, newLane);
  } else {
    for (int wx = x - kSide; wx <= x + kSide; wx += kSide)
      for (int wy = y - kSide; wy <= y + kSide; wy += kSide) {
        const int px = wx + kPad, py = wy + kPad;
        if (px >= 1 && px < kSpan - 1 && py >= 1 && py < kSpan - 1) Patch(px, py, oldLane, newLane);
      }
  }
  changeLog_[changes_ % kLogSize] = static_cast<std::uint16_t>(CellIndexOf(x, y));
  ++changes_;
}

void InfluenceKernel::Patch(int px, int py, std::uint64_t oldLane, std::uint64_t newLane) {
  // Every prefix that runs through (px, py) lies further along its diagonal.
  for (int ax = px, ay = py; ax < kSpan - 1 && ay < kSpan - 1; ++ax, ++ay) down_[ax][ay] = down_[ax][ay] - oldLane + newLane;
  for (int ax = px, ay = py; ax < kSpan - 1 && ay >= 1; ++ax, --ay) up_[ax][ay] = up_[ax][ay] - oldLane + newLane;
}

bool InfluenceKernel::NeighbourhoodUnchanged(int x, int y, int rings, std::uint64_t since) const {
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
    std::copy_n(&cached.influence[1], n, influence + 1);
    std::copy_n(&cached.tally[1], n, tally + 1);
    return;
  }
  Calculate(params, x, y, influence, tally);
  cached.epoch = epoch_;
  cached.computedAt = changes_;
  std::copy_n(influence + 1, n, &cached.influence[1]);
  std::copy_n(tally + 1, n, &cached.tally[1]);
}

void InfluenceKernel::UseWeightsFor(int exponent) {
  if (exponent == weightsExponent_) return;
  weightsExponent_ = exponent;
  selfWeight_ = SelfWeight(exponent);
  for (int d = 1; d <= kMaxRadius; ++d) ringWeight_[d] = SplitDouble::Of(NeighbourWeight(d, exponent));
}

void InfluenceKernel::Calculate(const InfluenceParams& params, int x, int y, double* influence, std::int32_t* tally) {
  UseWeightsFor(params.exponent);
  const int n = params.opinionCount;
  std::array<ExactAccumulator, kMaxOpinions + 1> sums{};
  std::array<std::int32_t, kMaxOpinions + 1> counts{};
  const Opinion own = mirror_[x][y];
  if (!params.removeSelf && own >= 1 && own <= n) {
    sums[own] = ExactAccumulator(selfWeight_);
    counts[own] = 1;
  }
  const int X = x + kPad, Y = y + kPad;
  for (int d = 1; d <= params.rings; ++d) {
    // The ring at distance d: four diagonal segments, each a difference of two prefixes.
    const std::uint64_t ring = (down_[X - 1][Y + d - 1] - down_[X - d - 1][Y - 1]) + (down_[X + d][Y] - down_[X][Y - d]) +
                               (up_[X + d - 1][Y + 1] - up_[X - 1][Y + d + 1]) + (up_[X][Y - d] - up_[X - d][Y]);
    if (ring == 0) continue;
    for (int k = 1; k <= n; ++k) {
      const int c = LaneCount(ring, k);
      if (c == 0) continue;
      counts[k] += c;
      sums[k].AddRepeated(ringWeight_[d], c);
    }
  }
  for (int k = 1; k <= n; ++k) {
    tally[k] = counts[k];
    influence[k] = sums[k].Value();
    if (!params.summation && counts[k] > 0) influence[k] /= std::sqrt(static_cast<double>(counts[k]));
  }
}

}  // namespace vestrel
