#include "model/internal/clipped_rings.h"

#include <algorithm>
#include <cmath>

namespace vestrel {

void ClippedRings::Prepare(const Neighbourhood& neighbourhood, int width, int height) {
  neighbourhood_ = neighbourhood;
  rings_ = ReachableRings(neighbourhood.rings, width, height, neighbourhood.bounded);
  weight_.assign(static_cast<std::size_t>(rings_) + 1, 0.0);
  for (int d = 1; d <= rings_; ++d) weight_[static_cast<std::size_t>(d)] = neighbourhood.law.Weight(d);
  scanning_ = true;
}

void ClippedRings::Sums(const LatticeGrid& source, int x, int y, double* influence, std::int32_t* tally) const {
  const int n = neighbourhood_.opinionCount, width = source.Width(), height = source.Height();
  std::fill_n(influence + 1, n, 0.0);
  std::fill_n(tally + 1, n, 0);
  const Opinion own = source[x][y];
  if (neighbourhood_.selfActs) {
    influence[own] += neighbourhood_.law.SelfWeight();
    tally[own] += 1;
  }
  // The offsets that hold an agent: on the lattice, or on a torus those of
  // the nearest images, dx in (-width/2, width/2] and dy likewise.
  const bool bounded = neighbourhood_.bounded;
  const int dxLow = bounded ? 1 - x : -((width - 1) / 2), dxHigh = bounded ? width - x : width / 2;
  const int dyLow = bounded ? 1 - y : -((height - 1) / 2), dyHigh = bounded ? height - y : height / 2;
  // Side s of ring d: offset (ax * d + bx * m, ay * d + by * m) for m in
  // [0, d), the ring scan's four sides, started on the left.
  constexpr int kAx[4] = {-1, 0, 1, 0}, kAy[4] = {0, 1, 0, -1};
  constexpr int kBx[4] = {1, 1, -1, -1}, kBy[4] = {1, -1, -1, 1};
  // The m in [first, last] with low <= a + b * m <= high, b being 1 or -1.
  const auto clip = [](int a, int b, int low, int high, int& first, int& last) {
    first = std::max(first, b > 0 ? low - a : a - high);
    last = std::min(last, b > 0 ? high - a : a - low);
  };
  for (int d = 1; d <= rings_; ++d) {
    const double weight = weight_[static_cast<std::size_t>(d)];
    for (int side = 0; side < 4; ++side) {
      const int ax = kAx[side] * d, ay = kAy[side] * d, bx = kBx[side], by = kBy[side];
      int first = 0, last = d - 1;
      clip(ax, bx, dxLow, dxHigh, first, last);
      clip(ay, by, dyLow, dyHigh, first, last);
      for (int m = first; m <= last; ++m) {
        int nx = x + ax + bx * m, ny = y + ay + by * m;
        if (!bounded) {
          nx += nx < 1 ? width : nx > width ? -width : 0;
          ny += ny < 1 ? height : ny > height ? -height : 0;
        }
        const Opinion o = source[nx][ny];
        influence[o] += weight;
        tally[o] += 1;
      }
    }
  }
  if (!neighbourhood_.accumulative)
    for (int k = 1; k <= n; ++k)
      if (tally[k] > 0) influence[k] /= std::sqrt(static_cast<double>(tally[k]));
}

}  // namespace vestrel
