/*
 * Checks when a LargeTable calls the advice hook and how it places its memory. The hook captures
 * nothing and records each call in the shared `advised` list, which SetUp empties; TearDown
 * removes the hook so that it does not outlast the test.
 */
#include "model/large_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vestrel {
namespace {

struct Advised {
  void* start;
  std::size_t bytes;
};
std::vector<Advised> advised;

class LargeTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    advised.clear();
    SetLargeTableAdvice([](void* start, std::size_t bytes) { advised.push_back({start, bytes}); });
  }
  void TearDown() override { SetLargeTableAdvice(nullptr); }
};

TEST_F(LargeTableTest, OnlyTablesOfABlockOrMoreAreAlignedAndAdvisedBeforeTheyAreFilled) {
  const LargeTable<std::uint8_t> small(kLargeTableBlock - 1, 7);
  EXPECT_TRUE(advised.empty());

  // Counted in elements, not bytes: at 4 bytes each this is 20 bytes more than a block, while the
  // table above is one byte short of it.
  const LargeTable<std::int32_t> large(kLargeTableBlock / 4 + 5, 3);
  ASSERT_EQ(advised.size(), 1u);
  EXPECT_EQ(advised[0].start, large.data());
  EXPECT_EQ(advised[0].bytes, large.size() * sizeof(std::int32_t));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large.data()) % kLargeTableBlock, 0u);
  EXPECT_EQ(large.back(), 3);
}

TEST_F(LargeTableTest, WithoutAdviceALargeTableIsAPlainOne) {
  SetLargeTableAdvice(nullptr);
  LargeTable<std::uint16_t> table(kLargeTableBlock, 1);
  table.resize(2 * kLargeTableBlock, 2);  // moves to a new block and frees the old one
  EXPECT_TRUE(advised.empty());
  EXPECT_EQ(table.front(), 1);
  EXPECT_EQ(table.back(), 2);
}

}  // namespace
}  // namespace vestrel
