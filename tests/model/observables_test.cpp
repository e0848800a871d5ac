// Clusters and interface density of hand-made lattices, on a torus and
// bounded, and of the largest lattice a run can have.

#include "model/observables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/model/flood_fill.h"

namespace vestrel {
namespace {

using Rows = std::vector<std::string>;

// Row y is rows[y - 1], column x its character x - 1.
LatticeGrid Lattice(const Rows& rows) {
  LatticeGrid lattice(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 1; y <= lattice.Height(); ++y)
    for (int x = 1; x <= lattice.Width(); ++x) lattice[x][y] = static_cast<Opinion>(rows[y - 1][x - 1] - '0');
  return lattice;
}

// Labels 1, 2, ... as 'a', 'b', ..., in the lattice's rows.
Rows Letters(const std::vector<std::int32_t>& labels, int width) {
  Rows rows;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i % static_cast<std::size_t>(width) == 0) rows.emplace_back();
    rows.back() += static_cast<char>('a' + labels[i] - 1);
  }
  return rows;
}

struct Case {
  const char* name;
  Rows lattice;
  bool torus;
  Rows labels;
  int largest;
  int unlike, pairs;  // the interface density is unlike / pairs
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name << (c.torus ? " on a torus" : " bounded"); }

const Case kCases[] = {
    // A row stripe around the torus: one cluster either way; the rows above
    // and below it meet across the edge only on the torus.
    {"stripe", {"1111", "2222", "1111", "1111"}, true, {"aaaa", "bbbb", "aaaa", "aaaa"}, 12, 8, 32},
    {"stripe", {"1111", "2222", "1111", "1111"}, false, {"aaaa", "bbbb", "cccc", "cccc"}, 8, 8, 24},
    // Opinion 1 in the first and last column, joined only across the edge.
    {"columns", {"121", "121", "121"}, true, {"aba", "aba", "aba"}, 6, 6, 18},
    {"columns", {"121", "121", "121"}, false, {"abc", "abc", "abc"}, 3, 6, 12},
    {"rows", {"111", "222", "111"}, true, {"aaa", "bbb", "aaa"}, 6, 6, 18},
    {"rows", {"111", "222", "111"}, false, {"aaa", "bbb", "ccc"}, 3, 6, 12},
    {"checkerboard", {"1212", "2121", "1212", "2121"}, true, {"abcd", "efgh", "ijkl", "mnop"}, 1, 32, 32},
    {"checkerboard", {"1212", "2121", "1212", "2121"}, false, {"abcd", "efgh", "ijkl", "mnop"}, 1, 24, 24},
    {"uniform", {"33333", "33333", "33333"}, true, {"aaaaa", "aaaaa", "aaaaa"}, 15, 0, 30},
    {"uniform", {"33333", "33333", "33333"}, false, {"aaaaa", "aaaaa", "aaaaa"}, 15, 0, 22},
    // Diagonal cells are not neighbours.
    {"diagonal", {"122", "212", "221"}, false, {"abb", "cdb", "cce"}, 3, 8, 12},
    // The cluster of cell 1 grows larger on the right; it keeps label 1.
    {"U", {"1211", "1211", "1111"}, false, {"abaa", "abaa", "aaaa"}, 10, 5, 17},
    // Tiny tori: a cell pairs with itself, two cells pair twice.
    {"1x1", {"4"}, true, {"a"}, 1, 0, 2},
    {"1x1", {"4"}, false, {"a"}, 1, 0, 0},
    {"4x1", {"1121"}, true, {"aaba"}, 3, 2, 8},
    {"4x1", {"1121"}, false, {"aabc"}, 2, 2, 3},
    {"1x4", {"1", "2", "2", "1"}, true, {"a", "b", "b", "a"}, 2, 2, 8},
    {"2x2", {"12", "21"}, true, {"ab", "cd"}, 1, 8, 8},
    {"2x2", {"11", "12"}, true, {"aa", "ab"}, 3, 4, 8},
};

class Observables : public testing::TestWithParam<Case> {};

