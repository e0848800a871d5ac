// The diagonal prefix counts, whole and in blocks, against counting each
// ring's positions one by one, after a rebuild and after many patches.

#include "model/internal/diagonal_counts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "model/random.h"

namespace vestrel {
namespace {

constexpr int kWidth = 41, kHeight = 29, kPad = 6;

// A padded lattice of opinions 0..2 (0: nothing, as off a bounded lattice).
struct Padded {
  int spanX = kWidth + 2 * kPad + 2, spanY = kHeight + 2 * kPad + 2;
  std::vector<Opinion> cells = std::vector<Opinion>(static_cast<std::size_t>(spanX * spanY), 0);
  Opinion& At(int px, int py) { return cells[static_cast<std::size_t>(py * spanX + px)]; }
  bool Inside(int px, int py) const { return px >= 1 && px < spanX - 1 && py >= 1 && py < spanY - 1; }

  // The agents of `opinion` on the ring at distance d around (X, Y), one by one.
  int RingCount(int X, int Y, int d, Opinion opinion) {
    int count = 0;
    for (int dx = -d; dx <= d; ++dx)
      for (int dy = -d; dy <= d; ++dy)
        if (std::abs(dx) + std::abs(dy) == d && Inside(X + dx, Y + dy) && At(X + dx, Y + dy) == opinion) ++count;
    return count;
  }
};

template <typename Counts>
void ExpectEveryRingCounted(const Counts& counts, Padded& lattice, const char* when) {
  for (int X = kPad + 1; X <= kPad + kWidth; ++X)
    for (int Y = kPad + 1; Y <= kPad + kHeight; ++Y)
      for (int d = 1; d <= kPad; ++d)
        for (Opinion k = 1; k <= 2; ++k)
          ASSERT_EQ(Counts::CountIn(counts.Ring(X, Y, d), k), lattice.RingCount(X, Y, d, k))
              << when << ": ring " << d << " around " << X << "," << Y << " opinion " << int{k};
}

template <typename Counts>
void CheckCounts() {
  Random random = Random::Seeded(17);
  Padded lattice;
  for (int px = 1; px < lattice.spanX - 1; ++px)
    for (int py = 1; py < lattice.spanY - 1; ++py) lattice.At(px, py) = static_cast<Opinion>(random.Below(3u));
  Counts counts(kWidth, kHeight, kPad);
  counts.Rebuild([&](int px, int py) { return Counts::LaneOf(lattice.At(px, py)); });
  ExpectEveryRingCounted(counts, lattice, "rebuilt");
  for (int change = 0; change < 3000; ++change) {
    const int px = 1 + static_cast<int>(random.Below(static_cast<std::uint32_t>(lattice.spanX - 2)));
    const int py = 1 + static_cast<int>(random.Below(static_cast<std::uint32_t>(lattice.spanY - 2)));
    const Opinion opinion = static_cast<Opinion>(random.Below(3u));
    counts.Patch(px, py,
                 static_cast<typename Counts::Word>(Counts::LaneOf(opinion) - Counts::LaneOf(lattice.At(px, py))));
    lattice.At(px, py) = opinion;
  }
  ExpectEveryRingCounted(counts, lattice, "patched");
}

TEST(DiagonalCounts, WholeDiagonalsCountEveryRing) { CheckCounts<DiagonalCounts<std::uint16_t, 7>>(); }
// Blocks much shorter than the diagonals, so that patches and segments cross many.
TEST(DiagonalCounts, BlocksCountEveryRing) {
  CheckCounts<DiagonalCounts<std::uint16_t, 7, 4>>();
  CheckCounts<DiagonalCounts<std::uint32_t, 7, 7>>();
  CheckCounts<DiagonalCounts<std::uint64_t, 16, 64>>();
}

}  // namespace
}  // namespace vestrel
