#pragma once
// One slice of a batch's run list, for splitting a sweep across the jobs of
// a cluster or several hosts.

#include <string>

namespace vestrel {

// Shard `index` of `count`, both counted from 1. A contiguous shard takes
// one slice of the run list; a dealt one every count-th run from its index
// on, so that each shard holds its share of every part of the grid.
struct Shard {
  int index = 1;
  int count = 1;
  bool dealt = false;
};

// Reads "K/N" with 1 <= K <= N, or "slurm": the job array's task of the
// environment (`environment` gives a variable's value, or null when it is
// not set). Throws InputError otherwise.
Shard ParseShard(const std::string& text, const char* (*environment)(const char* name));
// Reads "contiguous" or "round-robin" into the shard's form; throws InputError otherwise.
void ParseShardForm(const std::string& text, Shard& shard);

// The runs first, first + step, ... up to last (counted from 1; none when
// last < first) that a shard of a list of runs takes, in run order.
struct RunRange {
  int first = 1;
  int last = 0;
  int step = 1;

  int Count() const { return last < first ? 0 : (last - first) / step + 1; }
  // The range's run `i`, counted from 0.
  int At(int i) const { return first + i * step; }
  bool Holds(int run) const { return run >= first && run <= last && (run - first) % step == 0; }
  // The first of its runs from `run` on; past `last` when there is none.
  long long FirstFrom(int run) const {
    if (run <= first) return first;
    return first + (static_cast<long long>(run) - first + step - 1) / step * step;
  }
};

// The runs shard `shard` of a list of `total` runs takes. Contiguous slices
// are in order, so the shards' outputs put one after another are the whole
// list's; dealt shards' rows, sorted by run, are.
RunRange ShardRange(int total, Shard shard);

}  // namespace vestrel