TEST_P(Observables, LabelsAndObservablesOfTheLattice) {
  const Case& c = GetParam();
  const LatticeGrid lattice = Lattice(c.lattice);
  const std::vector<std::int32_t> labels = ClusterLabels(lattice, c.torus);
  ASSERT_EQ(labels.size(), static_cast<std::size_t>(lattice.CellCount()));
  EXPECT_EQ(Letters(labels, lattice.Width()), c.labels);

  const LatticeObservables observed = Observe(lattice, c.torus);
  const int clusters = *std::max_element(labels.begin(), labels.end());
  EXPECT_EQ(observed.clusters, clusters);
  EXPECT_EQ(observed.largestCluster, c.largest);
  EXPECT_DOUBLE_EQ(observed.meanCluster, static_cast<double>(lattice.CellCount()) / clusters);
  EXPECT_DOUBLE_EQ(observed.interface, c.pairs == 0 ? 0.0 : static_cast<double>(c.unlike) / c.pairs);

  // A scratch array left over from a larger lattice gives the same.
  std::vector<std::int32_t> scratch(100, -7);
  const LatticeObservables again = Observe(lattice, c.torus, scratch);
  EXPECT_EQ(again.clusters, observed.clusters);
  EXPECT_EQ(again.largestCluster, observed.largestCluster);
  EXPECT_EQ(again.meanCluster, observed.meanCluster);
  EXPECT_EQ(again.interface, observed.interface);
}

INSTANTIATE_TEST_SUITE_P(HandMade, Observables, testing::ValuesIn(kCases));

// Seeded random lattices of every shape class against the flood fill and
// direct counting: thin, tiny and prime sides, few and many opinions.
TEST(Observables, RandomLatticesAgreeWithAFloodFill) {
  std::mt19937 random(12345);
  for (const auto& [width, height, opinions] : {std::tuple{1, 1, 2},
                                                {1, 9, 2},
                                                {9, 1, 3},
                                                {2, 2, 2},
                                                {2, 5, 2},
                                                {3, 3, 2},
                                                {13, 8, 4},
                                                {31, 37, 2},
                                                {64, 64, 3}}) {
    LatticeGrid lattice(width, height);
    for (int x = 1; x <= width; ++x)
      for (int y = 1; y <= height; ++y) lattice[x][y] = static_cast<Opinion>(1 + random() % opinions);
    for (const bool torus : {false, true}) {
      SCOPED_TRACE(testing::Message() << width << "x" << height << (torus ? " torus" : " bounded"));
      const std::vector<std::int32_t> expected = FloodLabels(lattice, torus);
      EXPECT_EQ(ClusterLabels(lattice, torus), expected);
      std::vector<int> sizes(expected.size() + 1);
      for (const std::int32_t label : expected) ++sizes[label];
      int unlike = 0, pairs = 0;
      for (int x = 1; x <= width; ++x)
        for (int y = 1; y <= height; ++y) {
          if (torus || x < width) ++pairs, unlike += lattice[x][y] != lattice[x % width + 1][y];
          if (torus || y < height) ++pairs, unlike += lattice[x][y] != lattice[x][y % height + 1];
        }
      const LatticeObservables observed = Observe(lattice, torus);
      EXPECT_EQ(observed.clusters, *std::max_element(expected.begin(), expected.end()));
      EXPECT_EQ(observed.largestCluster, *std::max_element(sizes.begin(), sizes.end()));
      EXPECT_DOUBLE_EQ(observed.interface, pairs == 0 ? 0.0 : static_cast<double>(unlike) / pairs);
    }
  }
}

