// Cycles: the period and start found for sequences of lattices, named by
// letters, one per round from round 0.

#include "batch/cycles.h"

#include <gtest/gtest.h>

#include <string>

namespace vestrel {
namespace {

// Lattice 'A', 'B', ...: 4 x 3 agents, one of them telling the letters apart.
LatticeGrid Letter(char letter) {
  LatticeGrid lattice(4, 3, 1);
  lattice[1 + (letter - 'A') % 4][1 + (letter - 'A') / 4] = 2;
  return lattice;
}

struct Sequence {
  const char* rounds;
  std::string periods;  // what Add returned for each round, as digits
  Cycle last;
};

TEST(CycleFinder, NamesThePeriodAndTheRoundTheCycleBegan) {
  for (const Sequence& c : {Sequence{"ABC", "000", {0, 0}},             // nothing repeats
                            Sequence{"AA", "01", {1, 0}},               // a fixed point from the start
                            Sequence{"ABCC", "0001", {1, 2}},           // settles in round 2
                            Sequence{"ABCBCB", "000222", {2, 1}},       // blinks from round 1
                            Sequence{"ABABAC", "002220", {0, 0}},       // leaves its cycle at the end
                            Sequence{"ABACA", "00202", {2, 2}},         // rounds 1 and 3 differ
                            Sequence{"ABCDBCD", "0000333", {3, 1}}}) {  // period 3
    CycleFinder finder;
    std::string periods;
    for (const char* round = c.rounds; *round != '\0'; ++round) periods += std::to_string(finder.Add(Letter(*round)));
    EXPECT_EQ(periods, c.periods) << c.rounds;
    EXPECT_EQ(finder.Last().period, c.last.period) << c.rounds;
    EXPECT_EQ(finder.Last().start, c.last.start) << c.rounds;
  }
}

TEST(CycleFinder, LatticesOfOtherShapesWithTheSameCellsDiffer) {
  CycleFinder finder;
  EXPECT_EQ(finder.Add(LatticeGrid(6, 2, 1)), 0);
  EXPECT_EQ(finder.Add(LatticeGrid(2, 6, 1)), 0);
  EXPECT_EQ(finder.Add(LatticeGrid(3, 4, 1)), 0);
  EXPECT_EQ(finder.Add(LatticeGrid(6, 2, 1)), 3);
}

}  // namespace
}  // namespace vestrel
