#pragma once
// One slice of a batch's run list, for splitting a sweep across the jobs of
// a cluster or several hosts.

#include <string>

namespace vestrel {

// Shard `index` of `count`, both counted from 1.
struct Shard {
  int index = 1;
  int count = 1;
};

// Reads "K/N" with 1 <= K <= N; throws InputError otherwise.
Shard ParseShard(const std::string& text);

// The runs first..last (counted from 1; none when last < first) that shard
// `shard` of a list of `total` runs takes. The slices are contiguous and in
// order, so the shards' outputs put one after another are the whole list's.
struct RunRange {
  int first = 1;
  int last = 0;
};
RunRange ShardRange(int total, Shard shard);

}  // namespace vestrel
