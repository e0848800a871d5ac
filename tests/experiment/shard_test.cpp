/*
 * Checks how runs are split into shards: K/N text or a SLURM array task's variables become an
 * index and a count, and these with a run total become a range of runs numbered from 1. The parser
 * gets its variables through a lookup function, so the cases feed it a map instead of the process
 * environment. The range tests walk the shards of many totals and counts, in the dealt and the
 * contiguous form, and check that no run is lost or given out twice.
 */
#include "experiment/shard.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "model/input_error.h"

namespace vestrel {
namespace {

// A lookup in which nothing is set, so the K/N cases pass only if they need no variable.
const char* NoVariables(const char*) { return nullptr; }

TEST(ParseShard, ReadsKOfN) {
  const Shard shard = ParseShard("2/3", NoVariables);
  EXPECT_EQ(shard.index, 2);
  EXPECT_EQ(shard.count, 3);
  EXPECT_EQ(ParseShard("7/7", NoVariables).index, 7);
  // The largest 32-bit int is still a valid count; one more, 2147483648, is among the refused
  // texts below.
  EXPECT_EQ(ParseShard("1/2147483647", NoVariables).count, 2147483647);
}

TEST(ParseShard, RejectsAnythingElse) {
  for (const char* text : {"4/3", "1/0", "a/b", "1", "/3", "1/", "", "1/3/3", "-1/3", "1/-3", "+1/3", " 1/3", "1/3 ",
                           "1.0/3", "0x1/3", "1/2147483648"}) {
    try {
      ParseShard(text, NoVariables);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const InputError& e) {
      // The whole message is compared, so the text must be quoted as given, with its spaces and
      // signs.
      EXPECT_EQ(std::string(e.what()),
                std::string("--shard: '") + text + "' is not K/N with whole numbers 1 <= K <= N");
    }
  }
}

TEST(ParseShard, RefusesAZeroBasedIndexPointingToTheArrayForm) {
  try {
    ParseShard("0/3", NoVariables);
    ADD_FAILURE() << "accepted 0/3";
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()),
              "--shard: '0/3' is not K/N with whole numbers 1 <= K <= N: shards count from 1 (--shard slurm reads a "
              "SLURM job array's task from 0)");
  }
}

// The variables of a SLURM job array's task, as the test gives them.
std::map<std::string, std::string> arrayVariables;
// The pointer returned belongs to the map's string, so a case fills the map before it parses and
// leaves it alone until the parser returns.
const char* ArrayVariable(const char* name) {
  const auto found = arrayVariables.find(name);
  return found == arrayVariables.end() ? nullptr : found->second.c_str();
}

TEST(ParseShard, SlurmTasksAreTheShardsInIdOrderFromTheArraysFirstId) {
  struct Case {
    int least, id;
  };
  // Ids need not start at 0: with the least id 100, task 104 is shard 104 - 100 + 1 = 5 of 10.
  for (const Case c : {Case{0, 0}, Case{0, 9}, Case{1, 1}, Case{1, 10}, Case{100, 104}}) {
    arrayVariables = {{"SLURM_ARRAY_TASK_ID", std::to_string(c.id)},
                      {"SLURM_ARRAY_TASK_COUNT", "10"},
                      {"SLURM_ARRAY_TASK_MIN", std::to_string(c.least)},
                      {"SLURM_ARRAY_TASK_MAX", std::to_string(c.least + 9)}};
    const Shard shard = ParseShard("slurm", ArrayVariable);
    EXPECT_EQ(shard.index, c.id - c.least + 1) << c.least << " " << c.id;
    EXPECT_EQ(shard.count, 10);
  }
}

TEST(ParseShard, SlurmRefusesArraysWithoutOneShardAnId) {
  const std::map<std::string, std::string> task{{"SLURM_ARRAY_TASK_ID", "2"},
                                                {"SLURM_ARRAY_TASK_COUNT", "5"},
                                                {"SLURM_ARRAY_TASK_MIN", "0"},
                                                {"SLURM_ARRAY_TASK_MAX", "4"}};
  struct Case {
    const char* name;
    const char* value;  // null: not set
    std::string message;
  };
  // Each case spoils one variable of a sound array of ids 0 to 4. A largest id of 8 gives nine ids
  // for five tasks, so ids and shards would no longer pair up.
  for (const Case& c : {
           Case{"SLURM_ARRAY_TASK_ID", nullptr, "--shard slurm: SLURM_ARRAY_TASK_ID is not set: not a SLURM job array"},
           Case{"SLURM_ARRAY_TASK_COUNT", nullptr, "--shard slurm: SLURM_ARRAY_TASK_COUNT is not set"},
           Case{"SLURM_ARRAY_TASK_ID", "two", "--shard slurm: SLURM_ARRAY_TASK_ID='two' is not a whole number"},
           Case{"SLURM_ARRAY_TASK_COUNT", "0", "--shard slurm: SLURM_ARRAY_TASK_COUNT='0' is not a whole number"},
           Case{"SLURM_ARRAY_TASK_MAX", "8",
                "--shard slurm: the array's 5 tasks are not the ids 0 to 8"},  // --array=0-8:2
           Case{"SLURM_ARRAY_TASK_ID", "5", "--shard slurm: SLURM_ARRAY_TASK_ID=5 is not in 0 to 4"},
       }) {
    // Start again from the sound task, or the last case's fault would still be there and could be
    // reported first.
    arrayVariables = task;
    if (c.value == nullptr)
      arrayVariables.erase(c.name);
    else
      arrayVariables[c.name] = c.value;
    try {
      ParseShard("slurm", ArrayVariable);
      ADD_FAILURE() << "accepted " << c.name << "=" << (c.value ? c.value : "(unset)");
    } catch (const InputError& e) {
      // Only the start is compared, so a message may go on after it with advice.
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
    }
  }
}