TEST(Observables, ClusterSizesByOpinionAgreeWithAFloodFill) {
  std::mt19937 random(2024);
  for (const auto& [width, height, opinions, bias] : {std::tuple{1, 1, 2, 1},
                                                      {1, 9, 2, 1},
                                                      {9, 1, 3, 1},
                                                      {2, 2, 2, 1},
                                                      {2, 5, 2, 3},
                                                      {3, 3, 4, 1},
                                                      {13, 8, 4, 2},
                                                      {31, 37, 2, 4},
                                                      {64, 64, 3, 2}}) {
    // Opinion 1 drawn `bias` times as often: its clusters grow, the others' stay small.
    LatticeGrid lattice(width, height);
    for (int x = 1; x <= width; ++x)
      for (int y = 1; y <= height; ++y) {
        const int draw = static_cast<int>(random() % (opinions + bias - 1));
        lattice[x][y] = static_cast<Opinion>(draw < bias ? 1 : draw - bias + 2);
      }
    for (const bool torus : {false, true}) {
      SCOPED_TRACE(testing::Message() << width << "x" << height << (torus ? " torus" : " bounded"));
      EXPECT_EQ(ClusterSizesByOpinion(lattice, torus, opinions), FloodSizesByOpinion(lattice, torus, opinions));
    }
  }
}

TEST(Observables, ClusterSizesByOpinionListOpinionsNoAgentHoldsAsEmpty) {
  const LatticeGrid lattice = Lattice({"1133", "3333", "1133"});
  const auto sizes = ClusterSizesByOpinion(lattice, false, 4);
  ASSERT_EQ(sizes.size(), 5u);
  EXPECT_TRUE(sizes[0].empty());
  EXPECT_EQ(sizes[1], (std::vector<ClusterSizeCount>{{2, 2}}));  // two clusters of 2
  EXPECT_TRUE(sizes[2].empty());
  EXPECT_EQ(sizes[3], (std::vector<ClusterSizeCount>{{8, 1}}));
  EXPECT_TRUE(sizes[4].empty());
  // On a torus the first and last rows meet: the 1s are one cluster.
  const auto joined = ClusterSizesByOpinion(lattice, true, 2);
  ASSERT_EQ(joined.size(), 4u);  // grown to the largest opinion there, 3
  EXPECT_EQ(joined[1], (std::vector<ClusterSizeCount>{{4, 1}}));
  EXPECT_EQ(joined[3], (std::vector<ClusterSizeCount>{{8, 1}}));
}

// The largest lattice, holding a snake of opinion 1 through every row that
// turns at alternate edges, and rows of opinion 2 between its turns. The
// snake is one cluster of half the lattice and more; each row of 2 is one.
TEST(Observables, ASnakeThroughTheLargestLattice) {
  constexpr int kSide = 4096;
  LatticeGrid lattice(kSide, kSide, 1);
  for (int y = 2; y <= kSide; y += 2)
    for (int x = 1; x <= kSide; ++x)
      if (x != (y % 4 == 2 ? kSide : 1)) lattice[x][y] = 2;
  constexpr int kRowsOf2 = kSide / 2;
  for (const bool torus : {false, true}) {
    SCOPED_TRACE(torus ? "torus" : "bounded");
    const std::vector<std::int32_t> labels = ClusterLabels(lattice, torus);
    EXPECT_EQ(labels.front(), 1);
    EXPECT_EQ(labels[kSide], 2);                               // cell (1, 2)
    EXPECT_EQ(labels[kSide * 2 + kSide - 1], 1);               // cell (W, 3)
    EXPECT_EQ(labels[kSide * (kSide - 1) + 1], kRowsOf2 + 1);  // cell (2, H)
    const LatticeObservables observed = Observe(lattice, torus);
    EXPECT_EQ(observed.clusters, 1 + kRowsOf2);
    EXPECT_EQ(observed.largestCluster, kSide * kSide - kRowsOf2 * (kSide - 1));
    // Every row of 2 is bounded above and below by 1 along its length and
    // has one end at the snake's turn; on the torus the other end meets the
    // turn across the edge, and the last row of 2 meets row 1 across it.
    const std::int64_t unlike = torus ? std::int64_t{kRowsOf2} * (2 * (kSide - 1) + 2)
                                      : std::int64_t{kRowsOf2} * 2 * (kSide - 1) - (kSide - 1) + kRowsOf2;
    const std::int64_t pairs = torus ? std::int64_t{2} * kSide * kSide : std::int64_t{2} * kSide * (kSide - 1);
    EXPECT_DOUBLE_EQ(observed.interface, static_cast<double>(unlike) / static_cast<double>(pairs));
  }
}

}  // namespace
}  // namespace vestrel
