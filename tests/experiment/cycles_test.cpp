// Cycles: the period and start found for sequences of lattices, named by
// letters, one per round from round 0.

#include "experiment/cycles.h"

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

// What the finder answers, worked out from every round kept.
struct Oracle {
  std::string rounds;
  int Add(char letter) {
    rounds += letter;
    const int t = static_cast<int>(rounds.size()) - 1;
    for (int p = 1; p <= t; ++p)
      if (rounds[static_cast<std::size_t>(t - p)] == letter) return p;
    return 0;
  }
  Cycle Last(int period) const {
    if (period == 0) return {};
    int start = static_cast<int>(rounds.size()) - 1 - period;
    while (start > 0 &&
           rounds[static_cast<std::size_t>(start - 1)] == rounds[static_cast<std::size_t>(start - 1 + period)])
      --start;
    return {period, start};
  }
};

// Random walks between letters that fall into cycles, leave them and come
// back, against the oracle at every round.
TEST(CycleFinder, AgreesWithEveryRoundKeptOnRandomSequences) {
  std::uint64_t state = 12345;
  const auto next = [&state](int n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
  };
  for (int sequence = 0; sequence < 300; ++sequence) {
    CycleFinder finder;
    Oracle oracle;
    const int letters = 2 + next(6);
    std::string pattern;
    for (int round = 0; round < 200; ++round) {
      char letter;
      if (!pattern.empty() && next(10) != 0) {
        letter = pattern[static_cast<std::size_t>(round) % pattern.size()];  // mostly along a cycle
      } else {
        letter = static_cast<char>('A' + next(letters));
        if (next(4) == 0) pattern = std::string(1 + static_cast<std::size_t>(next(5)), 'A');
        for (char& c : pattern) c = static_cast<char>('A' + next(letters));
      }
      const int period = oracle.Add(letter);
      ASSERT_EQ(finder.Add(Letter(letter)), period) << oracle.rounds;
      const Cycle expected = oracle.Last(period), last = finder.Last();
      ASSERT_EQ(last.period, expected.period) << oracle.rounds;
      ASSERT_EQ(last.start, expected.start) << oracle.rounds;
    }
  }
}

// A run cycling to a high round limit holds its few distinct stretches.
TEST(CycleFinder, ACycleHoldsNoMoreAsItGoesOn) {
  CycleFinder finder;
  for (const char letter : std::string("ABCDE")) finder.Add(Letter(letter));
  std::size_t held = 0;
  for (int round = 0; round < 300000; ++round) {
    finder.Add(Letter("BCAC"[round % 4]));
    if (round == 100) held = finder.Held();
  }
  EXPECT_EQ(finder.Held(), held);
  EXPECT_EQ(finder.Last().period, 2);  // C, A, C
  EXPECT_EQ(finder.Add(Letter('B')), 4);
  EXPECT_EQ(finder.Last().period, 4);
  EXPECT_EQ(finder.Last().start, 5);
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
