// The diagonal prefix counts, whole and in blocks, padded and clamped,
// against counting each ring's positions one by one, after a rebuild, after
// many patches and after a rebuild over them in parts taken out of order.

#include "model/internal/diagonal_counts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

#include "model/random.h"

namespace vestrel {
namespace {

constexpr int kPad = 6;

// Wide, tall and thin lattices: the tables lay a wide one out transposed.
struct Shape {
  int width, height;
};
constexpr Shape kShapes[] = {{41, 29}, {29, 41}, {70, 3}, {2, 50}};
// Bounded lattices thinner than their padding, whose counts clamp the shorter side.
constexpr Shape kThinShapes[] = {{1, 60}, {60, 1}, {2, 50}, {50, 2}, {9, 31}, {31, 12}, {1, 1}};

// A padded lattice of opinions 0..2 (0: nothing, as off a bounded lattice),
// padded as `counts` pads it. Only the lattice itself holds agents when
// `bounded`, the padding too otherwise.
struct Padded {
  template <typename Counts>
  Padded(Shape shape, const Counts& counts, bool bounded)
      : width(shape.width), height(shape.height), padX(counts.PadX()), padY(counts.PadY()), bounded(bounded) {}
  int width, height, padX, padY;
  bool bounded;
  // Room for every position a ring reaches, even where the counts clamp.
  int spanX = width + 2 * kPad + 2, spanY = height + 2 * kPad + 2;
  std::vector<Opinion> cells = std::vector<Opinion>(static_cast<std::size_t>(spanX * spanY), 0);
  // Position (px, py) of the counts' padded coordinates.
  Opinion& At(int px, int py) { return cells[static_cast<std::size_t>((py - padY + kPad) * spanX + px - padX + kPad)]; }
  // Whether (px, py) may hold an agent.
  bool Holds(int px, int py) const {
    const int x = px - padX, y = py - padY;
    return bounded ? x >= 1 && x <= width && y >= 1 && y <= height
                   : x >= 1 - kPad && x <= width + kPad && y >= 1 - kPad && y <= height + kPad;
  }

