// The ring counts' memory follows the agents for every shape of lattice:
// padding a thin lattice's shorter side by the rings would take many times
// its agents.

#include "model/internal/ring_counts.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace vestrel {
namespace {

struct Shape {
  int width, height, rings;
  bool bounded;
};

TEST(RingCounts, TakeAFewWordsAnAgentInEveryShape) {
  for (const Shape shape :
       {Shape{200000, 1, 24, true}, Shape{1, 200000, 24, true}, Shape{100000, 2, 24, true}, Shape{7, 30000, 24, true},
        Shape{1000, 200, 24, true}, Shape{1000, 200, 24, false}, Shape{49, 4000, 24, false}, Shape{300, 300, 3, true},
        Shape{20000, 10, 3, true}, Shape{20000, 10, 3, false}}) {
    LatticeGrid lattice(shape.width, shape.height);
    RingCounts counts;
    PartsInTurn inTurn;
    counts.Rebuild(lattice, 2, shape.rings, shape.bounded, inTurn);
    ASSERT_TRUE(counts.Counting());
    const double agents = static_cast<double>(shape.width) * shape.height;
    // Two tables of two-byte words, each about twice the agents at worst
    // (a square's diagonals, or a diagonal of one agent and its zero column).
    EXPECT_LE(static_cast<double>(counts.Bytes()) / agents, 2 * 2 * 2.5)
        << shape.width << " x " << shape.height << (shape.bounded ? " bounded" : " torus") << ", " << shape.rings
        << " rings";
  }
}

}  // namespace
}  // namespace vestrel