TEST(ParseShardForm, ReadsTheTwoFormsAndRefusesOthers) {
  // One shard goes through both calls, so the second must clear the flag the first has set.
  Shard shard;
  ParseShardForm("round-robin", shard);
  EXPECT_TRUE(shard.dealt);
  ParseShardForm("contiguous", shard);
  EXPECT_FALSE(shard.dealt);
  for (const char* text : {"", "cost", "Round-robin", "round-robin "})
    EXPECT_THROW(ParseShardForm(text, shard), InputError) << text;
}

TEST(ShardRange, DealtShardsTakeEveryNthRunAndCoverEveryRunOnce) {
  for (const int total : {0, 1, 2, 5, 12, 200})
    for (const int count : {1, 2, 3, 7, 200, 1000}) {
      std::set<int> seen;
      for (int k = 1; k <= count; ++k) {
        const RunRange range = ShardRange(total, {k, count, true});
        int last = 0;
        for (int i = 0; i < range.Count(); ++i) {
          const int run = range.At(i);
          // Run r belongs to shard (r - 1) % N + 1: of 12 runs, shard 2 of 3 holds 2, 5, 8 and 11.
          ASSERT_EQ((run - 1) % count + 1, k) << total << " runs, shard " << k << "/" << count;
          ASSERT_TRUE(range.Holds(run));
          // Neighbouring runs lie in different shards, except with a single shard, which holds
          // them both.
          ASSERT_FALSE(range.Holds(run + 1) && count > 1);
          ASSERT_GT(run, last);
          last = run;
          ASSERT_TRUE(seen.insert(run).second);
        }
        ASSERT_LE(range.Count() - total / count, 1);
      }
      ASSERT_EQ(static_cast<int>(seen.size()), total) << total << " runs in " << count;
      // With no runs the set is empty and has no last element to read.
      if (total > 0) {
        // The runs rise from above 0 and are distinct, so as many of them as the total, with the
        // total as the largest, can only be 1 to the total.
        ASSERT_EQ(*seen.rbegin(), total);
      }
    }
}

TEST(RunRange, FirstFromIsTheFirstHeldRunFromThereOn) {
  const RunRange range{3, 23, 5};  // 3, 8, 13, 18, 23
  for (int run = 0; run <= 26; ++run) {
    // One step past the last run, 23 + 5. The loop below goes downwards, so the smallest held run
    // not below the start wins: from 9 it is 13.
    long long expected = 28;  // past the last
    for (const int held : {23, 18, 13, 8, 3})
      if (run <= held) expected = held;
    EXPECT_EQ(range.FirstFrom(run), expected) << run;
  }
}

TEST(ShardRange, SlicesFollowEachOtherAndCoverEveryRunOnce) {
  for (const int total : {0, 1, 2, 5, 12, 200, 2147483647})
    for (const int count : {1, 2, 3, 7, 200, 1000}) {
      // With the largest int as total, the run after the last one does not fit an int, hence the
      // long long here and the 1LL below.
      long long next = 1;  // past the largest int after the last run
      for (int k = 1; k <= count; ++k) {
        const RunRange range = ShardRange(total, {k, count});
        // An empty slice also has its place: its first is the next run and its last is one less,
        // so its size is 0 and the next shard starts at the same run.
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

// 200 = 3 * 66 + 2, and the two spare runs go to the later shards: 1 to 66, 67 to 133 and 134 to
// 200.
TEST(ShardRange, ThreeShardsOfTwoHundred) {
  EXPECT_EQ(ShardRange(200, {1, 3}).last, 66);
  EXPECT_EQ(ShardRange(200, {2, 3}).last, 133);
  EXPECT_EQ(ShardRange(200, {3, 3}).first, 134);
  EXPECT_EQ(ShardRange(200, {3, 3}).last, 200);
}

}  // namespace
}  // namespace vestrel