  // The agents of `opinion` on the ring at distance d around (X, Y), one by one.
  int RingCount(int X, int Y, int d, Opinion opinion) {
    int count = 0;
    for (int dx = -d; dx <= d; ++dx)
      for (int dy = -d; dy <= d; ++dy)
        if (std::abs(dx) + std::abs(dy) == d && Holds(X + dx, Y + dy) && At(X + dx, Y + dy) == opinion) ++count;
    return count;
  }
};

// Parts as threads might take them: the last first.
class PartsBackwards final : public SharedParts {
 public:
  void Run(int count, const PartWork& work) override {
    const std::function<void()> none = [] {};
    for (int part = count - 1; part >= 0; --part) work(part, none);
  }
};

template <typename Counts>
void ExpectEveryRingCounted(const Counts& counts, Padded& lattice, const char* when) {
  for (int X = counts.PadX() + 1; X <= counts.PadX() + lattice.width; ++X)
    for (int Y = counts.PadY() + 1; Y <= counts.PadY() + lattice.height; ++Y)
      for (int d = 1; d <= kPad; ++d)
        for (Opinion k = 1; k <= 2; ++k)
          ASSERT_EQ(Counts::CountIn(counts.Ring(X, Y, d), k), lattice.RingCount(X, Y, d, k))
              << when << ": ring " << d << " around " << X << "," << Y << " opinion " << int{k};
}

template <typename Counts>
void CheckCounts(Shape shape, bool bounded) {
  SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height << (bounded ? " bounded" : ""));
  Random random = Random::Seeded(17);
  Counts counts(shape.width, shape.height, kPad);
  Padded lattice(shape, counts, bounded);
  // A position that may hold an agent, drawn at random.
  const auto anywhere = [&] {
    for (;;) {
      const int px = -kPad + static_cast<int>(random.Below(static_cast<std::uint32_t>(lattice.spanX)));
      const int py = -kPad + static_cast<int>(random.Below(static_cast<std::uint32_t>(lattice.spanY)));
      if (lattice.Holds(px, py)) return std::pair{px, py};
    }
  };
  const auto fill = [&] {
    for (int px = -kPad; px < lattice.spanX; ++px)
      for (int py = -kPad; py < lattice.spanY; ++py)
        if (lattice.Holds(px, py)) lattice.At(px, py) = static_cast<Opinion>(random.Below(3u));
  };
  const auto lane = [&](int px, int py) { return Counts::LaneOf(lattice.Holds(px, py) ? lattice.At(px, py) : 0); };
  fill();
  PartsInTurn inTurn;
  counts.Rebuild(lane, inTurn);
  ExpectEveryRingCounted(counts, lattice, "rebuilt");
  for (int change = 0; change < 3000; ++change) {
    const auto [px, py] = anywhere();
    const Opinion opinion = static_cast<Opinion>(random.Below(3u));
    counts.Patch(px, py,
                 static_cast<typename Counts::Word>(Counts::LaneOf(opinion) - Counts::LaneOf(lattice.At(px, py))));
    lattice.At(px, py) = opinion;
  }
  ExpectEveryRingCounted(counts, lattice, "patched");
  // Filled again over the patched tables, the parts in another order.
  fill();
  PartsBackwards backwards;
  counts.Rebuild(lane, backwards);
  ExpectEveryRingCounted(counts, lattice, "rebuilt over the patches, its parts backwards");
}

template <typename Counts>
void CheckCounts() {
  for (const Shape shape : kShapes) CheckCounts<Counts>(shape, false);
}

TEST(DiagonalCounts, WholeDiagonalsCountEveryRing) { CheckCounts<DiagonalCounts<std::uint16_t, 7>>(); }
// Blocks much shorter than the diagonals, so that patches and segments cross many.
TEST(DiagonalCounts, BlocksCountEveryRing) {
  CheckCounts<DiagonalCounts<std::uint16_t, 7, 4>>();
  CheckCounts<DiagonalCounts<std::uint32_t, 7, 7>>();
  CheckCounts<DiagonalCounts<std::uint64_t, 16, 64>>();
}

// Off a bounded lattice nothing is counted: the shorter side unpadded, each
// ring's positions past it clamped to its ends.
TEST(DiagonalCounts, ClampedSidesCountEveryRingOfABoundedLattice) {
  for (const Shape shape : kThinShapes) {
    CheckCounts<DiagonalCounts<std::uint16_t, 7, 0, true>>(shape, true);
    CheckCounts<DiagonalCounts<std::uint16_t, 7, 4, true>>(shape, true);
    CheckCounts<DiagonalCounts<std::uint32_t, 7, 7, true>>(shape, true);
    CheckCounts<DiagonalCounts<std::uint64_t, 16, 0, true>>(shape, true);
  }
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

// Clamped, the shorter side pays for one zero column, not the rings: a
// lattice one agent thin takes two positions a table for each agent, and
// the rings add only to the longer side.
TEST(DiagonalCounts, ClampedTablesOfAThinLatticeFollowTheAgents) {
  using Counts = DiagonalCounts<std::uint16_t, 7, 0, true>;
  for (const Shape shape : {Shape{100000, 1}, Shape{1, 100000}, Shape{50000, 2}, Shape{3, 30000}}) {
    const Counts counts(shape.width, shape.height, 24);
    const std::size_t agents = static_cast<std::size_t>(shape.width) * static_cast<std::size_t>(shape.height);
    const std::size_t shorter = static_cast<std::size_t>(std::min(shape.width, shape.height));
    EXPECT_LE(counts.Bytes(), 2 * (agents + 200 * shorter) * (shorter + 1) / shorter * sizeof(Counts::Word))
        << shape.width << " x " << shape.height;
  }
}

}  // namespace
}  // namespace vestrel
