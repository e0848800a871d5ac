#include "experiment/shard.h"

#include <gtest/gtest.h>

#include "model/input_error.h"

namespace vestrel {
namespace {

TEST(ParseShard, ReadsKOfN) {
  const Shard shard = ParseShard("2/3");
  EXPECT_EQ(shard.index, 2);
  EXPECT_EQ(shard.count, 3);
  EXPECT_EQ(ParseShard("7/7").index, 7);
  EXPECT_EQ(ParseShard("1/2147483647").count, 2147483647);
}

TEST(ParseShard, RejectsAnythingElse) {
  for (const char* text : {"0/3", "4/3", "1/0", "a/b", "1", "/3", "1/", "", "1/3/3", "-1/3", "1/-3", "+1/3", " 1/3",
                           "1/3 ", "1.0/3", "0x1/3", "1/2147483648"}) {
    try {
      ParseShard(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("--shard: '") + text + "' is not K/N with whole numbers 1 <= K <= N");
    }
  }
}

TEST(ShardRange, SlicesFollowEachOtherAndCoverEveryRunOnce) {
  for (const int total : {0, 1, 2, 5, 12, 200, 2147483647})
    for (const int count : {1, 2, 3, 7, 200, 1000}) {
      long long next = 1;  // past the largest int after the last run
      for (int k = 1; k <= count; ++k) {
        const RunRange range = ShardRange(total, {k, count});
        ASSERT_EQ(range.first, next) << total << " runs, shard " << k << "/" << count;
        // Slices differ in size by one run at most.
        const int size = range.last - range.first + 1;
        ASSERT_GE(size - total / count, 0);
        ASSERT_LE(size - total / count, 1);
        next = range.last + 1LL;
      }
      ASSERT_EQ(next, total + 1LL) << total << " runs in " << count;
    }
}

TEST(ShardRange, ThreeShardsOfTwoHundred) {
  EXPECT_EQ(ShardRange(200, {1, 3}).last, 66);
  EXPECT_EQ(ShardRange(200, {2, 3}).last, 133);
  EXPECT_EQ(ShardRange(200, {3, 3}).first, 134);
  EXPECT_EQ(ShardRange(200, {3, 3}).last, 200);
}

}  // namespace
}  // namespace vestrel
