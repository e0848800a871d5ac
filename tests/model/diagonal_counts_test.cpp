// The diagonal prefix counts, whole and in blocks, against counting each
// ring's positions one by one, after a rebuild and after many patches.

#include "model/internal/diagonal_counts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "model/random.h"

namespace vestrel {
namespace {

constexpr int kPad = 6;

// Wide, tall and thin lattices: the tables lay a wide one out transposed.
struct Shape {
  int width, height;
};
constexpr Shape kShapes[] = {{41, 29}, {29, 41}, {70, 3}, {2, 50}};

// A padded lattice of opinions 0..2 (0: nothing, as off a bounded lattice).
struct Padded {
  explicit Padded(Shape shape) : width(shape.width), height(shape.height) {}
  int width, height;
  int spanX = width + 2 * kPad + 2, spanY = height + 2 * kPad + 2;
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
  for (int X = kPad + 1; X <= kPad + lattice.width; ++X)
    for (int Y = kPad + 1; Y <= kPad + lattice.height; ++Y)
      for (int d = 1; d <= kPad; ++d)
        for (Opinion k = 1; k <= 2; ++k)
          ASSERT_EQ(Counts::CountIn(counts.Ring(X, Y, d), k), lattice.RingCount(X, Y, d, k))
              << when << ": ring " << d << " around " << X << "," << Y << " opinion " << int{k};
}

template <typename Counts>
void CheckCounts() {
  for (const Shape shape : kShapes) CheckCounts<Counts>(shape);
}

template <typename Counts>
void CheckCounts(Shape shape) {
  SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height);
  Random random = Random::Seeded(17);
  Padded lattice(shape);
  for (int px = 1; px < lattice.spanX - 1; ++px)
    for (int py = 1; py < lattice.spanY - 1; ++py) lattice.At(px, py) = static_cast<Opinion>(random.Below(3u));
  Counts counts(shape.width, shape.height, kPad);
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

// Each table holds a row of the shorter padded side for every diagonal, so
// it takes at most twice the padded lattice, however wide or tall.
TEST(DiagonalCounts, TablesGrowWithTheAgentsNotWithTheSquareOfTheLongerSide) {
  using Counts = DiagonalCounts<std::uint16_t, 7>;
  for (const Shape shape : {Shape{2048, 4}, Shape{4, 2048}, Shape{300, 300}, Shape{5000, 1}}) {
    const Counts counts(shape.width, shape.height, 3);
    const std::size_t padded = static_cast<std::size_t>(counts.SpanX()) * static_cast<std::size_t>(counts.SpanY());
    EXPECT_EQ(counts.SpanX(), shape.width + 8) << shape.width << " x " << shape.height;
    EXPECT_EQ(counts.SpanY(), shape.height + 8) << shape.width << " x " << shape.height;
    EXPECT_LE(counts.Bytes(), 2 * 2 * padded * sizeof(Counts::Word)) << shape.width << " x " << shape.height;
  }
}

}  // namespace
}  // namespace vestrel
